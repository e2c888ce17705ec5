/*
 * Starts up to three animations together and polls them each update, raising EndEvent once none is
 * still running. One that is not set counts as finished, so with none at all the event comes at
 * the first update after Show.
 */
#include "ui/UIResultTitle.h"

void UIResultTitle::Init() {
  _isShow = false;
  _isEnd = false;
}

void UIResultTitle::Show() {
  if (auto* motion = _repetitiveAffectedObjectTransform.Get()) {
    motion->ResetToDefault();
    motion->SetActive(true);
  }
  if (auto* colour = _uiGraphicColorChanger.Get()) {
    colour->ChangeStop();
    colour->DefaultColorReset();
    colour->ChangeStart();
  }
  if (auto* pop = _popAnim.Get()) pop->Play(static_cast<int>(pop->_defaultClipIndex));
  // _isEnd is left as it is: a second report needs Init before Show.
  _isShow = true;
}

void UIResultTitle::Update() {
  if (_isEnd || !_isShow) return;
  if (auto* motion = _repetitiveAffectedObjectTransform.Get(); motion && motion->IsActive()) return;
  if (auto* colour = _uiGraphicColorChanger.Get(); colour && colour->IsChanging()) return;
  if (auto* pop = _popAnim.Get(); pop && !pop->IsFinished()) return;
  EndEvent.Raise();
  _isEnd = true;
}
