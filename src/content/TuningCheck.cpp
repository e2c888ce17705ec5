#include "content/TuningCheck.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/SoundContent.h"
#include "content/TopTemplates.h"
#include "debug/DebugParam.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/sdk/SdkSettings.h"
#include "feedback/AudioManagment/SEParam.h"
#include "feedback/Effect/EffectDataList.h"
#include "feedback/EffectParam.h"
#include "input/TouchParam.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "tops/SpinningTopComParam.h"
#include "tops/SpinningTopPlayerParam.h"

namespace content {

std::vector<std::string> CheckTuningFiles(const std::filesystem::path& dir) {
  const std::filesystem::path saved = engine::Resources::AssetsDir();
  engine::Resources::SetAssetsDir(dir);
  std::vector<std::string> lines;
  {
    engine::LogCapture log;
    // Registering the templates reads their tuning; the rest is read where the game reads it.
    engine::World world;
    RegisterAll(world);
    SpinningTop::SpinningTopPlayerParam::Load(kPlayerParamAsset);
    SpinningTop::SpinningTopComParam::Load(kComParamAsset);
    EffectParam::Load("Effects/EffectParam");
    Effect::EffectDataList::Load("Effects/EffectDataList");
    Common::AudioManagment::SEParam::Load("Sounds/SEParam");
    Common::TouchManagment::TouchParam::Load("Input/TouchParam");
    engine::SdkSettings::FromJson(engine::Resources::LoadText("Sdk/SdkSettings").value_or("{}"),
                                  "Sdk/SdkSettings");
    // The music is made once at start-up; a recipe the synthesizer refuses is a silent game.
    engine::LoadSoundRecipe(kMusicAsset);
    // The debug menu builds its widgets by these names; an unknown one is a blank row.
    if (const auto debug = DebugParam::Load(kDebugParamPath)) {
      const auto& rows = debug->UIDatas();
      for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].Template().empty() && !engine::Templates::Exists(rows[i].Template()))
          settings::LogDataFault(kDebugParamPath,
                                 fmt::format("/m_UIDatas/{}/m_Template: unknown template \"{}\"", i,
                                             settings::Printable(rows[i].Template())));
    }
    // A file read in two places says its fault once.
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error &&
          std::find(lines.begin(), lines.end(), line.text) == lines.end())
        lines.push_back(line.text);
  }
  engine::Resources::SetAssetsDir(saved);
  return lines;
}

}  // namespace content
