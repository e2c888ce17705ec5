// The racers' parameter files: the shipped ones read in full, and damaged ones never leave a top
// without parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/AssetsDirGuard.h"
#include "support/TempFolder.h"
#include "tops/SpinningTopComParam.h"
#include "tops/SpinningTopPlayerParam.h"

namespace SpinningTop {
namespace {

// Mostly checks ranges and relations, not exact values, so the shipped files can be retuned as
// long as speeds stay positive and no maximum drops below its base speed.
TEST(TopParam, ShippedFilesReadEveryField) {
  engine::LogCapture logs;
  auto player = SpinningTopPlayerParam::Load("Tops/PlayerParam");
  auto com = SpinningTopComParam::Load("Tops/ComParam");
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, ""), 0);
  EXPECT_GT(player->RotSpeed(), 0);
  EXPECT_GT(player->MoveSpeed(), 0);
  EXPECT_GT(player->InputRangeMax(), 0);
  EXPECT_GE(player->MaxMoveSpeed(), player->MoveSpeed());
  EXPECT_GT(player->BridgeEnemyKnockBackData().Power(), 0);
  EXPECT_TRUE(player->BridgeEnemyKnockBackData().OverrideDirection().has_value());
  EXPECT_GT(com->MoveSpeed(), 0);
  EXPECT_GE(com->MaxMoveSpeed(), com->MoveSpeed());
  EXPECT_GE(com->MaxNumOfMaterial(), 1);
  EXPECT_GT(com->BridgeEnemyKnockBackData().TiltReturnTime(), 0);
}

// Members are built in declaration order: the folder first, then the reference to its path, then
// the guard that uses it. Reordering them would hand the guard a path that does not exist yet.
class DamagedTopParam : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    std::filesystem::create_directories(dir / "Tops");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. Opening it also truncates, so each case replaces the last one.
  void Write(const char* text) { std::ofstream(dir / "Tops" / "PlayerParam.json") << text; }

  engine::LogCapture logs;
  TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  testsupport::AssetsDirGuard assets{dir};
};

TEST_F(DamagedTopParam, BrokenOrWrongValuesKeepTheDefaultsAndNameTheFile) {
  struct Case {
    const char* name;
    const char* text;
    float moveSpeed;
  };
  for (const Case& c :
       {Case{"syntax error", "{\"m_MoveSpeed\": 4,", 0}, Case{"not an object", "[1, 2]", 0},
        Case{"wrong type keeps the rest", "{\"m_MoveSpeed\": \"fast\", \"m_RotSpeed\": 90}", 0}}) {
    Write(c.text);
    // The capture keeps errors from earlier cases, so each case must raise the count; a plain
    // check for more than zero would pass on the first case's error.
    const int before = logs.Count(engine::LogLevel::Error, "Tops/PlayerParam");
    auto p = SpinningTopPlayerParam::Load("Tops/PlayerParam");
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->MoveSpeed(), c.moveSpeed) << c.name;
    // None of the texts sets this field, so 1 can only be the default.
    EXPECT_EQ(p->MoveForceMultiplier(), 1) << c.name;
    EXPECT_GT(logs.Count(engine::LogLevel::Error, "Tops/PlayerParam"), before) << c.name;
  }
  // No ComParam file was written to this folder, so this load covers a missing file: it still
  // returns an object, with a speed of 0.
  auto missing = SpinningTopComParam::Load("Tops/ComParam");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->MoveSpeed(), 0);
}

}  // namespace
}  // namespace SpinningTop
