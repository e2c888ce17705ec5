#pragma once
// Follows the first touch (the left mouse button on a desktop) frame by frame: the drag vector
// the player's top steers by, and a tap / swipe / flick classification of each finished touch.
// All positions are screen pixels from the bottom-left corner.
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/SingletonComponent.h"
#include "input/TouchParam.h"

namespace engine {
class InputService;
class SceneObject;
}  // namespace engine

namespace Common::TouchManagment {

class TouchController : public SingletonComponent<TouchController> {
 public:
  enum class TouchType { None = 0, Tap = 1, Flick = 2, Swipe = 3 };

  // Authored thresholds; without them the controller uses TouchParam's defaults.
  void SetTouchParam(std::shared_ptr<const TouchParam> param) { m_TouchParam = std::move(param); }
  const TouchParam& GetTouchParam() const;

  bool IsTouchDown() const;  // a touch began this frame
  bool IsTouching() const;   // the touch is held (moved or stationary this frame)
  bool IsTouchUp() const;    // the touch ended or was cancelled this frame
  bool IsTouch() const;      // the touch list is not empty (the desktop mouse does not count)

  float GetTouchTime() const { return m_TouchTime; }
  // Degrees in [0, 360): 0 up the screen, 90 right, 180 down, 270 left.
  float GetFlickAngle() const { return m_FlickAngle; }
  engine::Vec2 GetFlickRange() const { return m_FlickRange; }
  // The steering vector: latest minus start position while held, in pixels, not normalised.
  engine::Vec2 GetSwipeDirection() const { return m_SwipeDir; }
  // Latest minus start position of the touch held, whoever owns it (the UI reads drags too).
  engine::Vec2 GetDragVector() const { return m_TouchSwipePosition - m_TouchStartPosition; }
  engine::Vec2 GetSwipeRange() const { return m_SwipeRange; }
  // Classification of the touch released this frame, and of the touch in progress.
  TouchType GetTouchType() const { return m_TouchType; }
  TouchType GetCurrTouchType() const { return m_CurrTouchType; }
  engine::Vec2 GetTouchStartPosition() const { return m_TouchStartPosition; }
  engine::Vec2 GetTouchSwipePosition() const { return m_TouchSwipePosition; }
  engine::Vec2 GetTouchEndPosition() const { return m_TouchEndPosition; }

  // A touch that begins on a button or another control of the UI belongs to it for its whole
  // life: it never steers. Touches that begin on `surface` (the title's tap-anywhere start
  // button) still do, so the press that starts the race can steer at once.
  void SetSteeringSurface(engine::SceneObject* surface) { m_SteeringSurface.Reset(surface); }
  bool IsTouchOnUi() const { return m_TouchOnUi; }

  // Measures the swipe from the pointer's current position from now on. Does nothing on a
  // device while no finger is down: there is no position to take.
  void UpdateTouchStartPosition();

 protected:
  void Update() override;

 private:
  void ResetParam();
  void TouchStart();
  void Touching();
  void TouchUp();
  // False when there is no pointer to read (no input, or no finger on a device).
  bool TryGetPointerPosition(engine::Vec2& out) const;
  static engine::InputService* Input();
  bool BeginsOnUi(const engine::Vec2& at) const;

  std::shared_ptr<const TouchParam> m_TouchParam;
  float m_TouchTime = 0;
  engine::Vec2 m_TouchStartPosition{0, 0};
  engine::Vec2 m_TouchSwipePosition{0, 0};
  engine::Vec2 m_TouchEndPosition{0, 0};
  TouchType m_TouchType = TouchType::None;
  TouchType m_CurrTouchType = TouchType::None;
  engine::Vec2 m_SwipeRange{0, 0};
  engine::Vec2 m_SwipeDir{0, 0};
  engine::Vec2 m_FlickRange{0, 0};
  float m_FlickAngle = 0;
  bool m_IsResetParam = false;
  bool m_TouchOnUi = false;
  engine::Ref<engine::SceneObject> m_SteeringSurface;
};

}  // namespace Common::TouchManagment
