#pragma once
// The frame's touches and mouse, polled from the current source at the start of every frame.
// Without a source of its own it plays an empty ScriptedInputSource: no input, no devices.
#include <memory>

#include "engine/core/Service.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace engine {

class ScriptedInputSource;

class InputService : public Service {
 public:
  explicit InputService(std::unique_ptr<InputSource> source = nullptr);

  // The input service of the running world, or null.
  static InputService* Find();

  void BeginFrame(World& world) override;

  void SetSource(std::unique_ptr<InputSource> source);
  InputSource& Source() const { return *source_; }
  // The source when it is a scripted one, else null.
  ScriptedInputSource* Scripted() const;

  const InputState& State() const { return state_; }
  int TouchCount() const { return static_cast<int>(state_.touches.size()); }
  // `index` in [0, TouchCount()).
  const Touch& GetTouch(int index) const { return state_.touches[static_cast<size_t>(index)]; }
  bool GetMouseButton() const { return state_.mouse.primaryHeld; }
  bool GetMouseButtonDown() const { return state_.mouse.primaryPressed; }
  bool GetMouseButtonUp() const { return state_.mouse.primaryReleased; }
  Vec2 MousePosition() const { return state_.mouse.position; }
  float Dpi() const { return state_.dpi; }
  Vec2 ScreenSize() const { return state_.screenSize; }
  bool IsDesktop() const { return state_.desktop; }

 private:
  std::unique_ptr<InputSource> source_;
  InputState state_;
};

}  // namespace engine
