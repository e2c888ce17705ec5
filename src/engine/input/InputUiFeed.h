#pragma once
// Feeds the frame's touches (or, on a desktop, the mouse) to the UI event system as pointers.
#include "engine/ui/IUiInputSource.h"

namespace engine {

class InputService;

class InputUiFeed : public IUiInputSource {
 public:
  explicit InputUiFeed(InputService& input) : input_(input) {}
  void Feed(UiEventSystem& events) override;

 private:
  InputService& input_;
};

}  // namespace engine
