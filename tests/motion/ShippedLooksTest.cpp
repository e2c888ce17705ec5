// The animated looks as the game ships them: every clip file loads, and each curve finds what it
// animates on the templates that carry it (a renamed child would otherwise only show up as a
// still screen and a warning in the log).
#include <gtest/gtest.h>

#include "content/AnimContent.h"
#include "content/Content.h"
#include "content/ScreenContent.h"
#include "content/TemplateNames.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "motion/SimpleAnim.h"

namespace {

TEST(ShippedLooks, ClipsLoadAndBindOnTheirTemplates) {
  engine::log::SetConsoleEnabled(false);
  engine::LogCapture logs;
  engine::World world;
  content::RegisterAll(world);
  const content::LookClips& looks = content::Looks();
  EXPECT_TRUE(looks.titlePop);
  EXPECT_TRUE(looks.resultTitlePop);
  EXPECT_TRUE(looks.goalFlagWave && looks.goalFlagWave->loop);
  EXPECT_TRUE(looks.topLevelUpSquash);

  engine::SceneObject* top = engine::Templates::Instantiate(content::kPlayerTopTemplate);
  engine::SceneObject* goal = engine::Templates::Instantiate(content::kGoalTemplate);
  ASSERT_TRUE(top && goal);
  {
    engine::BuildScope scope(world);
    content::BuildScreens(world, world.CreateObject("Camera")->GetTransform());
  }
  world.RunFrame(1.0f / 60.0f);
  std::vector<SimpleAnim*> anims;
  top->GetComponentsInChildren(anims);
  goal->GetComponentsInChildren(anims);
  EXPECT_EQ(anims.size(), 3u);  // the squash and two flags
  for (SimpleAnim* a : anims) a->Play(0);
  world.RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "nothing to animate"), 0);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Animation clip"), 0);
}

}  // namespace
