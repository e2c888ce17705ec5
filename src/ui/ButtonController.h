#pragma once
// Turns the pointer events of one element into pressed / left / clicked callbacks, with only
// one button of the scene held at a time (the ButtonManager's active button). Presses are
// counted per button, so two fingers on one button fire once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

class ButtonManager;

class ButtonController : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerClickHandler {
 public:
  // Authored.
  bool m_EnableInterface = true;

  engine::Event<> OnPointerDownAction;
  engine::Event<> OnPointerExitAction;
  engine::Event<> OnPointerClickAction;

  bool EnableButton() const { return m_EnableButton; }
  void SetEnableButton(bool enable) { m_EnableButton = enable; }
  bool IsButtonEnable() const { return m_EnableButton && m_EnableInterface; }
  int TouchCount() const { return m_TouchCount; }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;
  void OnPointerClick(const engine::PointerEventData& data) override;

  void Awake() override;
  // Drops one press, as if the pointer had left.
  void OnDisable() override;

 private:
  void EndPress(engine::Event<>& callback);

  bool m_EnableButton = true;
  int m_TouchCount = 0;
  engine::Ref<ButtonManager> m_ButtonManager;
};
