#pragma once
// Feeds pointer positions to the UI once per frame: the input layer's touch and mouse sources
// implement it and call PointerDown / PointerMove / PointerUp on the event system.
namespace engine {

class UiEventSystem;

class IUiInputSource {
 public:
  virtual ~IUiInputSource() = default;
  virtual void Feed(UiEventSystem& events) = 0;
};

}  // namespace engine
