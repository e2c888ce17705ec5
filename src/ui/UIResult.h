#pragma once
// Holds the two result screens and answers for whichever is shown.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UILose.h"
#include "ui/UIWin.h"

class UIResult : public engine::Behaviour {
 public:
  enum class ResultType : int32_t { Win = 0, Lose = 1 };

  // Authored.
  engine::Ref<UIWin> m_UiWin;
  engine::Ref<UILose> m_UiLose;

  void Show(ResultType resultType);
  void Hide();
  bool IsClicked() const;
  bool IsWaiting() const;
};
