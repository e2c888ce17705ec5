#pragma once
// Where the local SDK stand-ins put what they would have sent: one JSON object per line in
// "analytics_events.jsonl" in the persistent data directory, e.g.
//   {"sdk":"social","event":"fb_mobile_level_achieved","params":{"fb_level":"0"},"frame":812}
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SdkEventLog {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::string_view kFileName = "analytics_events.jsonl";
  // A few events a race: no player's log comes near this; a runaway one stops growing.
  static constexpr size_t kMaxBytes = size_t{16} << 20;
  static std::string FilePath();
  // Appends one line; a file that cannot be written (a link, a FIFO, full) logs an error and
  // loses only this event.
  static bool Append(std::string_view sdk, std::string_view event, const Params& params);
};

}  // namespace engine
