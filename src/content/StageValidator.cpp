/*
 * Checks the game's data files one by one and against each other, and returns a line of text for
 * each fault. The shared files come first: the section template and the step table are kept,
 * because the stages are then measured against them. Each check writes to one Report, and Validate
 * compares its size before and after a check to learn whether that check found something. A stage
 * that adds no fault is finally played through in numbers, to find the smallest share of its
 * materials with which each racer can still win.
 */
#include "content/StageValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "content/TemplateNames.h"
#include "engine/core/World.h"
#include "settings/BridgePasserData.h"
#include "settings/DataTableImport.h"
#include "settings/PowerDataTable.h"
#include "settings/SectionTemplateData.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"
#include "ui/Texts.h"
#include "util/EnumNames.h"

namespace StageSettings {
namespace {
using content::TemplateKind;

constexpr int kRacerCount = 2;  // BridgePasser: Player, Com1

// Gathers the faults in the order they are found. Take moves the lines out, so it has to be the
// last call on a report.
class Report {
 public:
  void Add(std::string_view file, std::string_view where, std::string_view what) {
    lines_.push_back(where.empty() ? fmt::format("{}: {}", file, what)
                                   : fmt::format("{}: {}: {}", file, where, what));
  }
  // The parser may count more faults than it keeps. With 50 found and 20 kept, this writes the 20
  // and then one line saying "30 more faults".
  void AddParseFaults(std::string_view file, const settings::JsonFaults& faults) {
    for (const auto& f : faults.Kept()) Add(file, f.where, f.what);
    if (faults.Total() > faults.Kept().size())
      Add(file, "", fmt::format("{} more faults", faults.Total() - faults.Kept().size()));
  }
  std::vector<std::string> Take() { return std::move(lines_); }
  size_t Size() const { return lines_.size(); }

