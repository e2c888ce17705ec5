/*
 * Binds a caption and a callback to a button; Init may run again because it drops the previous
 * click listener first, and OnDestroy removes the listener since it captures this.
 */
#include "debug/DebugButton.h"

void DebugButton::Init(std::string_view title, std::function<void()> onClick) {
  if (engine::RichTextLabel* text = m_Text.Get()) text->SetText(title);
  m_OnClick = std::move(onClick);
  engine::Button* button = m_Button.Get();
  if (!button) return;
  if (m_ClickHandle) button->onClick.Remove(m_ClickHandle);
  m_ClickHandle = button->onClick.Add([this] {
    if (m_OnClick) m_OnClick();
  });
}

void DebugButton::OnDestroy() {
  if (engine::Button* button = m_Button.Get(); button && m_ClickHandle)
    button->onClick.Remove(m_ClickHandle);
  m_ClickHandle = 0;
}
