#pragma once
// Keeps the handed-out follow-up labels readable: labels whose texts would overlap on screen
// are stacked (the one lower on screen, nearer the camera, keeps its place; the other moves up),
// and a label that would leave the screen is pulled back inside. It only sets each label's
// screen offset; the label eases toward its anchor plus that offset.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

class UIFollowUpLabel;
class UIFollowUpLabelManager;

class UIFollowUpLabelLayout : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<UIFollowUpLabelManager> m_Manager;
  // Screen pixels kept between stacked labels and from the screen's edges.
  float m_Spacing = 4.0f;
  // How fast an offset follows a new arrangement (1/s); it never jumps.
  float m_OffsetSpeed = 14.0f;
  // Kept clear at the top of the screen (the race screen's stage and progress row), in units of
  // the labels' canvas.
  float m_TopInset = 0.0f;

  // One label to arrange: where its anchor projects, and the extent of its texts relative to
  // that point, both in screen pixels.
  struct Item {
    engine::Vec2 anchor{0.0f};
    engine::UiRect box;
    engine::Vec2 offset{0.0f};
  };
  // Sets every item's offset: items stacked where they overlap, in order of their anchors'
  // height (lowest first), then all kept inside `screen` as far as they fit; those the top edge
  // pushed back onto each other are stacked downwards again. `order` is scratch space.
  static void Arrange(std::vector<Item>& items, const engine::UiRect& screen, float spacing,
                      std::vector<size_t>& order);

  void LateUpdate() override;

 private:
  std::vector<Item> m_Items;
  std::vector<UIFollowUpLabel*> m_Labels;
  std::vector<size_t> m_Order;
};
