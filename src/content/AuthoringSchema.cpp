/*
 * Builds JSON Schema documents for the game's data files and writes them to a folder, with an
 * index that tells which asset paths each one covers. Small helpers return nodes by value, and
 * larger nodes are nested from them, innermost first. Inspector marks, looked up by class and
 * field name, then add labels, length limits and help to a finished node. AuthoringSchemas
 * collects the results in a list, and WriteAuthoringSchemas writes that list in order and the
 * index last.
 */
#include "content/AuthoringSchema.h"

#include <fmt/format.h>

#include <initializer_list>
#include <utility>

#include "content/InspectorMarks.h"
#include "debug/DebugParam.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "feedback/AudioManagment/SEParam.h"
#include "feedback/Effect/EffectType.h"
#include "feedback/EffectParam.h"
#include "framework/GameDefine.h"
#include "settings/BridgeData.h"
#include "settings/ComData.h"
#include "util/EnumNames.h"

namespace content {
namespace {

using J = nlohmann::ordered_json;

// Custom-index labels are written for this many elements; later ones go unlabelled.
constexpr int kLabelledElements = 16;

J Type(const char* type) {
  return J{{"type", type}};
}
J Int() {
  return Type("integer");
}
J Num() {
  return Type("number");
}
J Str() {
  return Type("string");
}
J Bool() {
  return Type("boolean");
}
// Replaces any description the node already has; a help mark applied afterwards replaces this one
// in turn.
J Described(J node, const char* description) {
  node["description"] = description;
  return node;
}
J List(J items) {
  return J{{"type", "array"}, {"items", std::move(items)}};
}
// Equal lower and upper limits demand an exact length: Vec3 accepts [0, 1, 0] but neither two nor
// four numbers.
J Fixed(J items, int count) {
  J node = List(std::move(items));
  node["minItems"] = count;
  node["maxItems"] = count;
  return node;
}
J Vec3() {
  return Fixed(Num(), 3);
}
// Channels are whole numbers and alpha is not optional: [255, 128, 0, 255] passes, while [255,
// 128, 0] and [0.5, 0, 0, 1] fail.
J Color() {
  J channel = Int();
  channel["minimum"] = 0;
  channel["maximum"] = 255;
  return Described(Fixed(channel, 4), "[r, g, b, a], 0 to 255");
}
// Read by name or by number.
template <typename E>
J Enum() {
  // The names come from the same table as util::EnumName, so a new member there shows up here by
  // itself. The number form accepts any integer, including one that belongs to no member.
  J names = J::array();
  for (std::string_view n : util::kEnumNames<E>) names.push_back(std::string(n));
  return J{{"anyOf", J::array({J{{"enum", names}}, Int()})}};
}
// Only describes the keys it is given: none is required and others are not refused, unless the
// caller adds "required" or "additionalProperties" to the result. The ordered JSON type keeps the
// properties in the order they are written here.
J Obj(std::initializer_list<std::pair<const char*, J>> properties) {
  J props = J::object();
  for (const auto& [key, node] : properties) props[key] = node;
  return J{{"type", "object"}, {"properties", std::move(props)}};
}
// A tuning object: any keys, each a number, string, flag or list of them.
J Tuning(const char* description) {
  J node = Type("object");
  node["description"] = description;
  // Objects pass as well, with their contents unchecked, while a null value is refused.
  node["additionalProperties"] =
      J{{"type", J::array({"number", "string", "boolean", "array", "object"})}};
  return node;
}

const char* HelpTypeName(HelpAttribute::HelpType type) {
  // Without a default label, a compiler that checks switches over enumerations can point out a new
  // member. Values not handled above end as "None".
  switch (type) {
    case HelpAttribute::HelpType::Info:
      return "Info";
    case HelpAttribute::HelpType::Warning:
      return "Warning";
    case HelpAttribute::HelpType::Error:
      return "Error";
    case HelpAttribute::HelpType::None:
      break;
  }
  return "None";
}

// Element labels become a tuple of titled copies of the element schema.
void Label(J& node, const std::vector<std::string>& labels) {
  // Leaves a node alone if it is no list or if its items are already a tuple, so the first labels
  // win when a field carries two label marks.
  if (!node.contains("items") || node["items"].is_array()) return;
  // Copied before "items" is overwritten, because the plain element schema is needed for each
  // label and again for the rest. Labels A and B on a list of integers give two titled integer
  // schemas by position; a third element falls to additionalItems, still an integer but without a
  // title.
  const J element = node["items"];
  J tuple = J::array();
  for (const std::string& label : labels) {
    J each = element;
    each["title"] = label;
    tuple.push_back(each);
  }
  node["items"] = tuple;
  node["additionalItems"] = element;
}

}  // namespace

// Returns the node unchanged when the field has no marks. Otherwise the marks are applied in their
// stored order, so where two set the same key the later one wins.
J WithInspectorMarks(J node, std::string_view className, std::string_view field) {
  const FieldMarks* marks = FindInspectorMarks(className, field);
  if (!marks) return node;
  for (const InspectorMark& mark : marks->marks) {
    if (const auto* e = std::get_if<EnumIndexAttribute>(&mark)) {
      std::vector<std::string> labels(e->m_names.begin(), e->m_names.end());
      Label(node, labels);
      // An element past the last member belongs to nothing.
      node["maxItems"] = labels.size();
    } else if (const auto* c = std::get_if<CustomIndexAttribute>(&mark)) {
      // Numbering begins at startIndex: with 1, the labels run from 1 to 16. Unlike the
      // enumeration case no maxItems is set, so a longer list remains valid.
      std::vector<std::string> labels;
      for (int i = 0; i < kLabelledElements; ++i)
        labels.push_back(fmt::format("{}{}{}", c->firstText, c->startIndex + i, c->lastText));
      Label(node, labels);
    } else if (const auto* h = std::get_if<HelpAttribute>(&mark)) {
      // The message takes the place of an earlier description. The "x-" keys are not part of JSON
      // Schema; validators ignore them, and they only carry the mark's details to tools that know
      // them.
      node["description"] = std::string(h->message);
      node["x-helpType"] = HelpTypeName(h->type);
      node["x-spaceTop"] = h->spaceTop;
      node["x-spaceBottom"] = h->spaceBottom;
    } else if (std::holds_alternative<ReadOnlyAttribute>(mark)) {
      // An annotation for editors: it does not make a validator reject the value.
      node["readOnly"] = true;
    } else if (std::holds_alternative<DebugViewAttribute>(mark)) {
      node["x-debugView"] = true;
    }
  }
  return node;
}

namespace {

// The names must match those the marks are registered under; a pair that is not found leaves the
// node without labels or limits and raises no error.
J Marked(J node, const char* className, const char* field) {
  return WithInspectorMarks(std::move(node), className, field);
}

// A list the game indexes by every member of an enumeration: a member added without its entry
// fails the shipped-data check.
J EveryMember(J node) {
  // Works from the maxItems that an enumeration label mark sets, so it has to wrap the result of
  // Marked. With two members the list must then hold exactly two entries; a node without maxItems
  // passes through unchanged.
  if (node.contains("maxItems")) node["minItems"] = node["maxItems"];
  return node;
}

// A list with one entry per member of an enumeration, written as an object keyed by the member
// names (the game still reads the older positional arrays). `every`: each member needs its entry.
template <typename E>
J KeyedByName(const J& element, bool every) {
  // Accepts only the object form, so a positional array is flagged even though the game reads it.
  // Without `every` a member may be left out; keys outside the enumeration are not refused in
  // either case.
  J props = J::object();
  J names = J::array();
  for (std::string_view n : util::kEnumNames<E>) {
    props[std::string(n)] = element;
    names.push_back(std::string(n));
  }
  J node = J{{"type", "object"}, {"properties", std::move(props)}};
  if (every) node["required"] = std::move(names);
  return node;
}

// The two header keys are inserted first and so lead the written file. A body that had its own
// "title" would replace the one given here.
J Root(const char* title, J body) {
  J root = J{{"$schema", "http://json-schema.org/draft-07/schema#"}, {"title", title}};
  for (auto& [key, value] : body.items()) root[key] = value;
  return root;
}

// Bridges nest in sections and sections in the stage, and marks are applied to each list or object
// once its own contents are complete.
J StageSchema() {
  J bridge = Obj({{"Type", Enum<StageSettings::BridgeData::BridgeType>()},
                  {"BridgePasser", Enum<GameDefine::BridgePasser>()},
                  {"WallTemplate", Str()},
                  {"WallInstanceInterval", Num()},
                  {"WallStepList", List(Int())},
                  {"EnemyTemplate", Str()},
                  {"EnemyInstanceInterval", Num()},
                  {"EnemyLevelList", List(Int())}});
  J section = Obj(
      {{"MaterialInstanceNumList", Marked(List(Int()), "SectionData", "m_MaterialInstanceNumList")},
       {"BridgeDataList", Marked(List(bridge), "SectionData", "m_BridgeDataList")}});
  J player = Obj({{"PlayerTemplate", Str()}, {"InstancePosOffset", Vec3()}});
  // The limits come from ComData's own constants, so a change there moves the schema along with
  // the code that uses them.
  J speedScale = Num();
  speedScale["minimum"] = StageSettings::ComData::kMinMoveSpeedScale;
  speedScale["maximum"] = StageSettings::ComData::kMaxMoveSpeedScale;
  J catchUpStrength = Num();
  catchUpStrength["minimum"] = 0;
  catchUpStrength["maximum"] = StageSettings::ComData::kMaxCatchUpStrength;
  J catchUpRange = Num();
  catchUpRange["minimum"] = StageSettings::ComData::kMinCatchUpRange;
  catchUpRange["maximum"] = StageSettings::ComData::kMaxCatchUpRange;
  // Both strengths share one node and therefore the same range, from 0 to kMaxCatchUpStrength.
  J com = Obj({{"ComTemplate", Str()},
               {"InstancePosOffset", Vec3()},
               {"MoveSpeedScale", speedScale},
               {"CatchUpStrength", catchUpStrength},
               {"CatchUpEaseStrength", catchUpStrength},
               {"CatchUpRange", catchUpRange}});
  return Root(
      "Stage settings",
      Obj({{"PlayerData", Marked(player, "StageSettingsData", "m_PlayerData")},
           {"Com1Data", Marked(com, "StageSettingsData", "m_Com1Data")},
           {"SectionDataList", Marked(List(section), "StageSettingsData", "m_SectionDataList")}}));
}

// Adds the fields both kinds of top share after the ones in `own`; a shared name listed in `own`
// would be overwritten.
J TopParams(const char* className, std::initializer_list<std::pair<const char*, J>> own) {
  J knockBack =
      Obj({{"m_Power", Num()}, {"m_TiltReturnTime", Num()}, {"m_OverrideDirection", Vec3()}});
  J node = Obj(own);
  // These marks are looked up under the base class, while the next two fields use the class passed
  // in. Marks registered under the other class would not be found.
  node["properties"]["m_RotSpeed"] = Marked(Num(), "SpinningTopParamBase", "m_RotSpeed");
  node["properties"]["m_MoveSpeed"] = Marked(Num(), className, "m_MoveSpeed");
  node["properties"]["m_BridgeEnemyKnockBackData"] =
      Marked(knockBack, className, "m_BridgeEnemyKnockBackData");
  return node;
}

// One pool size per racer effect, in the template list's order.
J Table(std::initializer_list<std::pair<const char*, J>> row) {
  // Wraps the row as an object whose "Elements" list must be present; the columns of a row stay
  // optional, and the list may be empty.
  J node = Obj({{"Elements", List(Obj(row))}});
  node["required"] = J::array({"Elements"});
  return node;
}

}  // namespace

// Builds a fresh list on each call. Patterns are relative to the assets folder, and one that
// starts with "!" takes files out of the match again. The order of the calls below is the order of
// writing and of the index.
std::vector<AuthoringSchema> AuthoringSchemas() {
  std::vector<AuthoringSchema> out;
  const auto add = [&](const char* file, std::vector<std::string> match, J schema) {
    out.push_back({file, std::move(match), std::move(schema)});
  };
  // The digit in the pattern keeps the stage list out: Stage1.json and Stage12.json match,
  // StageList.json does not.
  add("Stage.schema.json", {"Stages/Stage[0-9]*.json"}, StageSchema());
  add("StageList.schema.json", {"Stages/StageList.json"},
      Root("Stage list", Obj({{"Stages", Described(List(Str()),
                                                   "Resource paths of the stages, "
                                                   "stage 1 first")}})));
  // Marked goes inside EveryMember here, since the mark supplies the length that EveryMember then
  // makes exact.
  add("BridgePasserData.schema.json", {"Stages/BridgePasserData.json"},
      Root("Racer colours",
           Obj({{"BridgePasserBaseColorList", EveryMember(Marked(List(Color()), "BridgePasserData",
                                                                 "m_BridgePasserBaseColorList"))},
                {"BridgePasserAccentColorList",
                 EveryMember(Marked(List(Color()), "BridgePasserData",
                                    "m_BridgePasserAccentColorList"))}})));
  add("StepDataTable.schema.json", {"DataTable/StepDataTable.json"},
      Root("Step table",
           Table({{"Level", Int()}, {"NumOfMaterial", Int()}, {"SizeMagnification", Num()}})));
  add("PowerDataTable.schema.json", {"DataTable/PowerDataTable.json"},
      Root("Power table", Table({{"Level", Int()}, {"Power", Num()}, {"TiltReturnTime", Num()}})));
  add("DebugParam.schema.json", {"Debug/DebugParam.json"},
      Root("Debug menu widget templates",
           Obj({{"m_UIDatas", EveryMember(Marked(List(Obj({{"m_Template", Str()}})), "DebugParam",
                                                 "m_UIDatas"))}})));
  add("EffectParam.schema.json", {"Effects/EffectParam.json"},
      Root("Common effects",
           Obj({{"m_Effects", List(Obj({{"m_EffectType", Enum<EffectParam::EffectType>()},
                                        {"m_Template", Str()},
                                        {"m_PoolSize", Int()}}))}})));
  // An effect may lack a template or a pool size, so neither list requires all members; the sound
  // effects further down do.
  add("EffectDataList.schema.json", {"Effects/EffectDataList.json"},
      Root("Racer effects",
           Obj({{"m_EffectTemplateList", KeyedByName<Effect::EffectType>(Str(), false)},
                {"m_PoolSizeList", KeyedByName<Effect::EffectType>(Int(), false)}})));
  // The wildcard alone would also catch the two files above, which have schemas of their own;
  // hence the exclusions.
  add("Effect.schema.json",
      {"Effects/*.json", "!Effects/EffectParam.json", "!Effects/EffectDataList.json"},
      Root("Effect template", Obj({{"emitters", List(Tuning("One particle emitter"))}})));
  add("SEParam.schema.json", {"Sounds/SEParam.json"},
      Root("Sound effects",
           Obj({{"m_SoundEffects",
                 KeyedByName<Common::AudioManagment::SEParam::SEType>(
                     Obj({{"m_Clip", Str()}, {"m_Volume", Num()}, {"m_MaxPlayingCount", Int()}}),
                     true)}})));
  add("SoundRecipe.schema.json", {"Sounds/*.json", "!Sounds/SEParam.json"},
      Root("Sound recipe", Obj({{"sampleRate", Num()},
                                {"gain", Num()},
                                {"layers", List(Tuning("One synthesised layer"))}})));
  add("PlayerParam.schema.json", {"Tops/PlayerParam.json"},
      Root("Player top", TopParams("SpinningTopPlayerParam", {{"m_InputRangeMax", Num()},
                                                              {"m_MaxMoveSpeed", Num()},
                                                              {"m_MoveForceMultiplier", Num()}})));
  add("ComParam.schema.json", {"Tops/ComParam.json"},
      Root("Computer top", TopParams("SpinningTopComParam",
                                     {{"m_MaxMoveSpeed", Num()}, {"m_MaxNumOfMaterial", Int()}})));
  J range = Obj({{"x", Num()}, {"y", Num()}});
  add("TouchParam.schema.json", {"Input/TouchParam.json"},
      Root("Touch thresholds", Obj({{"m_FlickMaxTime", Num()},
                                    {"m_FlickMinRange", range},
                                    {"m_SwipeMinRange", range}})));
  add("SdkSettings.schema.json", {"Sdk/SdkSettings.json"},
      Root("SDK stand-ins",
           Obj({{"social", Obj({{"initSucceeds", Bool()}, {"deferInit", Bool()}})},
                {"attribution", Obj({{"startSucceeds", Bool()}})},
                {"analytics", Obj({{"initSucceeds", Bool()}, {"trackingOutcome", Str()}})}})));
  {
    J record =
        Obj({{"time", Num()}, {"value", Num()}, {"inTangent", Num()}, {"outTangent", Num()}});
    record["required"] = J::array({"time", "value"});
    // A key takes one of three forms: [0.5, 1], [0.5, 1, 0, 0] or an object with at least time and
    // value. A list of three numbers fits none of them, so a lone tangent is refused in list form.
    const J key = J{{"anyOf", J::array({Fixed(Num(), 2), Fixed(Num(), 4), record})}};
    J curve =
        Obj({{"path", Described(Str(), "Child object the curve moves, empty: the clip's own")},
             {"property", Described(Str(), "position/euler/scale .x/.y/.z or color.r/g/b/a")},
             {"keys", Described(List(key),
                                "[time, value], [time, value, in, out] or {time, value, ...}")}});
    // The path may be missing, but a curve without a property or keys is refused.
    curve["required"] = J::array({"property", "keys"});
    J length = Num();
    length["minimum"] = 0;
    J clip = Obj({{"name", Str()}, {"length", length}, {"loop", Bool()}, {"curves", List(curve)}});
    clip["required"] = J::array({"curves"});
    clip["additionalProperties"] = false;  // the clip reader refuses unknown keys
    add("AnimationClip.schema.json", {"Anim/*.json"}, Root("Animation clip", clip));
  }
  {
    J texts = Type("object");
    texts["description"] = "Key to the text the player sees; \"{0}\" takes a value";
    // Any key is allowed, but its value must be a string; numbers and nested objects are refused.
    texts["additionalProperties"] = Str();
    add("Texts.schema.json", {"Text/*.json"}, Root("Player texts", texts));
  }
  add("TemplateTuning.schema.json", {"Templates/*.json", "Tops/SpinningTop.json"},
      Root("Template tuning", Tuning("Sizes, colours and timings of one object template")));
  return out;
}

// Gives up at once only if the folder cannot be made. After that a failed file is logged and the
// rest are still written; the result is true only if every write succeeded.
bool WriteAuthoringSchemas(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    engine::log::Error("Schema folder {0}: {1}", dir.string(), ec.message());
    return false;
  }
  J index = J::array();
  // Replaced whole, never written through: DIR may be shared, and a link planted there must not
  // make the game write someone else's file.
  const auto write = [&](const std::string& name, const J& value) {
    const auto path = dir / name;
    // An empty reason means success. The text ends with a newline, which dump does not add.
    const std::string reason = engine::WriteTextFileSafely(path, value.dump(2) + "\n", {}, 0644);
    if (!reason.empty())
      engine::log::Error("Schema file {0} could not be written: {1}", path.string(), reason);
    return reason.empty();
  };
  bool ok = true;
  for (const AuthoringSchema& s : AuthoringSchemas()) {
    // The write stands before `&& ok` on purpose: the other way round, the first failure would
    // short-circuit and skip all later files.
    ok = write(s.file, s.schema) && ok;
    J match = J::array();
    for (const std::string& m : s.fileMatch)
      match.push_back(m.front() == '!' ? "!assets/" + m.substr(1) : "assets/" + m);
    // The url is the bare file name because the index lies in the same folder as the schemas. The
    // entry is added even if its schema failed to write.
    index.push_back(J{{"fileMatch", match}, {"url", s.file}});
  }
  return write("index.json", index) && ok;
}

}  // namespace content
