/*
 * Holds constant tables that attach display marks to fields of the game's classes, and looks them
 * up by class and field name. The tables are built in layers: arrays of marks, then the marked
 * fields of a class, then kTables with one row per class. Classes and fields are named by plain
 * strings, which the compiler does not check, so a rename in a class must be repeated here or the
 * lookup finds nothing.
 */
#include "content/InspectorMarks.h"

#include <array>

#include "debug/DebugParam.h"
#include "feedback/AudioManagment/SEParam.h"
#include "feedback/Effect/EffectType.h"
#include "feedback/EffectParam.h"
#include "flow/CameraManager.h"
#include "framework/GameDefine.h"
#include "settings/SectionData.h"

namespace content {
namespace {

using Help = HelpAttribute;
using HelpType = HelpAttribute::HelpType;
using Passer = GameDefine::BridgePasser;
using PlaceType = StageSettings::SectionData::BridgePlaceType;

// Wraps attributes of different types as InspectorMark, with the array length taken from the
// argument count. Each result gets a name at namespace scope, so it lives as long as the tables
// that use it.
template <typename... M>
constexpr std::array<InspectorMark, sizeof...(M)> Marks(M... marks) {
  return {InspectorMark(marks)...};
}

// These four are shared by several tables below, so a change to one reaches each field that uses
// it.
constexpr auto kReadOnly = Marks(ReadOnlyAttribute{});
constexpr auto kDebugView = Marks(DebugViewAttribute{});
// Made from the enum type alone; no entry names are written here.
constexpr auto kByPasser = Marks(EnumIndexAttribute::Of<Passer>());
constexpr auto kByPlace = Marks(EnumIndexAttribute::Of<PlaceType>());

constexpr std::array kGameManager{FieldMarks{"m_CurrentState", kReadOnly}};
// EffectParam's own EffectType, not the Effect::EffectType used for kEffectTemplates further down.
constexpr auto kEffectPositions = Marks(EnumIndexAttribute::Of<EffectParam::EffectType>());
// Serves both SpinningTopPlayer and SpinningTopCom in kTables, so both classes need fields with
// these names.
constexpr std::array kSpinningTop{FieldMarks{"m_CurrentActionState", kReadOnly},
                                  FieldMarks{"m_EffectInstancePosList", kEffectPositions}};
constexpr std::array kButtonController{FieldMarks{"m_TouchCount", kDebugView}};
constexpr std::array kButtonManager{FieldMarks{"m_ActiveButton", kDebugView}};
constexpr auto kCameras = Marks(EnumIndexAttribute::Of<CameraManager::CameraMode>());
constexpr std::array kCameraManager{FieldMarks{"_virtualCameraList", kCameras}};
constexpr std::array kStageSection{FieldMarks{"m_BridgeConnectionPointList", kByPlace}};
// Two marks on one field. The warning says that the most materials generated is the count set on
// the StageMaterialGenerator of the section template's floor, and that per-character numbers above
// it should be lowered to it.
constexpr auto kMaterialCounts = Marks(
    EnumIndexAttribute::Of<Passer>(),
    Help{
        "生成されるマテリアルの最大数は区画テンプレートの床にあるStageMaterialGeneratorの生成数です"
        "\r\nキャラクターごとの数がそれを超える場合はその数に修正してください",
        HelpType::Warning, 5, 10});
constexpr std::array kSectionData{FieldMarks{"m_BridgeDataList", kByPlace},
                                  FieldMarks{"m_MaterialInstanceNumList", kMaterialCounts}};
constexpr std::array kBridgePasserData{FieldMarks{"m_BridgePasserBaseColorList", kByPasser},
                                       FieldMarks{"m_BridgePasserAccentColorList", kByPasser}};
constexpr std::array kStageMaterial{FieldMarks{"m_BridgePasserAnotherModelList", kByPasser}};
constexpr std::array kWall{FieldMarks{"m_MaterialList", kByPasser}};
constexpr auto kEffectTemplates = Marks(EnumIndexAttribute::Of<Effect::EffectType>());
constexpr std::array kEffectDataList{FieldMarks{"m_EffectTemplateList", kEffectTemplates}};
// The first argument is the number of the first element, so the labels run "Data 1", "Data 2" and
// so on.
constexpr auto kParticleData = Marks(CustomIndexAttribute{1, "Data ", ""});
constexpr std::array kEffectPlayer{FieldMarks{"m_ParticleDataList", kParticleData}};
constexpr auto kSounds = Marks(EnumIndexAttribute::Of<Common::AudioManagment::SEParam::SEType>());
constexpr std::array kSEParam{FieldMarks{"m_SoundEffects", kSounds}};
constexpr auto kWidgets = Marks(EnumIndexAttribute::Of<DebugParam::UIType>());
constexpr std::array kDebugParam{FieldMarks{"m_UIDatas", kWidgets}};
// Sections are numbered from 1. The help says that the first section is the start and that the
// goal is generated after the last one.
constexpr auto kSections = Marks(CustomIndexAttribute{1, "区画 ", ""},
                                 Help{"【区画の設定一覧】\r\n最初の区画はスタート地点\r\nゴールは最"
                                      "後の区画の後に自動的に生成されます",
                                      HelpType::Info, 5, 10});
constexpr auto kPlayerData = Marks(Help{"【プレイヤーの設定】", HelpType::Info, 50, 10});
constexpr auto kCom1Data = Marks(Help{"【対戦相手1の設定】", HelpType::Info, 50, 10});
constexpr std::array kStageSettingsData{FieldMarks{"m_SectionDataList", kSections},
                                        FieldMarks{"m_PlayerData", kPlayerData},
                                        FieldMarks{"m_Com1Data", kCom1Data}};
// Counts from 0, unlike the sections, because the help text calls step 0 the initial size;
// starting at 1 would contradict it.
constexpr auto kSteps = Marks(CustomIndexAttribute{0, "段階 ", ""},
                              Help{"「段階 0」は初期サイズです", HelpType::Info, 5, 10});
constexpr std::array kStepScaleData{FieldMarks{"m_DataList", kSteps}};
// This help and the two below sit on one field each and introduce parameters for rotation,
// movement and knock-back.
constexpr auto kRotation = Marks(Help{"回転に関するパラメータ", HelpType::Info, 5, 10});
constexpr std::array kTopParamBase{FieldMarks{"m_RotSpeed", kRotation}};
constexpr auto kMove = Marks(Help{"移動に関するパラメータ", HelpType::Info, 50, 10});
constexpr auto kKnockBack = Marks(Help{"吹き飛びに関するパラメータ", HelpType::Info, 50, 10});
constexpr std::array kTopParam{FieldMarks{"m_MoveSpeed", kMove},
                               FieldMarks{"m_BridgeEnemyKnockBackData", kKnockBack}};

// Keys are class names without their namespace, as with SectionData and SEParam. The array's
// length follows from its rows, so a new class needs only a new row.
constexpr std::array kTables{
    ClassMarks{"GameManager", kGameManager},
    ClassMarks{"SpinningTopPlayer", kSpinningTop},
    ClassMarks{"SpinningTopCom", kSpinningTop},
    ClassMarks{"ButtonController", kButtonController},
    ClassMarks{"ButtonManager", kButtonManager},
    ClassMarks{"CameraManager", kCameraManager},
    ClassMarks{"StageSection", kStageSection},
    ClassMarks{"SectionData", kSectionData},
    ClassMarks{"BridgePasserData", kBridgePasserData},
    ClassMarks{"StageMaterial", kStageMaterial},
    ClassMarks{"Wall", kWall},
    ClassMarks{"EffectDataList", kEffectDataList},
    ClassMarks{"EffectPlayer", kEffectPlayer},
    ClassMarks{"SEParam", kSEParam},
    ClassMarks{"DebugParam", kDebugParam},
    ClassMarks{"StageSettingsData", kStageSettingsData},
    ClassMarks{"SpinningTopMaterialStepScaleData", kStepScaleData},
    ClassMarks{"SpinningTopParamBase", kTopParamBase},
    ClassMarks{"SpinningTopPlayerParam", kTopParam},
    ClassMarks{"SpinningTopComParam", kTopParam},
};

}  // namespace

// The span views constant data and stays valid for the whole run.
std::span<const ClassMarks> InspectorMarkTables() {
  return kTables;
}

// Compares names exactly and does not step to a base class: "m_RotSpeed" is found under
// "SpinningTopParamBase" but gives null under "SpinningTopPlayerParam". The returned pointer
// refers to the constant tables, so the caller must not free it.
const FieldMarks* FindInspectorMarks(std::string_view className, std::string_view field) {
  for (const ClassMarks& c : kTables) {
    if (c.className != className) continue;
    for (const FieldMarks& f : c.fields)
      if (f.field == field) return &f;
  }
  return nullptr;
}

}  // namespace content
