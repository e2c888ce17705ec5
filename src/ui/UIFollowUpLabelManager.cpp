/*
 * Lends out labels from one pool that Awake builds; until then TryGetLabel returns false, and the
 * release, sort and follow-up calls do nothing. TryGetLabel parents and activates a label, Release
 * gives it back and deactivates it, and the sort and follow-up calls walk the pool's active list.
 * SetLabelsShown switches the parent instead, without touching the labels' own active flags.
 */
#include "ui/UIFollowUpLabelManager.h"

#include <climits>
#include "util/ComponentExtension.h"

void UIFollowUpLabelManager::Awake() {
  SingletonComponent<UIFollowUpLabelManager>::Awake();
  m_Pool =
      std::make_unique<SceneObjectPool<UIFollowUpLabel>>(m_UiFollowUpLabelTemplate, INT_MAX, 0);
}

bool UIFollowUpLabelManager::TryGetLabel(UIFollowUpLabel*& label) {
  label = nullptr;
  if (!UsagePermission || !m_Pool) return false;
  label = m_Pool->GetInstance();
  if (!label) return false;
  engine::RectTransform* parent = m_target.Get();
  if (parent)
    ComponentExtension::SetParent(*label, *parent);
  else
    label->GetTransform().SetParent(nullptr, true);
  ComponentExtension::SetSceneObjectActive(*label, true);
  return true;
}

void UIFollowUpLabelManager::Release(UIFollowUpLabel* target) {
  if (!target || !m_Pool) return;
  m_Pool->Release(target);
  ComponentExtension::SetSceneObjectActive(*target, false);
}

void UIFollowUpLabelManager::ActiveLabelsSort() {
  if (!m_Pool) return;
  const auto& active = m_Pool->ActiveList();
  const int n = static_cast<int>(active.size());
  // With three active labels the list's entries are given sibling indices 2, 1 and 0.
  for (int k = 0; k < n; ++k) active[k]->GetTransform().SetSiblingIndex(n - 1 - k);
}

void UIFollowUpLabelManager::ActiveLabelsForceFollowUp() {
  if (!m_Pool) return;
  for (UIFollowUpLabel* label : m_Pool->ActiveList()) label->ForceFollowUp();
}

void UIFollowUpLabelManager::SetLabelsShown(bool shown) {
  if (engine::RectTransform* parent = m_target.Get()) parent->Owner().SetActive(shown);
}
