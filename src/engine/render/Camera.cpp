/*
 * Keeps a list of enabled cameras for each world and converts points between world, viewport and
 * screen space. OnEnable and OnDisable maintain the list that Main and GetCamera read. Conversions
 * from world space go through a cached projection, rebuilt when the transform's version, the lens
 * or the screen size differs from what it was made with. ScreenToWorldPoint and the matrix getters
 * compute afresh instead.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Per world; the class-wide lookups read the current world's.
struct CameraList {
  std::vector<Camera*> cameras;
};
std::vector<Camera*>& EnabledCameras() {
  return CurrentLocal<CameraList>().cameras;
}
std::vector<Camera*>& EnabledCameras(World& world) {
  return world.Local<CameraList>().cameras;
}
}  // namespace

void Camera::SetFieldOfView(float degrees) {
  // At 0 degrees the view has no height, and at 180 the tangent of the half-angle has no finite
  // value.
  fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

float Camera::DrawnFieldOfView() const {
  const float aspect = Aspect();
  // Written as a negated test so that NaN is caught too: a 0 x 0 screen gives 0 / 0.
  if (!(aspect > 0)) return fieldOfView_;
  if (!(fitAspect_ > 0) || aspect >= fitAspect_) return fieldOfView_;
  // Same horizontal half-angle as at the fit aspect.
  const float halfTan = std::tan(fieldOfView_ * kDeg2Rad * 0.5f) * fitAspect_ / aspect;
  // With 60 degrees, a fit aspect of 1 and a screen aspect of 0.5, halfTan is 0.577 * 2 = 1.155,
  // which opens the view to about 98 degrees.
  return std::clamp(2.0f * std::atan(halfTan) / kDeg2Rad, 0.01f, 179.0f);
}

float Camera::PixelWidth() const {
  return static_cast<float>(Screen::Width());
}
float Camera::PixelHeight() const {
  return static_cast<float>(Screen::Height());
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Vec3 eye = t.Position();
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(DrawnFieldOfView() * kDeg2Rad, Aspect(), near_, far_);
}

const Camera::Projection& Camera::CurrentProjection() const {
  Projection& p = projection_;
  const uint64_t version = GetTransform().Version();
  const Screen::Size screen = Screen::Dimensions();
  const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
  // A new cache holds a field of view of 0, which the setter never allows, so the first call
  // always builds the projection.
  const bool lens = p.fieldOfView != fieldOfView_ || p.fitAspect != fitAspect_ || p.near != near_ ||
                    p.far != far_ || p.width != width || p.height != height;
  if (lens || p.version != version) {
    // The camera moves every frame; its lens and the screen seldom change.
    const Mat4 projection = lens ? ProjectionMatrix() : p.projection;
    const Transform& t = GetTransform();
    // Filled by position: the values must stay in the order in which Projection declares its
    // members.
    p = {version,      fieldOfView_, fitAspect_,
         near_,        far_,         width,
         height,       projection,   projection * ViewMatrix(),
         t.Position(), t.Forward()};
  }
  return p;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Projection& p = CurrentProjection();
  const Vec4 clip = p.viewProjection * Vec4(world, 1.0f);
  const float depth = glm::dot(world - p.eye, p.forward);
  // w is the view depth; keep its sign so points behind mirror instead of blowing up.
  float w = clip.w;
  // A point level with the eye has w near 0; the floor keeps the division finite.
  if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  // Maps -1..1 to 0..1, so a point straight ahead lands on 0.5, 0.5.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

float Camera::DepthOf(const Vec3& world) const {
  const Projection& p = CurrentProjection();
  return glm::dot(world - p.eye, p.forward);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  // The call above has just refreshed projection_, so its width and height match v.
  return {v.x * projection_.width, v.y * projection_.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // Build the point in view space directly: at depth z the half-height of the view is
  // z * tan(fov / 2).
  const float halfH = std::tan(DrawnFieldOfView() * kDeg2Rad * 0.5f) * screen.z;
  const float halfW = halfH * Aspect();
  // Pixels back to -1..1: x = 480 on a screen 1920 wide gives -0.5, halfway from the centre to the
  // left edge.
  const float nx = screen.x / PixelWidth() * 2.0f - 1.0f;
  const float ny = screen.y / PixelHeight() * 2.0f - 1.0f;
  const Transform& t = GetTransform();
  return t.Position() + t.Right() * (nx * halfW) + t.Up() * (ny * halfH) + t.Forward() * screen.z;
}

Camera* Camera::Main() {
  World* world = World::Current();
  Camera* fallback = nullptr;
  for (Camera* c : EnabledCameras()) {
    if (world && &c->GetWorld() != world) continue;
    if (c->isMain_) return c;
    // Remembered in case no camera in the list is marked main.
    if (!fallback) fallback = c;
  }
  return fallback;
}

int Camera::AllCamerasCount() {
  return static_cast<int>(EnabledCameras().size());
}
Camera* Camera::GetCamera(int index) {
  auto& list = EnabledCameras();
  // An index outside the list gives null.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

void Camera::OnEnable() {
  EnabledCameras(GetWorld()).push_back(this);
}

void Camera::OnDisable() {
  // Erases by value, so the order of the remaining cameras, which Main depends on, is kept.
  std::erase(EnabledCameras(GetWorld()), this);
}

// A world torn down without disabling must not leave a dangling entry.
Camera::~Camera() {
  std::erase(EnabledCameras(GetWorld()), this);
}

}  // namespace engine
