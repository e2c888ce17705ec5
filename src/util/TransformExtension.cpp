/*
 * Changes single components of a transform's position, scale and angles, and measures how far a
 * tree of UI rectangles reaches. The component setters read the current vector, replace the chosen
 * axes through With and write the whole vector back; the add functions write the sum of the
 * current vector and an offset. The two extent functions share the recursive Measure, which
 * carries position and scale down the children and widens one RectExtents as it goes. Skipped
 * decides which children take part.
 */
#include "util/TransformExtension.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace TransformExtension {

using engine::Transform;
using engine::Vec3;

namespace {

// Replaces the components of `v` whose mask entry is set.
Vec3 With(Vec3 v, const Vec3& value, bool x, bool y, bool z) {
  // v is the caller's copy of the current vector, so unselected axes keep their values. The zeros
  // that the setters pass for those axes are never read.
  if (x) v.x = value.x;
  if (y) v.y = value.y;
  if (z) v.z = value.z;
  return v;
}

}  // namespace

void SetSceneObjectActive(Transform& self, bool active) {
  self.Object().SetActive(active);
}
bool IsSceneObjectActive(const Transform& self) {
  return self.Object().ActiveSelf();
}

// The position is set in world space, while scale and angles are local. Under a parent away from
// the origin the object therefore lands on the world origin, not on its parent.
void Clear(Transform& self) {
  self.SetPosition(Vec3(0));
  self.SetLocalScale(Vec3(1));
  self.SetLocalEulerAngles(Vec3(0));
}

void SetPosition(Transform& self, float x, float y, float z) {
  self.SetPosition({x, y, z});
}
// From (1, 2, 3), the values 5 and 6 give (5, 6, 3).
void SetPositionXY(Transform& self, float x, float y) {
  self.SetPosition(With(self.Position(), {x, y, 0}, true, true, false));
}
void SetPositionX(Transform& self, float x) {
  self.SetPosition(With(self.Position(), {x, 0, 0}, true, false, false));
}
void SetPositionY(Transform& self, float y) {
  self.SetPosition(With(self.Position(), {0, y, 0}, false, true, false));
}
void SetPositionZ(Transform& self, float z) {
  self.SetPosition(With(self.Position(), {0, 0, z}, false, false, true));
}
// The offset is along the world axes; AddLocalPosition is the counterpart in the parent's space.
// The single-axis forms come through here with zeros for the other axes.
void AddPosition(Transform& self, float x, float y, float z) {
  self.SetPosition(self.Position() + Vec3(x, y, z));
}
void AddPositionX(Transform& self, float v) {
  AddPosition(self, v, 0, 0);
}
void AddPositionY(Transform& self, float v) {
  AddPosition(self, 0, v, 0);
}
void AddPositionZ(Transform& self, float v) {
  AddPosition(self, 0, 0, v);
}

void SetLocalPosition(Transform& self, float x, float y, float z) {
  self.SetLocalPosition({x, y, z});
}
void SetLocalPositionXY(Transform& self, float x, float y) {
  self.SetLocalPosition(With(self.LocalPosition(), {x, y, 0}, true, true, false));
}
// Leaves the local height y as it is.
void SetLocalPositionXZ(Transform& self, float x, float z) {
  self.SetLocalPosition(With(self.LocalPosition(), {x, 0, z}, true, false, true));
}
void SetLocalPositionX(Transform& self, float v) {
  self.SetLocalPosition(With(self.LocalPosition(), {v, 0, 0}, true, false, false));
}
void SetLocalPositionY(Transform& self, float v) {
  self.SetLocalPosition(With(self.LocalPosition(), {0, v, 0}, false, true, false));
}
void SetLocalPositionZ(Transform& self, float v) {
  self.SetLocalPosition(With(self.LocalPosition(), {0, 0, v}, false, false, true));
}
// Reads and writes LocalPosition, so the same offset can cover a different world distance under a
// scaled parent.
void AddLocalPosition(Transform& self, float x, float y, float z) {
  self.SetLocalPosition(self.LocalPosition() + Vec3(x, y, z));
}
void AddLocalPositionX(Transform& self, float v) {
  AddLocalPosition(self, v, 0, 0);
}
void AddLocalPositionY(Transform& self, float v) {
  AddLocalPosition(self, 0, v, 0);
}
void AddLocalPositionZ(Transform& self, float v) {
  AddLocalPosition(self, 0, 0, v);
}

