// The name tables the data readers use come from the enumerations themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugParam.h"
#include "feedback/AudioManagment/SEParam.h"
#include "feedback/Effect/EffectType.h"
#include "feedback/EffectParam.h"
#include "flow/CameraManager.h"
#include "framework/GameDefine.h"
#include "settings/BridgeData.h"
#include "util/EnumNames.h"

namespace {

// Copies a table into strings, so that a whole table can be compared, and printed on failure, in
// one step.
template <typename E>
std::vector<std::string> Names() {
  return {util::kEnumNames<E>.begin(), util::kEnumNames<E>.end()};
}

using V = std::vector<std::string>;

// One of each kind: nested in a class and a namespace, numbered from a value other than None,
// the shared racer enumeration, and the debug widget types.
TEST(EnumNamesTest, TablesListTheMembersInValueOrder) {
  EXPECT_EQ(Names<Common::AudioManagment::SEParam::SEType>(),
            (V{"None", "Win", "Lose", "WallBreak", "MaterialGetting", "SpinningTopCollide",
               "LevelUp", "Button", "ComMaterialGetting"}));
  EXPECT_EQ(Names<EffectParam::EffectType>(),
            (V{"None", "MaterialGetting", "BridgeObjectBreak", "SpinningTopCollide",
               "SpinningTopPlayerLevelUp", "SpinningTopComLevelUp", "WallBreak"}));
  // Similar names to EffectParam::EffectType but other positions: WallBreak is at index 2 here and
  // at index 6 there, so an index from one table must not be used in the other.
  EXPECT_EQ(Names<Effect::EffectType>(),
            (V{"MaterialGetting", "BridgeObjectBreak", "WallBreak", "SpinningTopCollide",
               "SpinningTopPlayerLevelUp", "SpinningTopComLevelUp"}));
  EXPECT_EQ(Names<GameDefine::BridgePasser>(), (V{"Player", "Com1"}));
  EXPECT_EQ(Names<StageSettings::BridgeData::BridgeType>(), (V{"Wall", "Enemy"}));
  EXPECT_EQ(Names<DebugParam::UIType>(),
            (V{"None", "Space", "Button", "Toggle", "IntSlider", "FloatSlider",
               "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup"}));
}

// Value 2 is missing, so the table ends after B even though D exists.
enum class Gapped { A = 0, B = 1, D = 3 };
enum Unscoped { kFirst, kSecond };
// Has no member with value 0, so its table ends before it starts.
enum class Empty { One = 1 };

// Ending at the first gap keeps a name's index equal to its value. A value outside the table is
// written as its number instead, whether it is a real member, negative or past the end.
TEST(EnumNamesTest, TablesStopAtTheFirstGapAndNamesFallBackToNumbers) {
  EXPECT_EQ(Names<Gapped>(), (V{"A", "B"}));
  EXPECT_EQ(Names<Unscoped>(), (V{"kFirst", "kSecond"}));
  EXPECT_TRUE(Names<Empty>().empty());
  EXPECT_EQ(util::EnumName(Gapped::B), "B");
  // D is a declared member, but it lies beyond the gap at 2 and so has no name in the table.
  EXPECT_EQ(util::EnumName(Gapped::D), "3");
  EXPECT_EQ(util::EnumName(static_cast<GameDefine::BridgePasser>(-1)), "-1");
  EXPECT_EQ(SETypeName(Common::AudioManagment::SEParam::SEType::Lose), "Lose");
  // The table above lists nine widget types, at 0 to 8, so 9 is the first value past its end.
  EXPECT_EQ(UITypeName(static_cast<DebugParam::UIType>(9)), "9");
}

}  // namespace