 private:
  std::vector<std::string> lines_;
};

// Reads and parses one file; null after reporting why it could not be used.
template <typename T, typename Parse>
std::optional<T> LoadFile(const settings::DataSource& source, std::string_view path, Report& report,
                          Parse parse) {
  const auto text = source(path);
  if (!text) {
    report.Add(path, "", "missing");
    return std::nullopt;
  }
  settings::JsonFaults faults;
  auto value = parse(*text, faults);
  // The parser's faults are written only when it gives no value, so the caller can take null as
  // "already reported" and just leave.
  if (!value) report.AddParseFaults(path, faults);
  return value;
}

// The names carry their article because CheckTemplate sets them straight into a sentence, as in
// "builds a wall, an enemy is needed here". The switch has no default, so a compiler can warn when
// a new kind is not handled; the last return serves values outside the enum.
std::string_view KindName(TemplateKind kind) {
  switch (kind) {
    case TemplateKind::Section:
      return "a section";
    case TemplateKind::Goal:
      return "a goal";
    case TemplateKind::Bridge:
      return "a bridge";
    case TemplateKind::Wall:
      return "a wall";
    case TemplateKind::Enemy:
      return "an enemy";
    case TemplateKind::PlayerTop:
      return "the player's top";
    case TemplateKind::ComTop:
      return "the computer's top";
  }
  return "something unknown";
}

// Tells two faults apart: a name that no template has, and a known template of the wrong kind for
// this place. The name comes from a data file, so it goes through Printable before it enters a
// message.
void CheckTemplate(Report& report, std::string_view file, std::string_view where,
                   const std::string& name, TemplateKind expected) {
  const auto kind = content::KindOfTemplate(name);
  if (!kind) {
    report.Add(file, where, fmt::format("unknown template \"{}\"", settings::Printable(name)));
  } else if (*kind != expected) {
    report.Add(file, where,
               fmt::format("template \"{}\" builds {}, {} is needed here",
                           settings::Printable(name), KindName(*kind), KindName(expected)));
  }
}

// Levels of a table, with duplicates and gaps reported. `file` names the table.
template <typename Row>
std::set<int> CheckLevels(Report& report, std::string_view file, const std::vector<Row>& rows,
                          bool fromOne) {
  // For rows 1, 2, 2, 5 the second 2 is reported as a duplicate. The sorted walk then expects 3
  // when it meets 5, and reports levels 3 to 4 as missing.
  std::set<int> levels;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int level = rows[i].Level;
    const std::string where = fmt::format("/Elements/{}", i);
    if (!levels.insert(level).second)
      report.Add(file, where,
                 fmt::format("level {} appears twice; only the first row is used", level));
    if (fromOne && level < 1) report.Add(file, where, fmt::format("level {} is below 1", level));
  }
  if (!fromOne || levels.empty()) return levels;
  // Walk the sorted levels so that a huge highest level costs nothing.
  int64_t expected = 1;
  for (int level : levels) {
    // Levels below 1 were reported with their rows. They stay in the returned set but must not
    // move the expected level.
    if (level < 1) continue;
    if (level > expected) {
      report.Add(file, "",
                 level - 1 == expected
                     ? fmt::format("level {} is missing (levels run from 1 without gaps)", expected)
                     : fmt::format("levels {} to {} are missing (levels run from 1 without gaps)",
                                   expected, level - 1));
    }
    // Widened before adding, since a level at the top of the int range would overflow.
    expected = int64_t{level} + 1;
  }
  return levels;
}

// What the later checks need from the step table: the distinct levels for lookups, the highest of
// them, and the rows themselves for playing a stage through.
struct StepInfo {
  std::set<int> levels;
  int maxLevel = 0;
  StepDataTable::Table table;
};

// Null means the table could not be read or has no rows, and checks that depend on levels are then
// skipped. Duplicates and gaps still give a result, so a caller who needs a faultless table must
// also look at the report.
std::optional<StepInfo> CheckStepTable(const settings::DataSource& source, Report& report) {
  const std::string path = DataTableImport::ResourcePath(DataTableImport::Table::StepData);
  auto table = LoadFile<StepDataTable::Table>(source, path, report, StepDataTable::ParseTable);
  if (!table) return std::nullopt;
  if (table->Elements.empty()) {
    report.Add(path, "/Elements", "the step table has no rows");
    return std::nullopt;
  }
  StepInfo info;
  // The levels are read before the table is moved from below. The set cannot be empty here, as
  // there is at least one row, so taking its last element is valid.
  info.levels = CheckLevels(report, path, table->Elements, true);
  info.maxLevel = *info.levels.rbegin();
  info.table = std::move(*table);
  // Each row's own bounds are faults of the file, reported above.
  return info;
}

void CheckPowerTable(const settings::DataSource& source, Report& report,
                     const std::optional<StepInfo>& steps) {
  const std::string path = DataTableImport::ResourcePath(DataTableImport::Table::PowerData);
  auto table = LoadFile<PowerDataTable::Table>(source, path, report, PowerDataTable::ParseTable);
  if (!table) return;
  // Gaps are allowed in this table by itself. What counts is that each level of the step table has
  // a row here; extra power rows are accepted.
  const std::set<int> levels = CheckLevels(report, path, table->Elements, false);
  if (!steps) return;
  for (int level : steps->levels)
    if (!levels.contains(level))
      report.Add(path, "", fmt::format("level {} of the step table has no power row", level));
}

void CheckColours(const settings::DataSource& source, Report& report) {
  const auto path = settings::kBridgePasserDataPath;
  auto data = LoadFile<BridgePasserData>(source, path, report, BridgePasserData::Parse);
  if (!data) return;
  const auto check = [&](std::string_view key, size_t size) {
    if (size != kRacerCount)
      report.Add(path, fmt::format("/{}", key),
                 fmt::format("needs one colour per racer ({}), has {}", kRacerCount, size));
  };
  check("BridgePasserBaseColorList", data->m_BridgePasserBaseColorList.size());
  check("BridgePasserAccentColorList", data->m_BridgePasserAccentColorList.size());
  // Colour is how a player tells its own bridges and materials from the rival's.
  const auto& base = data->m_BridgePasserBaseColorList;
  // The size is tested first so that a list of the wrong length, reported above, is not indexed.
  // Only the base colours must differ; equal accent colours pass.
  if (base.size() == kRacerCount && base[0] == base[1])
    report.Add(path, "/BridgePasserBaseColorList",
               "the two racers have one colour: their bridges and materials look alike");
}

// The player's texts. English is what the other language falls back to, so each file must be
// there and every key of one must be in the other.
void CheckTexts(const settings::DataSource& source, Report& report) {
  using ui::Texts;
  // A language gets an entry only once its file has parsed to an object, so two entries mean that
  // both files can be compared.
  std::map<ui::Language, std::set<std::string>> keys;
  for (const ui::Language language : {ui::Language::English, ui::Language::Japanese}) {
    const std::string path = Texts::ResourcePath(language);
    const auto text = source(path);
    if (!text) {
      report.Add(path, "", "missing");
      continue;
    }
    settings::JsonFaults faults;
    const auto json = settings::ParseJson(*text, faults);
    if (!json) {
      report.AddParseFaults(path, faults);
      continue;
    }
    if (!json->is_object()) {
      report.Add(path, "", settings::JsonReader::TypeFault("an object of key to text", *json));
      continue;
    }
    // Taking the reference creates the entry even if the object is empty. Such a file still takes
    // part in the comparison, and all the other language's keys are reported as missing from it.
    std::set<std::string>& found = keys[language];
    for (const auto& [key, value] : json->items()) {
      // A key whose value is not a text is left out of the set. It is therefore reported here and,
      // if the other language has it, once more below.
      if (value.is_string())
        found.insert(key);
      else
        report.Add(path, "/" + settings::Printable(key),
                   settings::JsonReader::TypeFault("a text", value));
    }
  }
  // With one file unusable, every key of the other would be reported as missing, burying the real
  // fault.
  if (keys.size() != 2) return;
  const auto& english = keys[ui::Language::English];
  const auto& japanese = keys[ui::Language::Japanese];
  for (const std::string& key : english)
    if (!japanese.contains(key))
      report.Add(
          Texts::ResourcePath(ui::Language::Japanese), "",
          fmt::format("no text \"{}\" (the English one would show)", settings::Printable(key)));
  for (const std::string& key : japanese)
    if (!english.contains(key))
      report.Add(Texts::ResourcePath(ui::Language::English), "",
                 fmt::format("no text \"{}\" (the key would show)", settings::Printable(key)));
}

// Null only if the file could not be used. A template with a bad grid or connection count is
// reported but still returned, so the stage checks must cope with such numbers.
std::optional<SectionTemplateData> CheckSectionTemplate(const settings::DataSource& source,
                                                        Report& report) {
  const auto path = settings::kSectionTemplatePath;
  auto data = LoadFile<SectionTemplateData>(source, path, report, SectionTemplateData::Parse);
  if (!data) return std::nullopt;
  if (data->m_MaterialColumns < 1 || data->m_MaterialRows < 1)
    report.Add(path, "/MaterialInstanceNum",
               fmt::format("the material grid {} x {} has no points", data->m_MaterialColumns,
                           data->m_MaterialRows));
  if (data->m_BridgeConnectionPointNum < 1)
    report.Add(path, "/BridgeConnectionPointNum",
               fmt::format("{} connection points: a section needs at least one",
                           data->m_BridgeConnectionPointNum));
  return data;
}

std::string PasserName(GameDefine::BridgePasser passer) {
  return util::EnumName(passer);
}

void CheckBridge(Report& report, std::string_view file, const std::string& where,
                 const BridgeData& bridge, const std::optional<StepInfo>& steps) {
  const auto type = static_cast<int32_t>(bridge.Type());
  // The type decides which template and which list are read below, so nothing more can be checked
  // when it is unknown.
  if (type != 0 && type != 1) {
    report.Add(file, where, fmt::format("bridge type {} is neither Wall (0) nor Enemy (1)", type));
    return;
  }
  const bool isWall = bridge.Type() == BridgeData::BridgeType::Wall;
  const char* what = isWall ? "wall step" : "enemy level";
  CheckTemplate(report, file, where + (isWall ? "/WallTemplate" : "/EnemyTemplate"),
                isWall ? bridge.WallTemplate() : bridge.EnemyTemplate(),
                isWall ? TemplateKind::Wall : TemplateKind::Enemy);
  if (!steps) return;  // the step table's own faults are reported already
  const auto& list = isWall ? bridge.WallStepList() : bridge.EnemyLevelList();
  const std::string listWhere = where + (isWall ? "/WallStepList" : "/EnemyLevelList");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = fmt::format("{}/{}", listWhere, i);
    // A top has to be strictly above the obstacle. If the highest step is 10, an obstacle of level
    // 9 can be broken by a top of level 10, but one of level 10 would need an 11 that does not
    // exist.
    if (!steps->levels.contains(list[i]))
      report.Add(file, at, fmt::format("{} {} is not in the step table", what, list[i]));
    else if (list[i] >= steps->maxLevel)
      report.Add(file, at,
                 fmt::format("{} {} can never be broken: a top must be above it and the highest "
                             "step is {}",
                             what, list[i], steps->maxLevel));
  }
}

