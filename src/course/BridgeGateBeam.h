#pragma once
// Thins a bridge gate's crossbar (and fades its see-through panel) while the player's top is under
// it or just past it, where the bar would stand between the camera behind the top and the top
// itself; back to full size once the top has moved on. Only the look changes: the bar has no
// collider.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

class Stage;
namespace engine {
class Renderer;
}

class BridgeGateBeam : public engine::Behaviour {
 public:
  // Authored.
  engine::Transform* m_Beam = nullptr;
  // Optional: the gate's panel, faded by the same factor.
  engine::Renderer* m_Panel = nullptr;
  // Half the opening's width, and how far before (negative) and past the gate the top counts
  // as under it, along +z.
  float m_HalfWidth = 2.0f;
  float m_ReachBefore = -1.5f;
  float m_ReachPast = 5.0f;
  // The bar's height scale while the top is under it, and how fast it changes (1/s).
  float m_ThinScale = 0.2f;
  float m_Speed = 10.0f;

  // Whether a top at `top` is under a gate at `gate` (world positions).
  bool IsUnder(const engine::Vec3& gate, const engine::Vec3& top) const;
  float CurrentScale() const { return m_Scale; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<Stage> m_Stage;
  float m_Scale = 1.0f;
  float m_PanelAlpha = -1.0f;  // the panel's own alpha, read at the first change
};
