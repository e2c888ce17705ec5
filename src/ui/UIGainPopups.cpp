/*
 * Animates a fixed set of pops, with slots_[i] holding the running state of m_Pops[i]. Show
 * projects the pickup to the screen once, picks a slot, restarts its clock and places it. Update
 * then advances each showing slot and calls Place until m_Time has passed, when the group is
 * deactivated. Place works position, scale and alpha out afresh from the slot's start and elapsed
 * time, so no error builds up between frames.
 */
#include "ui/UIGainPopups.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/Texts.h"

namespace {
// Amounts whose text is made ahead; a larger one (none ships) is formatted when it comes.
constexpr int kPreparedAmounts = 20;
}  // namespace

void UIGainPopups::Awake() {
  SingletonComponent<UIGainPopups>::Awake();
  // m_Pops must keep its size from here on, as both vectors share one index.
  slots_.assign(m_Pops.size(), Slot{});
  texts_.clear();
  texts_.reserve(kPreparedAmounts);
  for (int amount = 1; amount <= kPreparedAmounts; ++amount)
    texts_.push_back(ui::Texts::Format("label.gain", amount));
  for (const Pop& pop : m_Pops)
    if (engine::CanvasGroup* group = pop.group.Get()) group->Owner().SetActive(false);
}

// A reference into rare_ holds its text only until the next amount outside the prepared range.
const std::string& UIGainPopups::Text(int amount) {
  if (amount >= 1 && amount <= static_cast<int>(texts_.size())) return texts_[amount - 1];
  rare_ = ui::Texts::Format("label.gain", amount);
  return rare_;
}

void UIGainPopups::Show(const engine::Vec3& world, int amount) {
  const engine::Camera* camera = m_Camera.Get();
  if (amount < 1 || !camera || slots_.empty()) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  if (!(screen.z > 0)) return;
  // A free pop, else the one nearest its end.
  size_t pick = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].showing) {
      pick = i;
      break;
    }
    // Reached only while every slot so far is showing, so the elapsed times compared belong to
    // running pops.
    if (slots_[i].elapsed > slots_[pick].elapsed) pick = i;
  }
  const Pop& pop = m_Pops[pick];
  engine::RichTextLabel* text = pop.text.Get();
  engine::CanvasGroup* group = pop.group.Get();
  if (!text || !group) return;
  Slot& slot = slots_[pick];
  // The amount starts at 0 and Show refuses anything below 1, so a slot's first use always sets
  // its text.
  if (slot.amount != amount) {
    text->SetText(Text(amount));
    slot.amount = amount;
  }
  slot.start = {screen.x, screen.y};
  slot.elapsed = 0;
  slot.showing = true;
  // Last among its siblings: the newest pop draws over older ones.
  group->GetTransform().SetAsLastSibling();
  group->Owner().SetActive(true);
  // Placed at once, or the pop could be drawn with the position, scale and alpha its last use
  // left.
  Place(pick);
}

int UIGainPopups::ShowingCount() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.showing; }));
}

void UIGainPopups::SetShown(bool shown) {
  if (engine::RectTransform* root = m_Root.Get()) root->Owner().SetActive(shown);
}

void UIGainPopups::Place(size_t index) {
  const Slot& slot = slots_[index];
  engine::CanvasGroup* group = m_Pops[index].group.Get();
  if (!group) return;
  engine::Transform& t = group->GetTransform();
  const engine::Transform* parent = t.Parent();
  const float units = parent ? parent->LossyScale().y : 1.0f;
  const float u = std::clamp(slot.elapsed / std::max(m_Time, 1e-3f), 0.0f, 1.0f);
  // Quick to leave, slowing as it goes; a pop in size at the start; gone by the end.
  const float rise = 1.0f - (1.0f - u) * (1.0f - u);
  // A quarter sine wave lifts the size from 0.6 to 1.15 at u = 0.2, then it settles linearly to 1
  // at u = 0.4.
  const float punch = u < 0.2f ? 0.6f + 0.55f * std::sin(u / 0.2f * 1.5708f)
                               : 1.15f - 0.15f * std::min(1.0f, (u - 0.2f) / 0.2f);
  // Halfway through, rise is 0.75, so the default heights put the pop 40 + 70 * 0.75 = 92.5 canvas
  // units above its start.
  t.SetPosition({slot.start.x + m_SideOffset * units,
                 slot.start.y + (m_StartHeight + m_Rise * rise) * units, 0.0f});
  t.SetLocalScale(engine::Vec3(punch, punch, 1.0f));
  // Opaque for the first 60% of the time; at u = 0.8 alpha is 0.5.
  group->SetAlpha(u < 0.6f ? 1.0f : 1.0f - (u - 0.6f) / 0.4f);
}

void UIGainPopups::Update() {
  const float dt = GetWorld().GetTime().DeltaTime();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.showing) continue;
    slot.elapsed += dt;
    if (slot.elapsed >= m_Time) {
      slot.showing = false;
      if (engine::CanvasGroup* group = m_Pops[i].group.Get()) group->Owner().SetActive(false);
      continue;
    }
    Place(i);
  }
}
