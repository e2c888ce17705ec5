#pragma once
// The lose screen: background colour sequence, staged title and the lose phrase.
#include "ui/UIGraphicColorChanger.h"
#include "ui/UIResultScreen.h"

class UILose : public UIResultScreen {
 public:
  // Authored.
  engine::Ref<UIGraphicColorChanger> m_Bg;

 protected:
  void DoShow() override;
};