// Checks one stage on its own and against the shared data. Where the section template or the step
// table is null, the checks that need it are left out and the rest still run.
void CheckStage(Report& report, std::string_view file, const StageSettingsData& stage,
                const std::optional<SectionTemplateData>& section,
                const std::optional<StepInfo>& steps) {
  CheckTemplate(report, file, "/PlayerData/PlayerTemplate", stage.PlayerData().PlayerTemplate(),
                TemplateKind::PlayerTop);
  CheckTemplate(report, file, "/Com1Data/ComTemplate", stage.Com1Data().ComTemplate(),
                TemplateKind::ComTop);

  for (size_t s = 0; s < stage.SectionDataList().size(); ++s) {
    const SectionData& data = stage.SectionDataList()[s];
    const std::string where = fmt::format("/SectionDataList/{}", s);

    const auto& counts = data.MaterialInstanceNumList();
    if (counts.size() != kRacerCount)
      report.Add(file, where + "/MaterialInstanceNumList",
                 fmt::format("needs one count per racer ({}), has {}", kRacerCount, counts.size()));
    // Each count may fit while the sum does not: 15 and 15 both pass against 27 points, but
    // together they make 30. The sum is 64 bits wide because two large counts could overflow an
    // int.
    int64_t total = 0;
    // Counts past the number of racers are not looked at; the wrong list length has been reported
    // once already.
    for (size_t i = 0; i < counts.size() && i < kRacerCount; ++i) {
      const std::string at = fmt::format("{}/MaterialInstanceNumList/{}", where, i);
      if (counts[i] < 0) report.Add(file, at, fmt::format("count {} is negative", counts[i]));
      total += std::max(counts[i], 0);
      if (section && counts[i] > section->MaxMaterialInstanceNum())
        report.Add(file, at,
                   fmt::format("count {} is above the section's {} material points", counts[i],
                               section->MaxMaterialInstanceNum()));
    }
    if (section && total > section->MaxMaterialInstanceNum())
      report.Add(file, where + "/MaterialInstanceNumList",
                 fmt::format("counts add up to {}, above the section's {} material points; the "
                             "computer would get fewer",
                             total, section->MaxMaterialInstanceNum()));

    // Entries beyond the connection points (or beyond Left, Right, Max) are never placed.
    const auto& bridges = data.BridgeDataList();
    // The lower clamp keeps a negative connection count from turning into a huge unsigned number:
    // -1 gives 0 slots. The upper one is the number of places up to and including Max. Without a
    // template every entry is taken as placed.
    const size_t slots = section ? static_cast<size_t>(std::clamp(
                                       section->m_BridgeConnectionPointNum, 0,
                                       static_cast<int>(SectionData::BridgePlaceType::Max) + 1))
                                 : bridges.size();
    bool hasPlayer = false, hasCom = false;
    for (size_t b = 0; b < bridges.size(); ++b) {
      const std::string at = fmt::format("{}/BridgeDataList/{}", where, b);
      if (b >= slots) {
        report.Add(
            file, at,
            fmt::format("bridge entry {} has no connection point (the section has {})", b, slots));
        // Skipping the rest also keeps this entry from counting as a bridge for its racer. If it
        // was the only one, the section is reported below as having no way out for that racer.
        continue;
      }
      const auto passer = bridges[b].BridgePasser();
      if (passer == GameDefine::BridgePasser::Player)
        hasPlayer = true;
      else if (passer == GameDefine::BridgePasser::Com1)
        hasCom = true;
      else
        report.Add(file, at + "/BridgePasser",
                   fmt::format("racer {} is neither Player (0) nor Com1 (1)",
                               static_cast<int32_t>(passer)));
      CheckBridge(report, file, at, bridges[b], steps);
    }
    if (!hasCom)
      report.Add(file, where + "/BridgeDataList",
                 fmt::format("no bridge for {}: the computer cannot leave the section",
                             PasserName(GameDefine::BridgePasser::Com1)));
    if (!hasPlayer)
      report.Add(file, where + "/BridgeDataList",
                 fmt::format("no bridge for {}: the player cannot leave the section",
                             PasserName(GameDefine::BridgePasser::Player)));
  }
}
}  // namespace

