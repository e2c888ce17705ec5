#pragma once
// The win screen: staged title, celebration emitters and the win jingle.
#include <vector>

#include "feedback/ParticlePlayer.h"
#include "ui/UIResultScreen.h"

class UIWin : public UIResultScreen {
 public:
  // Authored.
  std::vector<engine::Ref<ParticlePlayer>> m_ParticlePlayerList;

  void OnClick() override;

 protected:
  void DoShow() override;
};
