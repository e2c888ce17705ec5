#pragma once
// What a layout group should make of one child: a preferred size (negative on an axis: the
// child's own size there), or no place at all. An element with nothing else on it is a spacer.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class LayoutElement : public Behaviour {
 public:
  float PreferredWidth() const { return preferred_.x; }
  float PreferredHeight() const { return preferred_.y; }
  void SetPreferredSize(Vec2 size) { preferred_ = size; }
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }

 private:
  Vec2 preferred_{-1, -1};
  bool ignoreLayout_ = false;
};

}  // namespace engine
