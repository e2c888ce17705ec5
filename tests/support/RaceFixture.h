#pragma once
// Test fixture around RaceScene: one fresh race scene per test, logs captured and kept off the
// console.
#include <gtest/gtest.h>

#include <memory>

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

  engine::LogCapture logs;
  std::unique_ptr<RaceScene> scene;
};

}  // namespace race_test
