#pragma once
// Fits its rectangle to the screen's safe area, and refits when the device turns. While the
// orientation is unknown it refits every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class PaddingSafeArea : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override { CheckSafeArea(); }
  void Update() override { CheckSafeArea(); }

 private:
  void CheckSafeArea();

  engine::Ref<engine::RectTransform> m_Rect;
  int m_PrevOrientation = 0;
};
