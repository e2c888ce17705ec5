/*
 * Samples the pointer into fields, so GetDelta can turn the difference between two successive
 * updates into inches.
 */
#include "input/GameInput.h"

#include "engine/input/InputService.h"

engine::InputService* GameInput::Input() const {
  return input_ ? input_ : engine::InputService::Find();
}

void GameInput::InputUpdate() {
  const engine::InputService* in = Input();
  const engine::Vec2 p = in ? in->MousePosition() : engine::Vec2{0, 0};
  const engine::Vec3 pointer{p.x, p.y, 0};
  if (!m_isActive) {
    // Both positions follow the pointer while inactive, so the first active update has no stale
    // position to compare with.
    m_tapPos = m_beforeTapPos = pointer;
    m_isTap = false;
    return;
  }
  m_isTap = in && in->GetMouseButton();
  m_isTapDown = in && in->GetMouseButtonDown();
  m_isTapUp = in && in->GetMouseButtonUp();
  m_beforeTapPos = m_tapPos;
  if (m_isTap) m_tapPos = pointer;
  if (m_isTapDown) m_tapDownPos = pointer;
  if (m_isTapUp) m_tapPos = m_tapDownPos = engine::Vec3{0, 0, 0};
}

engine::Vec2 GameInput::GetDelta() const {
  // A release zeroes m_tapPos, so on the next press the difference would span the whole distance
  // from the origin.
  if (!m_isTap || m_isTapDown) return {0, 0};
  const engine::InputService* in = Input();
  const float dpi = in ? in->Dpi() : 0;
  // An unknown density would divide by zero; no movement is the safe reading.
  if (!(dpi > 0)) return {0, 0};
  return {(m_tapPos.x - m_beforeTapPos.x) / dpi, (m_tapPos.y - m_beforeTapPos.y) / dpi};
}
