/*
 * Keeps a caster in the render list while it is enabled; the destructor also takes it out.
 */
#include "engine/render/ShadowCaster.h"

#include "engine/render/RenderList.h"

namespace engine {

ShadowCaster::~ShadowCaster() {
  RenderList<ShadowCaster>::Remove(this);
}
void ShadowCaster::OnEnable() {
  RenderList<ShadowCaster>::Add(this);
}
void ShadowCaster::OnDisable() {
  RenderList<ShadowCaster>::Remove(this);
}

}  // namespace engine
