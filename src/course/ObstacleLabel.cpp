/*
 * Borrows a follow-up label from the manager and drives it through a small shared Look. The
 * label's callbacks read the step and the verdict from that Look whenever they run, so Show only
 * has to change the verdict and ask the label to update. Until Take has succeeded, and again after
 * Release, Show does nothing.
 */
#include "course/ObstacleLabel.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "ui/Texts.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {
constexpr engine::Rgba32 kWhite{255, 255, 255, 255};
constexpr engine::Rgba32 kBlack{0, 0, 0, 255};
constexpr engine::Rgba32 kSmash{96, 230, 110, 255};
constexpr engine::Rgba32 kBlocked{255, 92, 80, 255};
constexpr float kFontSize = 36;
constexpr float kOutlineWidth = 0.3f;
}  // namespace

void ObstacleLabel::Take(engine::Transform* anchor, int step) {
  UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance();
  UIFollowUpLabel* label = nullptr;
  if (!manager || !manager->TryGetLabel(label) || !label) return;
  m_Label.Reset(label);
  m_Look = std::make_shared<Look>();
  m_Look->step = step;
  // The callbacks share ownership of the Look instead of capturing this, so they stay valid even
  // if the obstacle goes before the label does.
  std::shared_ptr<const Look> look = m_Look;
  std::vector<UIFollowUpLabel::TextSettingsData> settings;
  settings.emplace_back(kFontSize, kWhite, kOutlineWidth, kBlack, [] { return std::string(); });
  settings.emplace_back(
      kFontSize, kWhite, kOutlineWidth, kBlack,
      [look] {
        switch (look->verdict) {
          case Verdict::Smash:
            return ui::Texts::Format("label.obstacle_smash", look->step);
          case Verdict::Blocked:
            return ui::Texts::Format("label.obstacle_blocked", look->step);
          case Verdict::Unknown:
            break;
        }
        return ui::Texts::Format("label.level", look->step);
      },
      nullptr,
      [look]() -> std::optional<engine::Rgba32> {
        if (look->verdict == Verdict::Smash) return kSmash;
        if (look->verdict == Verdict::Blocked) return kBlocked;
        return std::nullopt;
      });
  label->Init(manager->Camera(), anchor, std::move(settings), 0.0f);
  label->SetIsFollowUpActive(true);
}

void ObstacleLabel::Release() {
  UIFollowUpLabel* label = m_Label.Get();
  // Cleared before the label goes back, so a second Release finds nothing and cannot return the
  // same label twice.
  m_Label.Reset();
  if (!label) return;
  if (UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance()) manager->Release(label);
}

void ObstacleLabel::Show(bool shown, Verdict verdict) {
  UIFollowUpLabel* label = m_Label.Get();
  if (!label || !m_Look) return;
  // Done for hidden labels too, and before the activation below, so a label never appears with the
  // text of an old verdict.
  if (m_Look->verdict != verdict) {
    m_Look->verdict = verdict;
    label->UpdateValue();
  }
  engine::SceneObject& object = label->Owner();
  // An unchanged state stops here, so repeated calls do not snap a visible label to its anchor
  // again.
  if (object.ActiveSelf() == shown) return;
  object.SetActive(shown);
  if (shown) label->ForceFollowUp();
}
