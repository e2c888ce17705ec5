/*
 * Keeps a toggle, its image colour and a bound flag in step; a difference from the getter is sent
 * through the toggle's change event, which runs OnValueChanged.
 */
#include "debug/DebugToggle.h"

void DebugToggle::Init(std::string_view title, std::function<bool()> getter,
                       std::function<void(bool)> setter) {
  if (engine::RichTextLabel* text = m_Text.Get()) text->SetText(title);
  m_Getter = std::move(getter);
  m_Setter = std::move(setter);
  if (engine::Toggle* toggle = m_Toggle.Get()) {
    // A second Init would otherwise leave two listeners and call the setter twice per flip.
    if (m_ChangeHandle) toggle->onValueChanged.Remove(m_ChangeHandle);
    m_ChangeHandle = toggle->onValueChanged.Add([this](bool on) { OnValueChanged(on); });
  }
  // Forced so that the image gets its colour even when toggle and getter already agree.
  UpdateValue(true);
}

void DebugToggle::UpdateValue(bool isForceUpdate) {
  engine::Toggle* toggle = m_Toggle.Get();
  const bool state = toggle && toggle->IsOn();
  const bool b = m_Getter ? m_Getter() : state;
  if (toggle && state != b) {
    toggle->SetIsOn(b);  // reports the change
  } else if (isForceUpdate) {
    OnValueChanged(b);
  }
}

void DebugToggle::OnValueChanged(bool value) {
  if (engine::Image* image = m_Image.Get()) image->SetColor(value ? m_OnColor : m_OffColor);
  if (m_Setter) m_Setter(value);
}

void DebugToggle::OnDestroy() {
  if (engine::Toggle* toggle = m_Toggle.Get(); toggle && m_ChangeHandle)
    toggle->onValueChanged.Remove(m_ChangeHandle);
  m_ChangeHandle = 0;
}
