#pragma once
// Marks an object (a top) as casting a soft blob shadow onto the ground below it. The blob sits
// under the bottom of the object's meshes and is as wide as they are, unless a radius is given.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <typename T>
class RenderList;

class ShadowCaster : public Behaviour {
 public:
  // World units; 0 = from the meshes' width.
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r < 0 ? 0 : r; }
  // 0..1, how dark the centre of the blob is.
  float Strength() const { return strength_; }
  void SetStrength(float s) { strength_ = s < 0 ? 0 : (s > 1 ? 1 : s); }

  void OnEnable() override;
  void OnDisable() override;
  ~ShadowCaster() override;

 private:
  friend class RenderList<ShadowCaster>;
  int renderListIndex_ = -1;  // place in the world's list, -1 while out
  float radius_ = 0;
  float strength_ = 0.55f;
};

}  // namespace engine
