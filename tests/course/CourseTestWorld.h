/*
 * Sets up a bare world for stage tests, in which time moves only when the test steps it. A test
 * usually places a ball with MakeTop where a material or obstacle lies, sets `available`, calls
 * Step and then reads the counters. Questions from the stage arrive through four interfaces and
 * all end in Check or Acquire, so one fake serves them all. FakeTop is for tests that need a full
 * racer built from a template; the fixture does not register those templates, so such a test calls
 * RegisterFakeTopTemplates before creating a stage that names them.
 */
#pragma once
// A world with physics and the material manager, plus small stand-ins for the tops: bodies that
// answer the acquirer questions the way a test wants.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "acquirers/IStageCommonMaterialAcquirer.h"
#include "acquirers/IStageEnemyBreakAcquirer.h"
#include "acquirers/IStageMaterialAcquirer.h"
#include "acquirers/IStageWallBreakAcquirer.h"
#include "content/CourseTemplateParts.h"
#include "content/CourseTemplates.h"
#include "course/StageMaterialManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tops/SpinningTopBase.h"

namespace course_test {

// Answers every acquirer question with `available`, and counts what it was asked.
class FakeAcquirer : public engine::Behaviour,
                     public IStageMaterialAcquirer,
                     public IStageCommonMaterialAcquirer,
                     public IStageWallBreakAcquirer,
                     public IStageEnemyBreakAcquirer {
 public:
  // False at first, so a new fake is asked but takes nothing until the test allows it.
  bool available = false;
  int checks = 0;
  int acquisitions = 0;
  // World frame of the latest acquisition, or -1 while there was none.
  int64_t acquiredFrame = -1;
  // Optional hook, run after the counters are updated, so it can already read the new values.
  std::function<void()> onAcquire;

  bool IsStageMaterialAvailable(IAcquirableMaterial&) override { return Check(); }
  void OnStageMaterialAcquisition(IAcquirableMaterial&) override { Acquire(); }
  bool IsStageCommonMaterialAvailable(IAcquirableCommonMaterial&) override { return Check(); }
  void OnStageCommonMaterialAcquisition(IAcquirableCommonMaterial&) override { Acquire(); }
  bool IsStageWallBreakAvailable(IBreakableObstacle&) override { return Check(); }
  void OnStageWallBreakAcquisition(IBreakableObstacle&) override { Acquire(); }
  bool IsStageEnemyBreakAvailable(IBreakableObstacle&) override { return Check(); }
  void OnStageEnemyBreakAcquisition(IBreakableObstacle&) override { Acquire(); }

 private:
  bool Check() {
    // Counted before the answer, so refusals count too and a test can tell "asked and refused"
    // from "not asked".
    ++checks;
    return available;
  }
  void Acquire() {
    ++acquisitions;
    acquiredFrame = GetWorld().GetTime().FrameCount();
    // Calling an empty std::function would throw, hence the check.
    if (onAcquire) onAcquire();
  }
};

// A racer that only records what the stage asks of it.
class FakeTop : public SpinningTop::SpinningTopBase {
 public:
  int step = 1;
  int inits = 0;
  std::vector<bool> activeCalls;
  int CurrentStep() const override { return step; }
  void SetActive(bool isActive) override {
    // Records repeated calls with the same value as well, then passes the value on so that the
    // base class's own state still follows.
    activeCalls.push_back(isActive);
    SetIsActive(isActive);
  }

 protected:
  void SetCurrentStep(int s) override { step = s; }
  // The empty updates keep the racer from acting on its own; a test sees just what the stage does
  // to it.
  void _Update() override {}
  void _FixedUpdate() override {}
  void _Init() override { ++inits; }
};

// "Test/PlayerTop" and "Test/ComTop": a floating ball of radius 0.5 with a FakeTop on it.
inline void RegisterFakeTopTemplates() {
  for (auto passer : {GameDefine::BridgePasser::Player, GameDefine::BridgePasser::Com1}) {
    const bool player = passer == GameDefine::BridgePasser::Player;
    // The factory runs later, when a template is built, so it captures `passer` by value and not
    // the loop variable by reference.
    engine::Templates::Register(
        player ? "Test/PlayerTop" : "Test/ComTop", [passer](engine::World& w) {
          engine::SceneObject* root = w.CreateObject("FakeTop");
          auto* body = root->AddComponent<engine::Rigidbody>();
          body->SetUseGravity(false);
          body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
          auto* ball = root->AddComponent<engine::SphereCollider>();
          auto* top = root->AddComponent<FakeTop>();
          // Fills in by hand the references that the base class works with.
          top->m_BridgePasser = passer;
          top->m_Rigid = body;
          top->m_ColliderList = {ball};
          return root;
        });
  }
}

class CourseWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps expected errors off the console; tests look for them in `logs`.
    engine::log::SetConsoleEnabled(false);
    physics = world.AddService<engine::PhysicsWorld>();
    content::RegisterCourseTemplates();
    engine::SceneObject* managerObject = world.CreateObject("StageMaterialManager");
    materials = content::AddStageMaterialManager(*managerObject);
    // Without this permission the manager hands out no materials and generators stay empty.
    materials->UsagePermission = true;
  }

  // One frame of exactly one physics step.
  void Step(int steps = 1) { world.RunFrames(steps, 0.02f); }

  // A floating ball of radius 0.5 carrying a fake acquirer on the collider's own object.
  FakeAcquirer* MakeTop(const engine::Vec3& pos, float radius = 0.5f) {
    engine::SceneObject* top = world.CreateObject("Top");
    top->GetTransform().SetPosition(pos);
    auto* body = top->AddComponent<engine::Rigidbody>();
    // Without gravity the ball stays where the test put it, so an overlap lasts from step to step.
    body->SetUseGravity(false);
    top->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return top->AddComponent<FakeAcquirer>();
  }

  // Declared before the world, so it is built first and destroyed last and also covers messages
  // from the world's construction and teardown.
  engine::LogCapture logs;
  engine::World world;
  engine::PhysicsWorld* physics = nullptr;
  StageMaterialManager* materials = nullptr;
};

}  // namespace course_test
