/*
 * Checks which virtual camera the manager makes current for its default mode, and that the first
 * placement is a cut instead of a blend. Build puts together a camera rig, a manager and a chosen
 * number of virtual cameras; the tests then read the result at once and, for the blend, again
 * after one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flow/CameraManager.h"

namespace {
using namespace engine;
using Mode = CameraManager::CameraMode;

struct CameraManagerTest : ::testing::Test {
  World world;
  CameraRig* rig = nullptr;
  std::vector<VirtualCamera*> vcams;

  CameraManager* Build(Mode mode, int cameraCount) {
    // Mode, rig and camera list are filled in while this scope is open, so the manager already has
    // them when it starts up; the tests expect its choice as soon as Build returns.
    BuildScope scope(world);
    auto* camObj = world.CreateObject("Main Camera");
    camObj->AddComponent<Camera>();
    rig = camObj->AddComponent<CameraRig>();
    rig->SetDefaultBlend({CameraBlendStyle::EaseInOut, 0.7f});
    auto* mgr = world.CreateObject("CameraManager")->AddComponent<CameraManager>();
    mgr->_defaultMode = mode;
    mgr->_cameraRig = rig;
    for (int i = 0; i < cameraCount; ++i) {
      vcams.push_back(world.CreateObject("vcam")->AddComponent<VirtualCamera>());
      mgr->_virtualCameraList.emplace_back(vcams.back());
    }
    return mgr;
  }
};

TEST_F(CameraManagerTest, FirstPlacementCutsThenTheAuthoredBlendComesBack) {
  auto* mgr = Build(Mode::Back, 2);
  EXPECT_EQ(mgr->CurrentVirtualCamera(), vcams[1]);
  EXPECT_FALSE(vcams[0]->Owner().ActiveSelf());
  EXPECT_TRUE(vcams[1]->Owner().ActiveSelf());
  EXPECT_EQ(rig->DefaultBlend().style, CameraBlendStyle::Cut);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(rig->LiveCamera(), vcams[1]);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->DefaultBlend().style, CameraBlendStyle::EaseInOut);
  EXPECT_FLOAT_EQ(rig->DefaultBlend().time, 0.7f);
  // No listener may stay on the cut event once the authored blend is back.
  EXPECT_EQ(rig->CameraCut.ListenerCount(), 0);
}

// Back uses the second camera, index 1, so a list of one has nothing for it. The mode is still
// recorded.
TEST_F(CameraManagerTest, ModeWithoutACameraLeavesAllInactiveAndNoCurrent) {
  auto* mgr = Build(Mode::Back, 1);
  EXPECT_EQ(mgr->CurrentVirtualCamera(), nullptr);
  EXPECT_FALSE(vcams[0]->Owner().ActiveSelf());
  EXPECT_EQ(mgr->CurrentCameraMode(), Mode::Back);
}

}  // namespace
