#pragma once
// Keeps the handed-out follow-up labels readable: labels whose texts would overlap on screen
// are stacked (the one lower on screen, nearer the camera, keeps its place; the other moves up),
// and a label that would leave the screen is pulled back inside. Each label eases toward its
// anchor plus the offset set here; where the easing would still leave two drawn labels on top of
// each other or past the edge this frame, they are moved apart at once. A label that pins to
// the edge becomes an edge marker while its anchor is off screen.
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
  // How far inside the screen's edge an edge marker's anchor sits, in units of the canvas.
  float m_EdgeInset = 70.0f;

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
  // Where the drawn texts of `label` cover the screen, in screen pixels; false when none shows.
  static bool ScreenBox(const UIFollowUpLabel& label, engine::UiRect& out);
  // The point on the edge of `screen`, `inset` inside it, toward which `anchor` lies from the
  // screen's centre; a point behind the camera (z <= 0) lies the other way.
  static engine::Vec2 EdgePoint(const engine::Vec3& anchor, const engine::UiRect& screen,
                                float inset);

  void LateUpdate() override;

 private:
  void Collect(UIFollowUpLabelManager& manager, const engine::UiRect& screen, float unit);
  // Moves the drawn labels apart and inside `screen` where they still meet this frame.
  void Separate(const engine::UiRect& screen);
  void SortByAnchorHeight();

  std::vector<Item> m_Items;
  std::vector<UIFollowUpLabel*> m_Labels;
  std::vector<size_t> m_Order;
};
