#pragma once
// Draws one of the built-in shapes at a size, in its object's transform.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

template <typename T>
class RenderList;
class InterpolatedBody;

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveShape shape, Vec3 size, MaterialPtr material = nullptr)
      : shape_(shape), size_(size) {
    SetSharedMaterial(std::move(material));
  }
  ~MeshRenderer() override;

  PrimitiveShape Shape() const { return shape_; }
  void SetShape(PrimitiveShape shape) { shape_ = shape; }
  // Logs an error naming an unknown shape and keeps the current one.
  bool SetShapeByName(std::string_view name);
  // Extent of the unit mesh on each axis, in local units.
  Vec3 Size() const { return size_; }
  void SetSize(const Vec3& size) { size_ = size; }
  const Mesh& GetMesh() const { return UnitMesh(shape_); }
  // Unit mesh to world as drawn: the object's transform times the size, moved with the
  // interpolated body it belongs to (if any).
  Mat4 ModelMatrix() const;
  void SetDrawBody(InterpolatedBody* body);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderList<MeshRenderer>;
  int renderListIndex_ = -1;  // place in the world's list, -1 while out
  PrimitiveShape shape_ = PrimitiveShape::Box;
  Vec3 size_{1};
  Ref<InterpolatedBody> drawBody_;
};

}  // namespace engine
