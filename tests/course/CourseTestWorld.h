#pragma once
// A world with physics and the material manager, plus small stand-ins for the tops: bodies that
// answer the acquirer questions the way a test wants.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/CourseTemplateParts.h"
#include "content/CourseTemplates.h"
#include "course/IStageCommonMaterialAcquirer.h"
#include "course/IStageEnemyBreakAcquirer.h"
#include "course/IStageMaterialAcquirer.h"
#include "course/IStageWallBreakAcquirer.h"
#include "course/StageMaterialManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace course_test {

// Answers every acquirer question with `available`, and counts what it was asked.
class FakeAcquirer : public engine::Behaviour,
                     public IStageMaterialAcquirer,
                     public IStageCommonMaterialAcquirer,
                     public IStageWallBreakAcquirer,
                     public IStageEnemyBreakAcquirer {
 public:
  bool available = false;
  int checks = 0;
  int acquisitions = 0;
  int64_t acquiredFrame = -1;
  std::function<void()> onAcquire;

  bool IsStageMaterialAvailable(StageMaterial&) override { return Check(); }
  void OnStageMaterialAcquisition(StageMaterial&) override { Acquire(); }
  bool IsStageCommonMaterialAvailable(StageCommonMaterial&) override { return Check(); }
  void OnStageCommonMaterialAcquisition(StageCommonMaterial&) override { Acquire(); }
  bool IsStageWallBreakAvailable(Wall&) override { return Check(); }
  void OnStageWallBreakAcquisition(Wall&) override { Acquire(); }
  bool IsStageEnemyBreakAvailable(Enemy&) override { return Check(); }
  void OnStageEnemyBreakAcquisition(Enemy&) override { Acquire(); }

 private:
  bool Check() {
    ++checks;
    return available;
  }
  void Acquire() {
    ++acquisitions;
    acquiredFrame = GetWorld().GetTime().FrameCount();
    if (onAcquire) onAcquire();
  }
};

class CourseWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    physics = world.AddService<engine::PhysicsWorld>();
    content::RegisterCourseTemplates();
    engine::SceneObject* managerObject = world.CreateObject("StageMaterialManager");
    materials = content::AddStageMaterialManager(*managerObject);
    materials->UsagePermission = true;
  }

  // One frame of exactly one physics step.
  void Step(int steps = 1) { world.RunFrames(steps, 0.02f); }

  // A floating ball of radius 0.5 carrying a fake acquirer on the collider's own object.
  FakeAcquirer* MakeTop(const engine::Vec3& pos, float radius = 0.5f) {
    engine::SceneObject* top = world.CreateObject("Top");
    top->GetTransform().SetPosition(pos);
    auto* body = top->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    top->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return top->AddComponent<FakeAcquirer>();
  }

  engine::LogCapture logs;
  engine::World world;
  engine::PhysicsWorld* physics = nullptr;
  StageMaterialManager* materials = nullptr;
};

}  // namespace course_test