void SetLocalScale(Transform& self, float x, float y, float z) {
  self.SetLocalScale({x, y, z});
}
// Changing one axis alone makes the scale uneven unless the others already match.
void SetLocalScaleX(Transform& self, float v) {
  self.SetLocalScale(With(self.LocalScale(), {v, 0, 0}, true, false, false));
}
void SetLocalScaleY(Transform& self, float v) {
  self.SetLocalScale(With(self.LocalScale(), {0, v, 0}, false, true, false));
}
void SetLocalScaleZ(Transform& self, float v) {
  self.SetLocalScale(With(self.LocalScale(), {0, 0, v}, false, false, true));
}
void SetLocalScaleXY(Transform& self, float x, float y) {
  self.SetLocalScale(With(self.LocalScale(), {x, y, 0}, true, true, false));
}
void SetLocalScaleXZ(Transform& self, float x, float z) {
  self.SetLocalScale(With(self.LocalScale(), {x, 0, z}, true, false, true));
}
// The amounts are added, not multiplied: 0.5 takes a scale of 1 to 1.5 and a scale of 2 to 2.5. A
// negative amount can bring it to zero or below, as nothing is clamped here.
void AddLocalScale(Transform& self, float x, float y, float z) {
  self.SetLocalScale(self.LocalScale() + Vec3(x, y, z));
}
void AddLocalScaleX(Transform& self, float v) {
  AddLocalScale(self, v, 0, 0);
}
void AddLocalScaleY(Transform& self, float v) {
  AddLocalScale(self, 0, v, 0);
}
void AddLocalScaleZ(Transform& self, float v) {
  AddLocalScale(self, 0, 0, v);
}

void SetEulerAngles(Transform& self, float x, float y, float z) {
  self.SetEulerAngles({x, y, z});
}
// The other two angles are written back as EulerAngles() reports them at this moment.
void SetEulerAnglesX(Transform& self, float v) {
  self.SetEulerAngles(With(self.EulerAngles(), {v, 0, 0}, true, false, false));
}
void SetEulerAnglesY(Transform& self, float v) {
  self.SetEulerAngles(With(self.EulerAngles(), {0, v, 0}, false, true, false));
}
void SetEulerAnglesZ(Transform& self, float v) {
  self.SetEulerAngles(With(self.EulerAngles(), {0, 0, v}, false, false, true));
}
// Adds angle by angle and sets the sum. This is not the same as turning the object by a second
// rotation, which would depend on the order of the axes. No wrapping is done here: 350 plus 20 is
// passed on as 370.
void AddEulerAngles(Transform& self, float x, float y, float z) {
  self.SetEulerAngles(self.EulerAngles() + Vec3(x, y, z));
}
void AddEulerAnglesX(Transform& self, float v) {
  AddEulerAngles(self, v, 0, 0);
}
void AddEulerAnglesY(Transform& self, float v) {
  AddEulerAngles(self, 0, v, 0);
}
void AddEulerAnglesZ(Transform& self, float v) {
  AddEulerAngles(self, 0, 0, v);
}

void SetLocalEulerAngles(Transform& self, float x, float y, float z) {
  self.SetLocalEulerAngles({x, y, z});
}
void SetLocalEulerAnglesX(Transform& self, float v) {
  self.SetLocalEulerAngles(With(self.LocalEulerAngles(), {v, 0, 0}, true, false, false));
}
void SetLocalEulerAnglesY(Transform& self, float v) {
  self.SetLocalEulerAngles(With(self.LocalEulerAngles(), {0, v, 0}, false, true, false));
}
void SetLocalEulerAnglesZ(Transform& self, float v) {
  self.SetLocalEulerAngles(With(self.LocalEulerAngles(), {0, 0, v}, false, false, true));
}
// The same sum by angle as AddEulerAngles, on the angles relative to the parent.
void AddLocalEulerAngles(Transform& self, float x, float y, float z) {
  self.SetLocalEulerAngles(self.LocalEulerAngles() + Vec3(x, y, z));
}
void AddLocalEulerAnglesX(Transform& self, float v) {
  AddLocalEulerAngles(self, v, 0, 0);
}
void AddLocalEulerAnglesY(Transform& self, float v) {
  AddLocalEulerAngles(self, 0, v, 0);
}
void AddLocalEulerAnglesZ(Transform& self, float v) {
  AddLocalEulerAngles(self, 0, 0, v);
}

void SetAnchoredPosition(engine::RectTransform& self, float x, float y) {
  self.SetAnchoredPosition({x, y});
}
// y is read back and written unchanged, so only the horizontal offset moves.
void SetAnchoredPositionX(engine::RectTransform& self, float v) {
  self.SetAnchoredPosition({v, self.AnchoredPosition().y});
}
void SetAnchoredPositionY(engine::RectTransform& self, float v) {
  self.SetAnchoredPosition({self.AnchoredPosition().x, v});
}
void AddAnchoredPosition(engine::RectTransform& self, float x, float y) {
  self.SetAnchoredPosition(self.AnchoredPosition() + engine::Vec2(x, y));
}
void AddAnchoredPositionX(engine::RectTransform& self, float v) {
  AddAnchoredPosition(self, v, 0);
}
void AddAnchoredPositionY(engine::RectTransform& self, float v) {
  AddAnchoredPosition(self, 0, v);
}

