#pragma once
// Remembers the one button in the scene that holds the press; other buttons wait until it lets
// go.
#include "engine/core/Object.h"
#include "framework/SingletonComponent.h"

class ButtonController;

class ButtonManager : public SingletonComponent<ButtonManager> {
 public:
  ButtonController* ActiveButton() const { return m_ActiveButton.Get(); }
  void SetActiveButton(ButtonController* button) { m_ActiveButton.Reset(button); }

 private:
  engine::Ref<ButtonController> m_ActiveButton;
};
