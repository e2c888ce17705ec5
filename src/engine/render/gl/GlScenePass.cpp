#include "engine/render/gl/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlTextures.h"

namespace engine::gl {
namespace {

// Normals go through the model matrix divided by each axis' squared scale: the inverse
// transpose for rotation times scale, without a matrix inverse per vertex.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iLit;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  gl_Position = uViewProj * (m * vec4(aPos, 1.0));
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vColor = iColor;
  vLit = iLit.x;
}
)";
constexpr const char* kMeshFs = R"(
in vec3 vNormal;
in vec4 vColor;
in float vLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(mix(vColor.rgb, lit, vLit), vColor.a);
}
)";

// Billboards: a unit quad per instance (position, size, colour).
constexpr const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
  gl_Position = uViewProj * vec4(p, 1.0);
  vLocal = aCorner * 2.0;
  vColor = iColor;
}
)";
constexpr const char* kParticleFs = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = 1.0 - smoothstep(0.6, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Blob shadows: the same quad laid flat on the ground, darkest in the middle.
constexpr const char* kBlobVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
void main() {
  vec3 p = iPosSize.xyz + vec3(aCorner.x, 0.0, aCorner.y) * (iPosSize.w * 2.0);
  gl_Position = uViewProj * vec4(p, 1.0);
  vLocal = aCorner * 2.0;
  vStrength = iColor.a;
}
)";
constexpr const char* kBlobFs = R"(
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = (1.0 - smoothstep(0.15, 1.0, r)) * vStrength;
  if (a <= 0.0) discard;
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

constexpr const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";
constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

ColorF Multiply(const ColorF& a, const ColorF& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

template <typename T>
bool InWorld(const T* c, const World& world) {
  return &c->GetWorld() == &world && c->IsActiveAndEnabled();
}

}  // namespace

GlScenePass::~GlScenePass() {
  for (MeshGpu& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &billboardVbo_);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
}

bool GlScenePass::Init() {
  if (!meshProgram_.Build("mesh", kMeshVs, kMeshFs) ||
      !blobProgram_.Build("blob shadow", kBlobVs, kBlobFs) ||
      !particleProgram_.Build("particle", kParticleVs, kParticleFs) ||
      !spriteProgram_.Build("sprite", kSpriteVs, kSpriteFs))
    return false;
  meshViewProj_ = meshProgram_.Uniform("uViewProj");
  meshLightDir_ = meshProgram_.Uniform("uLightDir");
  meshLightColor_ = meshProgram_.Uniform("uLightColor");
  meshAmbient_ = meshProgram_.Uniform("uAmbient");
  blobViewProj_ = blobProgram_.Uniform("uViewProj");
  particleViewProj_ = particleProgram_.Uniform("uViewProj");
  particleRight_ = particleProgram_.Uniform("uRight");
  particleUp_ = particleProgram_.Uniform("uUp");
  spriteViewProj_ = spriteProgram_.Uniform("uViewProj");
  spriteTexture_ = spriteProgram_.Uniform("uTexture");

  glGenBuffers(1, &instanceVbo_);
  for (int s = 0; s < kShapeCount; ++s) {
    const Mesh& mesh = UnitMesh(static_cast<PrimitiveShape>(s));
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      const Vec3& p = mesh.positions[i];
      const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    MeshGpu& gpu = meshes_[s];
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &gpu.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }

  // Billboard quad corners in -0.5..0.5, drawn as a strip.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &billboardVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                        reinterpret_cast<void*>(offsetof(Billboard, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  return true;
}

void GlScenePass::UploadInstances(const void* data, size_t bytes, unsigned buffer,
                                  size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlScenePass::CollectMeshes(const World& world, const Vec3& eye, const Vec3& forward) {
  for (auto& list : opaque_) list.clear();
  transparent_.clear();
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
    if (!InWorld(r, world)) continue;
    const MaterialPtr& material = r->SharedMaterial();
    Instance inst;
    inst.model = r->ModelMatrix();
    inst.color = r->DrawColor();
    inst.lit = (!material || material->Lit()) ? 1.0f : 0.0f;
    const int shape = static_cast<int>(r->Shape());
    if ((material && material->Transparent()) || inst.color.a < 0.999f) {
      const Vec3 p(inst.model[3]);
      transparent_.push_back({glm::dot(p - eye, forward), shape, inst});
    } else {
      opaque_[shape].push_back(inst);
    }
  }
}

