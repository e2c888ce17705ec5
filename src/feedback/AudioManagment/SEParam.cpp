/*
 * Turns a JSON table into sound effects that are found by using the SEType value as an index. Load
 * first reads the rows into plain entries, then builds each clip from its recipe path. Faults are
 * gathered along the way and logged together, so a partly bad file still yields a table.
 */
#include "feedback/AudioManagment/SEParam.h"

#include <array>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "util/EnumNames.h"

namespace Common::AudioManagment {

namespace {
constexpr const auto& kNames = util::kEnumNames<SEParam::SEType>;
}

std::string SETypeName(SEParam::SEType type) {
  return util::EnumName(type);
}

const SEParam::SEData* SEParam::GetData(SEType seType) const {
  // Compared as a wide signed number, so a negative value is refused before it can become a huge
  // index; with 3 rows, 2 passes and 3 does not.
  const auto i = static_cast<long long>(seType);
  if (i >= 0 && i < static_cast<long long>(m_SoundEffects.size()))
    return &m_SoundEffects[static_cast<size_t>(i)];
  engine::log::Error("無効な番号です。SEType[{0}]", SETypeName(seType));
  return nullptr;
}

std::shared_ptr<SEParam> SEParam::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  auto param = std::make_shared<SEParam>();
  settings::JsonFaults faults;
  struct Entry {
    std::string clip;
    float volume = 1;
    int32_t maxPlayingCount = 1;
  };
  std::vector<Entry> entries;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject())
      // Keyed by SEType name; older tables list the rows in the enum's order.
      root.ReadKeyedList("m_SoundEffects", entries, kNames,
                         [](const settings::JsonReader& in, Entry& out) {
                           // Returning here leaves the entry at its defaults: no clip, volume 1,
                           // count 1.
                           if (!in.ExpectObject()) return;
                           in.Read("m_Clip", out.clip);
                           in.Read("m_Volume", out.volume, 0.0f, 16.0f);
                           in.Read("m_MaxPlayingCount", out.maxPlayingCount, 0, 64);
                         });
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  for (const Entry& e : entries) {
    SEData data;
    // An empty path skips the loader, but the row is still added below, because dropping it would
    // shift the index of every later sound.
    if (!e.clip.empty()) data.m_Clip = engine::LoadSoundRecipe(e.clip);
    data.m_Volume = e.volume;
    data.m_MaxPlayingCount = e.maxPlayingCount;
    param->m_SoundEffects.push_back(std::move(data));
  }
  return param;
}

}  // namespace Common::AudioManagment
