/*
 * Forwards show and hide to the win and lose screens and merges their answers. A screen that is
 * not set is skipped and counts as neither clicked nor waiting. Hide goes to both, as the one
 * shown is not recorded.
 */
#include "ui/UIResult.h"

void UIResult::Show(ResultType resultType) {
  switch (resultType) {
    case ResultType::Lose:
      if (auto* lose = m_UiLose.Get()) lose->Show();
      break;
    case ResultType::Win:
      if (auto* win = m_UiWin.Get()) win->Show();
      break;
  }
}

void UIResult::Hide() {
  if (auto* win = m_UiWin.Get()) win->Hide();
  if (auto* lose = m_UiLose.Get()) lose->Hide();
}

bool UIResult::IsClicked() const {
  return (m_UiWin && m_UiWin->IsClicked()) || (m_UiLose && m_UiLose->IsClicked());
}

bool UIResult::IsWaiting() const {
  return (m_UiWin && m_UiWin->IsWaiting()) || (m_UiLose && m_UiLose->IsWaiting());
}