void SetSpriteAuto(Transform& self, engine::SpritePtr sprite) {
  engine::Image* image = self.Object().GetComponent<engine::Image>();
  // An object without an Image is left alone, without a message.
  if (!image) return;
  image->SetSprite(std::move(sprite));
  // Has to follow SetSprite: it is given no sprite, so it can only size the image by the one
  // already set.
  image->SetNativeSize();
}

engine::Vec2 GetScreenPoint(const engine::RectTransform& self) {
  Vec3 corners[4];
  self.GetWorldCorners(corners);
  // The mean of the four corners is the centre of the rectangle, wherever its pivot is and however
  // it is turned. Corners (0, 0), (0, 2), (4, 2) and (4, 0) give (2, 1). The depth is dropped and
  // no camera projection is applied.
  const Vec3 mean = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  return {mean.x, mean.y};
}

namespace {

// An inactive child is left out in either mode. The LayoutElement is looked up only when the
// caller asks for it, and a child without one takes part. Measure does not descend into a skipped
// child, so its whole subtree is left out with it.
bool Skipped(const Transform& child, bool checkIgnoreLayout) {
  if (!child.Object().ActiveSelf()) return true;
  if (!checkIgnoreLayout) return false;
  const auto* element = child.Object().GetComponent<engine::LayoutElement>();
  return element && element->IgnoreLayout();
}

void Measure(const engine::RectTransform* r, Vec3 p, engine::Vec2 s, bool checkIgnoreLayout,
             RectExtents& out) {
  // A child without a RectTransform ends its branch here; rectangles further below it are not
  // measured.
  if (!r) return;
  const Vec3 scale = r->GetTransform().LocalScale();
  // Multiplied in before the edges are taken, and passed on to the children: an incoming 2 and an
  // own scale of 0.5 measure at 1.
  s = {s.x * scale.x, s.y * scale.y};
  const engine::Vec2 pivot = r->Pivot();
  const engine::Vec2 size = r->Size();
  // The four extents are distances outwards from the starting point, so yMin and xMin grow
  // downwards and to the left. With scale 1, pivot 0.5, height 100 and p.y = 20, yMax is 20 + 50 =
  // 70 and yMin is 50 - 20 = 30. Taking the maximum means a rectangle can widen the result but
  // never shrink it.
  out.yMax = std::max(out.yMax, s.y * (p.y + (1 - pivot.y) * size.y));
  out.yMin = std::max(out.yMin, s.y * (pivot.y * size.y - p.y));
  out.xMin = std::max(out.xMin, s.x * (pivot.x * size.x - p.x));
  out.xMax = std::max(out.xMax, s.x * (p.x + (1 - pivot.x) * size.x));
  for (Transform* child : r->GetTransform().Children()) {
    if (Skipped(*child, checkIgnoreLayout)) continue;
    Measure(child->Object().GetComponent<engine::RectTransform>(), p + child->LocalPosition(), s,
            checkIgnoreLayout, out);
  }
}

engine::Vec2 ScaleXY(const engine::RectTransform& r) {
  const Vec3 scale = r.GetTransform().LocalScale();
  return {scale.x, scale.y};
}

}  // namespace

// Measures the object itself and then its subtree. Skipped is applied to children only, so the
// object counts even when it is inactive or ignores layout.
RectExtents GetFullRect(const engine::RectTransform& self, bool checkIgnoreLayout) {
  RectExtents out;
  // The own scale counts twice, once here and once in the step: kept as the layouts expect.
  Measure(&self, Vec3(0), ScaleXY(self), checkIgnoreLayout, out);
  return out;
}

// Leaves out the object's own rectangle but starts from its scale. Each direct child is measured
// with p at zero, so its extents count from its own pivot and its LocalPosition does not enter;
// deeper levels do add theirs. If no child takes part, the result keeps the initial values of
// RectExtents.
RectExtents GetChildFullRect(const engine::RectTransform& self, bool checkIgnoreLayout) {
  RectExtents out;
  for (Transform* child : self.GetTransform().Children()) {
    if (Skipped(*child, checkIgnoreLayout)) continue;
    Measure(child->Object().GetComponent<engine::RectTransform>(), Vec3(0), ScaleXY(self),
            checkIgnoreLayout, out);
  }
  return out;
}

}  // namespace TransformExtension
