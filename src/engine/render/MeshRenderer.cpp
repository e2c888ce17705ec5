#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderList.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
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
  return glm::scale(GetTransform().LocalToWorld(), size_);
}

void MeshRenderer::OnEnable() {
  RenderList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
  RenderList<MeshRenderer>::Remove(this);
}

}  // namespace engine
