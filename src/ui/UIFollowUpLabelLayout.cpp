#include "ui/UIFollowUpLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelDepthScale.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {

bool Overlaps(const engine::UiRect& a, const engine::UiRect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

engine::UiRect Moved(const engine::UiRect& r, const engine::Vec2& by) {
  return {r.XMin() + by.x, r.YMin() + by.y, r.width, r.height};
}

// Screen extent of the label's visible texts relative to `origin`; false when nothing shows.
bool TextBox(const UIFollowUpLabel& label, const engine::Vec2& origin, engine::UiRect& out) {
  bool any = false;
  engine::Vec2 lo(0.0f), hi(0.0f);
  const auto add = [&](const engine::RichTextLabel* text) {
    if (!text || text->Text().empty() || !text->Owner().ActiveInHierarchy()) return;
    const engine::Vec2 half = text->Geometry().size * 0.5f;
    const engine::Mat4& m = text->GetTransform().LocalToWorld();
    for (const engine::Vec2 corner :
         {engine::Vec2(-half.x, -half.y), engine::Vec2(half.x, half.y)}) {
      const engine::Vec2 p = engine::Vec2(m * engine::Vec4(corner, 0.0f, 1.0f)) - origin;
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  };
  for (const auto& text : label.m_TextList) add(text.Get());
  add(label.m_CaptionText.Get());
  add(label.m_ArrowText.Get());
  if (any) out = engine::UiRect::MinMax(lo, hi);
  return any;
}

// True when no two boxes at their anchors meet and each keeps `spacing` from the screen's edges,
// by the same tests Arrange moves them by.
bool ApartAndInside(const std::vector<UIFollowUpLabelLayout::Item>& items,
                    const engine::UiRect& screen, float spacing) {
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::UiRect r = Moved(items[i].box, items[i].anchor);
    if (!(r.XMax() <= screen.XMax() - spacing && r.YMax() <= screen.YMax() - spacing &&
          r.XMin() >= screen.XMin() + spacing && r.YMin() >= screen.YMin() + spacing))
      return false;
    for (size_t j = 0; j < i; ++j)
      if (Overlaps(r, Moved(items[j].box, items[j].anchor))) return false;
  }
  return true;
}

}  // namespace

void UIFollowUpLabelLayout::Arrange(std::vector<Item>& items, const engine::UiRect& screen,
                                    float spacing, std::vector<size_t>& order) {
  const size_t n = items.size();
  // Insertion order by anchor height: few labels, and no allocation.
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && items[j].anchor.y < items[j - 1].anchor.y; --j)
      std::swap(items[j], items[j - 1]);
  for (size_t i = 0; i < n; ++i) {
    Item& item = items[i];
    item.offset = engine::Vec2(0.0f);
    // Up past every placed label it meets; each pass can only move it up, so it ends.
    for (size_t pass = 0; pass <= i; ++pass) {
      bool moved = false;
      const engine::UiRect mine = Moved(item.box, item.anchor + item.offset);
      for (size_t j = 0; j < i; ++j) {
        const engine::UiRect other = Moved(items[j].box, items[j].anchor + items[j].offset);
        if (!Overlaps(mine, other)) continue;
        item.offset.y += other.YMax() + spacing - mine.YMin();
        moved = true;
        break;
      }
      if (!moved) break;
    }
  }
  // Inside the screen, as far as a label fits; the left and bottom edges win for one too big.
  for (Item& item : items) {
    const engine::UiRect r = Moved(item.box, item.anchor + item.offset);
    const float right = screen.XMax() - spacing - r.XMax();
    const float top = screen.YMax() - spacing - r.YMax();
    if (right < 0) item.offset.x += right;
    if (top < 0) item.offset.y += top;
    const engine::UiRect s = Moved(item.box, item.anchor + item.offset);
    const float left = screen.XMin() + spacing - s.XMin();
    const float bottom = screen.YMin() + spacing - s.YMin();
    if (left > 0) item.offset.x += left;
    if (bottom > 0) item.offset.y += bottom;
  }
  // The top edge may have pushed stacked labels back onto each other: from the top down, each
  // moves below the ones above it that it meets.
  const auto top = [&](size_t i) { return Moved(items[i].box, items[i].anchor + items[i].offset); };
  order.clear();
  for (size_t i = 0; i < n; ++i) order.push_back(i);
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && top(order[j]).YMax() > top(order[j - 1]).YMax(); --j)
      std::swap(order[j], order[j - 1]);
  for (size_t k = 1; k < n; ++k) {
    Item& item = items[order[k]];
    for (size_t pass = 0; pass < k; ++pass) {
      bool moved = false;
      const engine::UiRect mine = top(order[k]);
      for (size_t m = 0; m < k; ++m) {
        const engine::UiRect other = top(order[m]);
        if (!Overlaps(mine, other)) continue;
        item.offset.y -= mine.YMax() - (other.YMin() - spacing);
        moved = true;
        break;
      }
      if (!moved) break;
    }
  }
}

