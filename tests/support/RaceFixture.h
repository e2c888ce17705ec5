#pragma once
// Test fixture around RaceScene: one fresh race scene per test, logs captured and kept off the
// console.
#include <gtest/gtest.h>

#include <memory>

#include "course/StageCommonMaterial.h"
#include "engine/core/Log.h"
#include "support/RaceScene.h"

namespace race_test {

class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RaceScene& Scene() { return *scene; }
  void Frames(int n = 1) { scene->Frames(n); }
  void Seconds(float s) { scene->Seconds(s); }
  // Grows a top by handing it `n` common materials of value 1.
  template <typename Top>
  void Feed(Top& top, int n) {
    StageCommonMaterial* m = nullptr;
    ASSERT_TRUE(scene->materials->TryGetCommonMaterial(m));
    m->GetTransform().SetPosition({0, -50, 0});
    for (int i = 0; i < n; ++i) top.OnStageCommonMaterialAcquisition(*m);
    scene->materials->CommonRelease(*m);
  }

  engine::LogCapture logs;
  std::unique_ptr<RaceScene> scene;
};

}  // namespace race_test
