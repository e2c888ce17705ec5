#pragma once
// A race time as the player reads it, in tenths: "{0}.{1}" under a minute, "{0}:{1:02}.{2}" from
// one minute on, each form a text of the language table.
#include <string>
#include <string_view>

namespace ui {

std::string FormatRaceTime(std::string_view secondsKey, std::string_view minutesKey, float seconds);

}  // namespace ui
