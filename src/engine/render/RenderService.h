#pragma once
// The drawing service. The GL backend draws every enabled camera's view of the mesh, sprite and
// particle lists (RenderList<T>); the null backend only counts frames, for tests and headless
// runs without a GPU.
#include <cstdint>

#include "engine/core/Service.h"

namespace engine {

class RenderService : public Service {
 public:
  virtual const char* BackendName() const = 0;
  // Frames drawn (or, for the null backend, skipped) so far.
  int64_t FramesRendered() const { return frames_; }

 protected:
  void CountFrame() { ++frames_; }

 private:
  int64_t frames_ = 0;
};

class NullRenderService : public RenderService {
 public:
  const char* BackendName() const override { return "null"; }
  void Render(World&) override { CountFrame(); }
};

}  // namespace engine
