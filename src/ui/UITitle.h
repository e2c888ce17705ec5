#pragma once
// The title screen: waits for a tap on its start button, then fades out. A press that begins
// before the screen first shows (during the opening fade) counts as that tap as soon as it shows,
// as does a finger already down: the player need not wait for the fade to tap.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "ui/UICanvasBase.h"

class UITitle : public UICanvasBase {
 public:
  // Authored.
  engine::Ref<engine::Button> m_Button;
  // A press on the button that turns into a drag this long (pixels) starts at once, so that the
  // first steer is not lost waiting for the finger to lift. 0 or less: taps only.
  float m_DragStartDistance = 0.0f;

  bool IsClicked() const { return isClicked_; }
  void OnClick();
  // A press now would start the race: before the screen first shows (it is remembered), or on
  // its button while that takes taps.
  bool TakesPresses() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void DoShow() override;

 private:
  bool isClicked_ = false;
  bool shown_ = false;
  bool pressedEarly_ = false;
  engine::EventHandle clickHandle_ = 0;
};
