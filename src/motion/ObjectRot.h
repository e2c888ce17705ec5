#pragma once
// Spins the object about an axis through a pivot's world position.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ObjectRot : public engine::Behaviour {
 public:
  // Authored.
  float m_RotSpeed = 0;  // degrees per second
  // Pivot object; without one the object spins about its own position.
  engine::Ref<engine::SceneObject> m_Center;

  void StartRot(const engine::Vec3& direction) {
    m_Direction = direction;
    isRot_ = true;
  }
  void StartRandomRot();
  // Stops and goes back to the rest pose.
  void ResetRot();
  // The current local position and rotation become the rest pose.
  void SetCurrentRotDefault();

  bool IsRot() const { return isRot_; }
  const engine::Vec3& Direction() const { return m_Direction; }

 protected:
  void Awake() override { SetCurrentRotDefault(); }
  void Update() override;

 private:
  engine::Vec3 m_DefaultPos{0};
  engine::Vec3 m_DefaultRot{0};
  engine::Vec3 m_Direction{0};
  bool isRot_ = false;
};