std::vector<std::string> StageValidator::Validate(const settings::DataSource& source) {
  Report report;
  const auto section = CheckSectionTemplate(source, report);
  // Taken right before the step table check, so that faults of the section template do not make
  // the step table look faulty.
  const size_t beforeSteps = report.Size();
  const auto steps = CheckStepTable(source, report);
  // A step table with faults of its own (a gap) says nothing sound about what can be won.
  const bool stepsSound = steps && report.Size() == beforeSteps;
  CheckPowerTable(source, report, steps);
  CheckColours(source, report);
  CheckTexts(source, report);

  const auto listPath = settings::kStageListPath;
  const auto paths = LoadFile<std::vector<std::string>>(source, listPath, report,
                                                        StageSettingsDataList::ParseStageList);
  // Without a stage list the faults of the shared files are still returned.
  if (!paths) return report.Take();
  if (paths->empty()) report.Add(listPath, "/Stages", "the game needs at least one stage");
  // The game's own level lookups decide what a top can break.
  engine::World world;
  // Stays null when the step table is missing or faulty, which turns off the win check for all
  // stages. The table is a component, so it needs an object in a world, made here just for these
  // lookups.
  StepDataTable* table = nullptr;
  if (stepsSound) {
    table = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
    table->SetTable(steps->table);
  }
  for (const auto& path : *paths) {
    const auto stage = LoadFile<StageSettingsData>(source, path, report, StageSettingsData::Parse);
    if (!stage) continue;
    // Counted anew for each stage, so faults in the shared files or in an earlier stage do not
    // stop this one from being played through.
    const size_t before = report.Size();
    CheckStage(report, path, *stage, section, steps);
    // Only a stage that is sound otherwise: its counts bound the walk below.
    if (!table || report.Size() != before) continue;
    for (const auto passer : {GameDefine::BridgePasser::Player, GameDefine::BridgePasser::Com1}) {
      const int needed = StageValidator::NeededMaterialPercent(*stage, passer, *table);
      // A result of 101 stands for "not winnable at all" and gets its own message, since as a
      // percentage it would mean nothing.
      if (needed > StageValidator::kMaxNeededMaterialPercent)
        report.Add(path, "",
                   needed > 100
                       ? fmt::format("{} cannot win even with every material", PasserName(passer))
                       : fmt::format("{} needs {}% of the materials to win; at most {}% may be "
                                     "needed",
                                     PasserName(passer), needed,
                                     StageValidator::kMaxNeededMaterialPercent));
    }
  }
  return report.Take();
}

