#include "input/TouchController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEventSystem.h"

namespace Common::TouchManagment {
namespace {
// Hold time is summed from float frame times: 18 frames at 60 fps add up to 0.30000004 s. A hold
// of exactly the flick limit must still flick, so the limit gets this much slack.
constexpr float kFlickTimeSlack = 1e-4f;

const TouchParam& DefaultParam() {
  static const TouchParam param;
  return param;
}
}  // namespace

const TouchParam& TouchController::GetTouchParam() const {
  return m_TouchParam ? *m_TouchParam : DefaultParam();
}

engine::InputService* TouchController::Input() {
  return engine::InputService::Find();
}

bool TouchController::IsTouchDown() const {
  const engine::InputService* in = Input();
  if (!in) return false;
  if (in->IsDesktop()) return in->GetMouseButtonDown();
  return in->TouchCount() > 0 && in->GetTouch(0).phase == engine::TouchPhase::Began;
}

bool TouchController::IsTouching() const {
  const engine::InputService* in = Input();
  if (!in) return false;
  if (in->IsDesktop()) return in->GetMouseButton();
  if (in->TouchCount() == 0) return false;
  const engine::TouchPhase phase = in->GetTouch(0).phase;
  return phase == engine::TouchPhase::Moved || phase == engine::TouchPhase::Stationary;
}

bool TouchController::IsTouchUp() const {
  const engine::InputService* in = Input();
  if (!in) return false;
  if (in->IsDesktop()) return in->GetMouseButtonUp();
  if (in->TouchCount() == 0) return false;
  const engine::TouchPhase phase = in->GetTouch(0).phase;
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

bool TouchController::IsTouch() const {
  const engine::InputService* in = Input();
  return in && in->TouchCount() > 0;
}

bool TouchController::TryGetPointerPosition(engine::Vec2& out) const {
  const engine::InputService* in = Input();
  if (!in) return false;
  if (in->IsDesktop()) {
    out = in->MousePosition();
    return true;
  }
  if (in->TouchCount() == 0) return false;
  out = in->GetTouch(0).position;
  return true;
}

void TouchController::UpdateTouchStartPosition() {
  TryGetPointerPosition(m_TouchStartPosition);
}

void TouchController::Update() {
  if (m_IsResetParam) ResetParam();
  if (IsTouchDown()) {
    TouchStart();
    return;
  }
  // Holds and releases count only for a touch seen going down. Otherwise a second finger left on
  // the screen after the first one lifted (it moves up to the list's first entry), or a finger
  // already down when the controller started, would steer from a stale start position.
  if (m_CurrTouchType == TouchType::None) return;
  if (IsTouching())
    Touching();
  else if (IsTouchUp())
    TouchUp();
}

void TouchController::ResetParam() {
  m_TouchTime = 0;
  m_TouchType = TouchType::None;
  m_CurrTouchType = TouchType::None;
  m_SwipeDir = m_SwipeRange = m_FlickRange = engine::Vec2{0, 0};
  m_FlickAngle = 0;
  m_IsResetParam = false;
  m_TouchOnUi = false;
}

bool TouchController::BeginsOnUi(const engine::Vec2& at) const {
  engine::UiEventSystem* ui = engine::UiEventSystem::Of(GetWorld());
  const engine::Graphic* hit = ui ? ui->Raycast(at) : nullptr;
  if (!hit) return false;
  engine::SceneObject* object = &hit->Owner();
  if (const engine::SceneObject* surface = m_SteeringSurface.Get()) {
    for (const engine::Transform* t = &object->GetTransform(); t; t = t->Parent())
      if (&t->Object() == surface) return false;
  }
  // A bare panel (a backing, a fade cover) is not a control: only what takes presses owns them.
  using System = engine::UiEventSystem;
  return System::FindHandler<engine::IPointerClickHandler>(object) ||
         System::FindHandler<engine::IPointerDownHandler>(object) ||
         System::FindHandler<engine::IDragHandler>(object);
}

void TouchController::TouchStart() {
  ResetParam();
  engine::Vec2 p = m_TouchSwipePosition;
  TryGetPointerPosition(p);
  m_TouchStartPosition = m_TouchSwipePosition = m_TouchEndPosition = p;
  m_CurrTouchType = TouchType::Tap;
  m_TouchOnUi = BeginsOnUi(p);
}

void TouchController::Touching() {
  m_TouchTime += GetWorld().GetTime().DeltaTime();
  engine::Vec2 p = m_TouchSwipePosition;
  TryGetPointerPosition(p);
  m_TouchSwipePosition = p;
  m_SwipeRange = glm::abs(p - m_TouchStartPosition);
  const engine::Vec2 minRange = GetTouchParam().SwipeMinRange();
  m_CurrTouchType = m_SwipeRange.x < minRange.x && m_SwipeRange.y < minRange.y ? TouchType::Tap
                                                                               : TouchType::Swipe;
  m_SwipeDir = m_TouchOnUi ? engine::Vec2{0, 0} : p - m_TouchStartPosition;
}

void TouchController::TouchUp() {
  m_IsResetParam = true;
  m_TouchType = m_CurrTouchType;
  TryGetPointerPosition(m_TouchEndPosition);
  const TouchParam& param = GetTouchParam();
  if (param.FlickMaxTime() < m_TouchTime - kFlickTimeSlack) return;

  const engine::Vec2 d = m_TouchEndPosition - m_TouchStartPosition;
  m_FlickRange = glm::abs(d);
  const engine::Vec2 minRange = param.FlickMinRange();
  if (m_FlickRange.x < minRange.x && m_FlickRange.y < minRange.y) {
    m_FlickRange = engine::Vec2{0, 0};
    return;
  }
  m_TouchType = TouchType::Flick;
  m_FlickAngle = std::atan2(d.x, d.y) * 57.29578f;
  if (m_FlickAngle < 0) m_FlickAngle += 360;
}

}  // namespace Common::TouchManagment
