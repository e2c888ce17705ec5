/*
 * Replaces a renderer's material with a private copy, or a default one if none was set, when
 * GetMaterial first runs.
 */
#include "engine/render/Renderer.h"

namespace engine {

Material& Renderer::GetMaterial() {
  if (!ownsCopy_) {
    auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    copy->SetName(copy->Name() + " (Instance)");
    material_ = std::move(copy);
    ownsCopy_ = true;
  }
  return *material_;
}

}  // namespace engine