bool UIFollowUpLabelLayout::ScreenBox(const UIFollowUpLabel& label, engine::UiRect& out) {
  return TextBox(label, engine::Vec2(0.0f), out);
}

engine::Vec2 UIFollowUpLabelLayout::EdgePoint(const engine::Vec3& anchor,
                                              const engine::UiRect& screen, float inset) {
  const engine::Vec2 centre = screen.Center();
  engine::Vec2 d = engine::Vec2(anchor.x, anchor.y) - centre;
  // Behind the camera the projection comes out mirrored through the centre.
  if (!(anchor.z > 0.0f)) d = -d;
  if (!(glm::length(d) > 1e-3f)) d = {0.0f, -1.0f};
  const engine::Vec2 half = glm::max(engine::Vec2(0.0f), screen.Size() * 0.5f - inset);
  const float tx = d.x != 0.0f ? half.x / std::abs(d.x) : INFINITY;
  const float ty = d.y != 0.0f ? half.y / std::abs(d.y) : INFINITY;
  return centre + d * std::min(tx, ty);
}

void UIFollowUpLabelLayout::Collect(UIFollowUpLabelManager& manager, const engine::UiRect& screen,
                                    float unit) {
  m_Items.clear();
  m_Labels.clear();
  for (UIFollowUpLabel* label : manager.Pool()->ActiveList()) {
    if (!label || !label->IsFollowUpActive() || !label->Owner().ActiveInHierarchy()) continue;
    const engine::Camera* camera = label->Camera();
    const engine::Transform* target = label->Target();
    if (!camera || !target) continue;
    // Sized for this frame before it is measured.
    if (auto* depth = label->Owner().GetComponent<UIFollowUpLabelDepthScale>()) depth->Apply();
    const engine::Vec3 p = camera->WorldToScreenPoint(label->TargetDrawnPosition());
    engine::Vec2 anchor{p.x, p.y};
    if (label->PinsToEdge()) {
      const bool onScreen = p.z > 0.0f && screen.Contains(anchor);
      if (onScreen) {
        label->ClearEdgePin();
      } else {
        anchor = EdgePoint(p, screen, m_EdgeInset * unit);
        label->SetEdgePin(anchor, anchor - screen.Center());
      }
    } else if (!(p.z > 0.0f)) {
      // Behind the camera a projection means nothing; such a label is not arranged.
      continue;
    }
    Item item;
    const engine::Vec3 at = label->GetTransform().Position();
    if (!TextBox(*label, {at.x, at.y}, item.box)) continue;
    item.anchor = anchor;
    m_Labels.push_back(label);
    m_Items.push_back(item);
  }
  SortByAnchorHeight();
}

void UIFollowUpLabelLayout::SortByAnchorHeight() {
  // With their labels alongside; Arrange's own stable sort then keeps the order.
  const size_t n = m_Items.size();
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && m_Items[j].anchor.y < m_Items[j - 1].anchor.y; --j) {
      std::swap(m_Items[j], m_Items[j - 1]);
      std::swap(m_Labels[j], m_Labels[j - 1]);
    }
}

void UIFollowUpLabelLayout::Separate(const engine::UiRect& screen) {
  const size_t n = m_Labels.size();
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec3 at = m_Labels[i]->GetTransform().Position();
    m_Items[i].anchor = {at.x, at.y};
  }
  // Once the offsets have settled the labels stand apart and inside: Arrange would move none.
  if (ApartAndInside(m_Items, screen, m_Spacing)) return;
  SortByAnchorHeight();
  Arrange(m_Items, screen, m_Spacing, m_Order);
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec2 push = m_Items[i].offset;
    if (push == engine::Vec2(0.0f)) continue;
    engine::Transform& t = m_Labels[i]->GetTransform();
    const engine::Vec3 at = t.Position();
    t.SetPosition({at.x + push.x, at.y + push.y, at.z});
  }
}

void UIFollowUpLabelLayout::LateUpdate() {
  UIFollowUpLabelManager* manager = m_Manager.Get();
  if (!manager || !manager->Pool()) return;
  // The labels' canvas may be scaled from its reference: the insets scale with it.
  float unit = 1.0f;
  if (const engine::RectTransform* canvas = manager->m_target.Get())
    unit = canvas->GetTransform().LossyScale().y;
  const float height = static_cast<float>(engine::Screen::Height());
  const engine::UiRect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                              std::max(0.0f, height - m_TopInset * unit)};
  Collect(*manager, screen, unit);
  const size_t n = m_Items.size();
  Arrange(m_Items, screen, m_Spacing, m_Order);
  const float dt = GetWorld().GetTime().DeltaTime();
  const float k = 1.0f - std::exp(-std::max(0.0f, m_OffsetSpeed) * dt);
  for (size_t i = 0; i < n; ++i) {
    UIFollowUpLabel* label = m_Labels[i];
    const engine::Vec2 current = label->ScreenOffset();
    label->SetScreenOffset(current + (m_Items[i].offset - current) * k);
  }
  Separate(screen);
}
