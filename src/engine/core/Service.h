#pragma once
// An engine service (physics, input, render, audio) plugged into the frame loop at fixed points.
namespace engine {

class World;

class Service {
 public:
  virtual ~Service() = default;
  // First thing in a frame: poll devices.
  virtual void BeginFrame(World&) {}
  // After every FixedUpdate pass: one physics step of `dt`, then trigger callbacks.
  virtual void FixedStep(World&, float) {}
  // After LateUpdate.
  virtual void Render(World&) {}
  // After deferred destruction and any scene load.
  virtual void EndFrame(World&) {}
};

}  // namespace engine
