#pragma once
// A perspective camera on its object's transform. Left-handed view and projection: +x shows to
// the right, +y up, the camera looks along its transform's +z.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Atmosphere.h"

namespace engine {

class Camera : public Behaviour {
 public:
  ~Camera() override;

  // Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  // Screens narrower than this width / height keep its horizontal view: the view opens up
  // vertically instead of cutting off the sides (0: the vertical field of view is fixed). Wider
  // screens keep the vertical field of view and see more at the sides.
  float FitAspect() const { return fitAspect_; }
  void SetFitAspect(float aspect) { fitAspect_ = aspect > 0 ? aspect : 0; }
  // The vertical field of view drawn with: FieldOfView, opened up on a narrower screen.
  float DrawnFieldOfView() const;
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  ColorF BackgroundColor() const { return background_; }
  void SetBackgroundColor(const ColorF& c) { background_ = c; }
  // Sky, fog and shadows; the first camera's sky replaces the background colour.
  const Atmosphere& GetAtmosphere() const { return atmosphere_; }
  void SetAtmosphere(const Atmosphere& a) { atmosphere_ = a; }
  // The main camera is the first enabled camera marked main, else the first enabled camera.
  bool IsMain() const { return isMain_; }
  void SetIsMain(bool main) { isMain_ = main; }
  // Higher depth draws later (on top).
  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  // Pixel size of what this camera draws into: the screen (engine::Screen).
  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const { return PixelWidth() / PixelHeight(); }

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Pixels from the bottom-left corner; z = distance in front of the camera along its forward
  // axis in world units (negative behind it, where x and y are not meaningful).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // 0..1 across the screen, z as above.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // The z of WorldToScreenPoint alone: how far in front of the camera `world` lies.
  float DepthOf(const Vec3& world) const;
  // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

  // The main camera of the current world, or null.
  static Camera* Main();
  // Enabled cameras of every world, in enable order.
  static int AllCamerasCount();
  static Camera* GetCamera(int index);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float fitAspect_ = 0.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  ColorF background_{0.19f, 0.30f, 0.47f, 1.0f};
  Atmosphere atmosphere_;
  bool isMain_ = true;
  // The last view-projection and what it was made from: every label and marker projects
  // through the camera each frame, and it moves once a frame at most.
  struct Projection {
    uint64_t version = ~uint64_t{0};
    float fieldOfView = 0, fitAspect = 0, near = 0, far = 0, width = 0, height = 0;
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
  };
  mutable Projection projection_;
  const Projection& CurrentProjection() const;
};

}  // namespace engine