void GlScenePass::CollectParticles(const World& world, const Vec3& eye, const Vec3& forward) {
  particles_.clear();
  for (ParticleEmitter* e : RenderList<ParticleEmitter>::All()) {
    if (!InWorld(e, world) || e->ParticleCount() == 0) continue;
    const ParticleSettings& s = e->Settings();
    const ColorF tint = e->GetMaterial() ? e->GetMaterial()->Color() : ColorF{};
    const auto sizes = e->Sizes();
    const auto colors = e->Colors();
    for (int i = 0; i < e->ParticleCount(); ++i) {
      const Vec3 p = e->WorldPosition(i);
      const ColorF c = Multiply(colors[i], tint);
      if (s.renderMesh) {
        Instance inst;
        inst.model = glm::mat4(1.0f);
        inst.model[0][0] = inst.model[1][1] = inst.model[2][2] = sizes[i];
        inst.model[3] = Vec4(p, 1.0f);
        inst.color = c;
        inst.lit = 1.0f;
        const int shape = static_cast<int>(*s.renderMesh);
        if (c.a < 0.999f)
          transparent_.push_back({glm::dot(p - eye, forward), shape, inst});
        else
          opaque_[shape].push_back(inst);
      } else {
        particles_.push_back({p, sizes[i], c});
      }
    }
  }
}

void GlScenePass::CollectShadows(const World& world) {
  shadows_.clear();
  for (ShadowCaster* caster : RenderList<ShadowCaster>::All()) {
    if (!InWorld(caster, world)) continue;
    casterMeshes_.clear();
    caster->Owner().GetComponentsInChildren(casterMeshes_);
    Vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : casterMeshes_) {
      if (!r->IsActiveAndEnabled()) continue;
      const Mat4 m = r->ModelMatrix();
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                         (corner & 4) ? 0.5f : -0.5f);
        const Vec3 w(m * Vec4(local, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    }
    const Vec3 at = caster->GetTransform().Position();
    if (lo.x > hi.x) {
      // No meshes: a small blob right under the object.
      lo = hi = at;
    }
    const float radius = caster->Radius() > 0
                             ? caster->Radius()
                             : std::max(0.05f, 0.55f * std::max(hi.x - lo.x, hi.z - lo.z));
    const Vec3 centre((lo.x + hi.x) * 0.5f, lo.y + 0.01f, (lo.z + hi.z) * 0.5f);
    shadows_.push_back({centre, radius, ColorF{0, 0, 0, caster->Strength()}});
  }
}

void GlScenePass::DrawInstances(int shape, const Instance* data, int count, GlFrameStats& stats) {
  if (count <= 0) return;
  UploadInstances(data, sizeof(Instance) * static_cast<size_t>(count), instanceVbo_,
                  instanceCapacity_);
  const MeshGpu& gpu = meshes_[shape];
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, model) + c * sizeof(Vec4)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(offsetof(Instance, lit)));
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.drawCalls;
  stats.meshInstances += count;
}

