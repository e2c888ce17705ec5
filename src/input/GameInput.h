#pragma once
// Polls the primary pointer button and position once per frame for whoever owns it.
// Starts inactive: until SetIsActive(true) it only tracks the position.
#include "engine/core/MathTypes.h"

namespace engine {
class InputService;
}

class GameInput {
 public:
  // Reads the running world's input service, or `input` when given.
  explicit GameInput(engine::InputService* input = nullptr) : input_(input) {}

  void InputUpdate();
  // Pointer movement since the previous update, in inches; (0, 0) unless the button is held
  // and did not go down this frame, and (0, 0) when the screen's dots per inch are unknown.
  engine::Vec2 GetDelta() const;

  bool IsTap() const { return m_isTap; }
  bool IsTapDown() const { return m_isTapDown; }
  bool IsTapUp() const { return m_isTapUp; }
  engine::Vec3 TapPos() const { return m_tapPos; }
  engine::Vec3 BeforeTapPos() const { return m_beforeTapPos; }
  engine::Vec3 TapDownPos() const { return m_tapDownPos; }
  bool IsActive() const { return m_isActive; }
  void SetIsActive(bool active) { m_isActive = active; }

 private:
  engine::InputService* Input() const;

  engine::InputService* input_;
  bool m_isTap = false;
  bool m_isTapDown = false;
  bool m_isTapUp = false;
  engine::Vec3 m_tapPos{0, 0, 0};
  engine::Vec3 m_beforeTapPos{0, 0, 0};
  engine::Vec3 m_tapDownPos{0, 0, 0};
  bool m_isActive = false;
};
