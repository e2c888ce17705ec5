#pragma once
// Base of everything drawn in the world: a shared material, and a per-renderer copy made the
// first time code asks to change this renderer's look, so that tinting one wall leaves the
// others alone. The copy belongs to the renderer and goes with it.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  // The material as authored (possibly shared with other renderers); may be null.
  const MaterialPtr& SharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsCopy_ = false;
  }
  // This renderer's own material, copied from the shared one on first call.
  Material& GetMaterial();
  bool HasMaterialCopy() const { return ownsCopy_; }
  // The colour to draw with: the material's colour, white without a material.
  ColorF DrawColor() const { return material_ ? material_->Color() : ColorF{}; }

  std::string_view SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  MaterialPtr material_;
  bool ownsCopy_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace engine