void GlScenePass::Draw(const World& world, const Camera& camera, const LightSettings& light,
                       GlTextures& textures, GlFrameStats& stats) {
  const Transform& ct = camera.GetTransform();
  const Vec3 eye = ct.Position();
  const Vec3 forward = ct.Forward();
  const Mat4 viewProj = camera.ViewProjection();
  CollectMeshes(world, eye, forward);
  CollectParticles(world, eye, forward);
  CollectShadows(world);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes wind clockwise seen from outside.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  meshProgram_.Use();
  glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, &viewProj[0][0]);
  const Vec3 dir = glm::normalize(light.direction);
  glUniform3f(meshLightDir_, dir.x, dir.y, dir.z);
  glUniform3f(meshLightColor_, light.color.r * light.intensity, light.color.g * light.intensity,
              light.color.b * light.intensity);
  glUniform3f(meshAmbient_, light.ambient.r, light.ambient.g, light.ambient.b);
  for (int s = 0; s < kShapeCount; ++s)
    DrawInstances(s, opaque_[s].data(), static_cast<int>(opaque_[s].size()), stats);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  if (!shadows_.empty()) {
    blobProgram_.Use();
    glUniformMatrix4fv(blobViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    UploadInstances(shadows_.data(), shadows_.size() * sizeof(Billboard), billboardVbo_,
                    billboardCapacity_);
    glBindVertexArray(quadVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows_.size()));
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(shadows_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Transparent meshes back to front, neighbours of one shape in one draw.
  if (!transparent_.empty()) {
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    meshProgram_.Use();
    glEnable(GL_CULL_FACE);
    for (size_t i = 0; i < transparent_.size();) {
      run_.clear();
      const int shape = transparent_[i].shape;
      while (i < transparent_.size() && transparent_[i].shape == shape)
        run_.push_back(transparent_[i++].instance);
      DrawInstances(shape, run_.data(), static_cast<int>(run_.size()), stats);
    }
    glDisable(GL_CULL_FACE);
  }

  DrawSprites(world, camera, textures, stats);

  if (!particles_.empty()) {
    particleProgram_.Use();
    glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    const Vec3 right = ct.Right(), up = ct.Up();
    glUniform3f(particleRight_, right.x, right.y, right.z);
    glUniform3f(particleUp_, up.x, up.y, up.z);
    UploadInstances(particles_.data(), particles_.size() * sizeof(Billboard), billboardVbo_,
                    billboardCapacity_);
    glBindVertexArray(quadVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(particles_.size());
  }

  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlScenePass::DrawSprites(const World& world, const Camera& camera, GlTextures& textures,
                              GlFrameStats& stats) {
  spriteOrder_.clear();
  const Transform& ct = camera.GetTransform();
  const Vec3 eye = ct.Position(), forward = ct.Forward();
  for (SpriteRenderer* r : RenderList<SpriteRenderer>::All()) {
    if (!InWorld(r, world) || !r->GetSprite()) continue;
    const float depth = glm::dot(r->GetTransform().Position() - eye, forward);
    spriteOrder_.push_back({r, r->SortingOrder(), depth, r->GetSprite()->textureId});
  }
  if (spriteOrder_.empty()) return;
  // Lower orders first; within an order, far ones first so near ones blend over them.
  std::stable_sort(spriteOrder_.begin(), spriteOrder_.end(),
                   [](const SpriteQuad& a, const SpriteQuad& b) {
                     if (a.order != b.order) return a.order < b.order;
                     return a.depth > b.depth;
                   });
  spriteVertices_.clear();
  for (const SpriteQuad& q : spriteOrder_) {
    const auto* r = static_cast<const SpriteRenderer*>(q.renderer);
    const Sprite& sprite = *r->GetSprite();
    const Vec2 half = r->DrawSize() * 0.5f;
    const Mat4& m = r->GetTransform().LocalToWorld();
    const ColorF c = Multiply(r->Color(), r->DrawColor());
    float u0 = sprite.uvRect.x, v0 = sprite.uvRect.y;
    float u1 = u0 + sprite.uvRect.z, v1 = v0 + sprite.uvRect.w;
    if (r->FlipX()) std::swap(u0, u1);
    if (r->FlipY()) std::swap(v0, v1);
    const Vec3 p00(m * Vec4(-half.x, -half.y, 0, 1)), p10(m * Vec4(half.x, -half.y, 0, 1));
    const Vec3 p01(m * Vec4(-half.x, half.y, 0, 1)), p11(m * Vec4(half.x, half.y, 0, 1));
    spriteVertices_.insert(spriteVertices_.end(), {{p00, {u0, v0}, c},
                                                   {p10, {u1, v0}, c},
                                                   {p11, {u1, v1}, c},
                                                   {p00, {u0, v0}, c},
                                                   {p11, {u1, v1}, c},
                                                   {p01, {u0, v1}, c}});
  }
  const Mat4 viewProj = camera.ViewProjection();
  spriteProgram_.Use();
  glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, &viewProj[0][0]);
  glUniform1i(spriteTexture_, 0);
  UploadInstances(spriteVertices_.data(), spriteVertices_.size() * sizeof(SpriteVertex), spriteVbo_,
                  spriteCapacity_);
  glBindVertexArray(spriteVao_);
  glActiveTexture(GL_TEXTURE0);
  // One draw per run of quads that share a texture.
  for (size_t i = 0; i < spriteOrder_.size();) {
    size_t j = i;
    while (j < spriteOrder_.size() && spriteOrder_[j].texture == spriteOrder_[i].texture) ++j;
    glBindTexture(GL_TEXTURE_2D, textures.Get(spriteOrder_[i].texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++stats.drawCalls;
    i = j;
  }
  stats.sprites += static_cast<int>(spriteOrder_.size());
}

}  // namespace engine::gl
