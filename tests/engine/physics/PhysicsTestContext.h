/*
 * Gives physics tests a private world they fill with shapes, advance by hand and then inspect. A
 * test builds its objects, attaches a recorder where callbacks matter, runs frames, then reads
 * transforms, bodies or the recorded counts. Each context owns its own world, so cases looping
 * over fresh contexts share no scene objects.
 */
#pragma once
// A tiny physics scene for tests: a world with the physics service, shape factories, and
// stepping in whole physics steps (one 0.02 s frame per step).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Counts the physics callbacks its object receives, and whom they named.
class ContactRecorder : public Behaviour {
 public:
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  // One "kind:object name" entry per callback in arrival order; the name is copied into the text,
  // so entries stay readable after the other object is destroyed.
  std::vector<std::string> named;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    named.push_back("enter:" + other.Owner().Name());
  }
  void OnTriggerStay(Collider& other) override {
    ++stays;
    named.push_back("stay:" + other.Owner().Name());
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    named.push_back("exit:" + other.Owner().Name());
  }
  void OnCollisionEnter(Collider& other) override {
    ++collisions;
    named.push_back("collision:" + other.Owner().Name());
  }
};

// Mass, kinematic and gravity are ignored unless body is true; trigger applies either way. Tests
// fill this with designated initializers, which must follow declaration order, so reordering the
// fields breaks them.
struct BodyOptions {
  bool body = false;  // static collider when false
  float mass = 1;
  bool kinematic = false;
  bool trigger = false;
  bool gravity = true;
};

class PhysicsContext {
 public:
  PhysicsContext() {
    log::SetConsoleEnabled(false);
    physics = world.AddService<PhysicsWorld>();
  }

  SceneObject* Box(const std::string& name, Vec3 pos, Vec3 size, BodyOptions o = {}) {
    SceneObject* obj = world.CreateObject(name);
    obj->GetTransform().SetPosition(pos);
    // Open until the return, so the body, the collider and their settings all fall inside one
    // scope.
    BuildScope scope(world);
    AddBody(*obj, o);
    auto* box = obj->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(o.trigger);
    return obj;
  }

  SceneObject* Sphere(const std::string& name, Vec3 pos, float radius, BodyOptions o = {}) {
    SceneObject* obj = world.CreateObject(name);
    obj->GetTransform().SetPosition(pos);
    BuildScope scope(world);
    AddBody(*obj, o);
    auto* sphere = obj->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(o.trigger);
    return obj;
  }

  // A static floor whose top face is at y = 0.
  SceneObject* Floor(float halfSize = 20) {
    return Box("Floor", Vec3(0, -0.5f, 0), Vec3(halfSize * 2, 1, halfSize * 2));
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(0.02f);
  }
  // Rounds to the nearest whole step, since the cast alone would turn a quotient of 39.99 into 39;
  // 0.5 s gives 25 steps.
  void Simulate(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }

  World world;
  PhysicsWorld* physics = nullptr;

 private:
  static void AddBody(SceneObject& obj, const BodyOptions& o) {
    if (!o.body) return;
    auto* rb = obj.AddComponent<Rigidbody>();
    rb->SetMass(o.mass);
    rb->SetIsKinematic(o.kinematic);
    rb->SetUseGravity(o.gravity);
  }
};

}  // namespace physics_test
