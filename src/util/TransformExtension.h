#pragma once
// Small edits of a transform, one or two components at a time: the components not named keep
// their current values (world ones for the world rows, local ones for the local rows).
#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace TransformExtension {

void SetSceneObjectActive(engine::Transform& self, bool active);
bool IsSceneObjectActive(const engine::Transform& self);
// World position to the origin, local scale to one, local rotation to none.
void Clear(engine::Transform& self);

void SetPosition(engine::Transform& self, float x, float y, float z);
void SetPositionXY(engine::Transform& self, float x, float y);
void SetPositionX(engine::Transform& self, float x);
void SetPositionY(engine::Transform& self, float y);
void SetPositionZ(engine::Transform& self, float z);
void AddPosition(engine::Transform& self, float x, float y, float z);
void AddPositionX(engine::Transform& self, float v);
void AddPositionY(engine::Transform& self, float v);
void AddPositionZ(engine::Transform& self, float v);

void SetLocalPosition(engine::Transform& self, float x, float y, float z);
void SetLocalPositionXY(engine::Transform& self, float x, float y);
void SetLocalPositionXZ(engine::Transform& self, float x, float z);
void SetLocalPositionX(engine::Transform& self, float v);
void SetLocalPositionY(engine::Transform& self, float v);
void SetLocalPositionZ(engine::Transform& self, float v);
void AddLocalPosition(engine::Transform& self, float x, float y, float z);
void AddLocalPositionX(engine::Transform& self, float v);
void AddLocalPositionY(engine::Transform& self, float v);
void AddLocalPositionZ(engine::Transform& self, float v);

void SetLocalScale(engine::Transform& self, float x, float y, float z);
void SetLocalScaleX(engine::Transform& self, float v);
void SetLocalScaleY(engine::Transform& self, float v);
void SetLocalScaleZ(engine::Transform& self, float v);
void SetLocalScaleXY(engine::Transform& self, float x, float y);
void SetLocalScaleXZ(engine::Transform& self, float x, float z);
void AddLocalScale(engine::Transform& self, float x, float y, float z);
void AddLocalScaleX(engine::Transform& self, float v);
void AddLocalScaleY(engine::Transform& self, float v);
void AddLocalScaleZ(engine::Transform& self, float v);

void SetEulerAngles(engine::Transform& self, float x, float y, float z);
void SetEulerAnglesX(engine::Transform& self, float v);
void SetEulerAnglesY(engine::Transform& self, float v);
void SetEulerAnglesZ(engine::Transform& self, float v);
void AddEulerAngles(engine::Transform& self, float x, float y, float z);
void AddEulerAnglesX(engine::Transform& self, float v);
void AddEulerAnglesY(engine::Transform& self, float v);
void AddEulerAnglesZ(engine::Transform& self, float v);
void SetLocalEulerAngles(engine::Transform& self, float x, float y, float z);
void SetLocalEulerAnglesX(engine::Transform& self, float v);
void SetLocalEulerAnglesY(engine::Transform& self, float v);
void SetLocalEulerAnglesZ(engine::Transform& self, float v);
void AddLocalEulerAngles(engine::Transform& self, float x, float y, float z);
void AddLocalEulerAnglesX(engine::Transform& self, float v);
void AddLocalEulerAnglesY(engine::Transform& self, float v);
void AddLocalEulerAnglesZ(engine::Transform& self, float v);

void SetAnchoredPosition(engine::RectTransform& self, float x, float y);
void SetAnchoredPositionX(engine::RectTransform& self, float v);
void SetAnchoredPositionY(engine::RectTransform& self, float v);
void AddAnchoredPosition(engine::RectTransform& self, float x, float y);
void AddAnchoredPositionX(engine::RectTransform& self, float v);
void AddAnchoredPositionY(engine::RectTransform& self, float v);

// Sets the sprite of the object's image and sizes the image to it; nothing without an image.
void SetSpriteAuto(engine::Transform& self, engine::SpritePtr sprite);
// The x and y of the mean of the rectangle's four world corners.
engine::Vec2 GetScreenPoint(const engine::RectTransform& self);

// How far a rectangle and what it shows reach from its pivot, each side as a positive number
// when it lies on that side.
struct RectExtents {
  float xMin = 0;  // to the left
  float xMax = 0;  // to the right
  float yMin = 0;  // downwards
  float yMax = 0;  // upwards
};
// The rectangle and all its shown descendants; with checkIgnoreLayout, children whose layout
// element ignores layout (and their subtrees) are left out.
RectExtents GetFullRect(const engine::RectTransform& self, bool checkIgnoreLayout);
// The shown direct children and their descendants, without the rectangle itself.
RectExtents GetChildFullRect(const engine::RectTransform& self, bool checkIgnoreLayout);

}  // namespace TransformExtension