// Plays the stage for one racer at 0, 1, 2 and so on up to 100 percent of its materials and
// returns the first share that gets through all sections, or 101 if none does.
int StageValidator::NeededMaterialPercent(const StageSettingsData& stage,
                                          GameDefine::BridgePasser passer,
                                          const StepDataTable& steps) {
  // A stock for which the lookup finds no row counts as level 0, which does not beat an obstacle
  // of level 0 or higher.
  const auto level = [&steps](int stock) {
    const StepDataTable::Data* row = nullptr;
    int remaining = 0;
    return steps.TryGetDataFromNumOfMaterial(stock, row, remaining) ? row->Level : 0;
  };
  // Breaking an obstacle of level d costs the stock of levels 1 to d.
  const auto cost = [&steps](int d) {
    int64_t sum = 0;
    for (int l = 1; l <= d; ++l) {
      const StepDataTable::Data* row = nullptr;
      if (steps.TryGetDataFromLevel(l, row)) sum += row->NumOfMaterial;
    }
    return sum;
  };
  // The racer's enum value is its index in the material counts: Player 0, Com1 1.
  const auto racer = static_cast<size_t>(passer);
  const auto winnable = [&](int percent) {
    const StepDataTable::Data* first = nullptr;
    if (!steps.TryGetDataFromLevel(steps.MinLevel(), first)) return false;
    // The racer starts with the material of the lowest step and carries its stock from section to
    // section, so what is spent early is lacking later.
    int64_t stock = first->NumOfMaterial;
    for (const SectionData& section : stage.SectionDataList()) {
      if (section.MaterialInstanceNumList().size() <= racer) return false;
      // Rounded down: 50 percent of 27 is 1350 / 100, which gives 13.
      const int collected = section.MaterialInstanceNumList()[racer] * percent / 100;
      // Materials are added one at a time because the level has to be looked up after each. Once
      // the highest level is reached the rest of the section's materials are not gathered, so they
      // cannot be saved up for later obstacles.
      for (int i = 0; i < collected && level(static_cast<int>(stock)) < steps.MaxLevel(); ++i)
        ++stock;
      const auto& bridges = section.BridgeDataList();
      // Only the first bridge for this racer is played, even if the section has several. A section
      // without one cannot be left.
      const auto bridge =
          std::find_if(bridges.begin(), bridges.end(),
                       [passer](const BridgeData& b) { return b.BridgePasser() == passer; });
      if (bridge == bridges.end()) return false;
      const bool walls = bridge->Type() == BridgeData::BridgeType::Wall;
      for (const int d : walls ? bridge->WallStepList() : bridge->EnemyLevelList()) {
        // An equal level loses too. If a stock of 12 is level 3 and level 2 costs 7, the obstacle
        // breaks and 5 remain for the next one in the list, which is tested against the level of
        // those 5.
        if (level(static_cast<int>(stock)) <= d) return false;
        stock -= cost(d);
      }
    }
    return true;
  };
  // Goes upwards, so the first share that wins is the smallest.
  for (int percent = 0; percent <= 100; ++percent)
    if (winnable(percent)) return percent;
  return 101;
}

std::vector<std::string> StageValidator::ValidateFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error code overload does not throw; a path that is absent or cannot be queried gives false
  // and ends up in the same one-line result.
  if (!std::filesystem::is_directory(dir, ec))
    return {fmt::format("{}: not a folder", dir.string())};
  return Validate(settings::FolderDataSource(dir));
}

}  // namespace StageSettings
