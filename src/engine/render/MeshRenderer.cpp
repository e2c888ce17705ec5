/*
 * Keeps a mesh renderer in its world's render list while it is enabled, and builds the matrix that
 * places its unit mesh in the world.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/InterpolatedBody.h"
#include "engine/render/RenderList.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  // Does nothing if OnDisable has already taken the renderer out.
  RenderList<MeshRenderer>::Remove(this);
}

bool MeshRenderer::SetShapeByName(std::string_view name) {
  if (auto shape = PrimitiveShapeFromName(name)) {
    shape_ = *shape;
    return true;
  }
  log::Error("Unknown mesh shape \"{0}\" on {1}", name, Owner().Name());
  return false;
}

Mat4 MeshRenderer::ModelMatrix() const {
  // The rightmost factor applies first: size, then the object's transform, then the body's
  // correction in world space.
  if (const InterpolatedBody* body = drawBody_.Get())
    return glm::scale(body->DrawCorrection() * GetTransform().LocalToWorld(), size_);
  return glm::scale(GetTransform().LocalToWorld(), size_);
}

void MeshRenderer::SetDrawBody(InterpolatedBody* body) {
  drawBody_.Reset(body);
}

void MeshRenderer::OnEnable() {
  RenderList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
  RenderList<MeshRenderer>::Remove(this);
}

}  // namespace engine
