#include "engine/render/gl/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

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

// Fog toward the horizon by distance from the eye; uFog = (start, 1 / (end - start), on).
constexpr const char* kFogGlsl = R"(
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec3 uFogColor;
float FogAmount(vec3 world) {
  float t = clamp((distance(world, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
  return uFog.z * t * t * (3.0 - 2.0 * t);
}
)";

// A mesh vertex and its instance, as the mesh vertex arrays hold them. iLit: x = lit, y = surface
// pattern.
constexpr const char* kInstanceGlsl = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iLit;
uniform mat4 uViewProj;
)";

// Normals go through the model matrix divided by each axis' squared scale: the inverse
// transpose for rotation times scale, without a matrix inverse per vertex.
constexpr const char* kMeshVs = R"(
out vec3 vNormal;
flat out vec4 vColor;  // one per instance: no interpolation to set up
out vec3 vWorld;
out vec3 vLocal;
flat out vec2 vLit;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 world = m * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vColor = iColor;
  vWorld = world.xyz;
  vLocal = aPos;
  vLit = iLit.xy;
}
)";
// Ambient from a sky above and a ground below (a hemisphere), one directional light, then the
// pattern and the fog.
constexpr const char* kMeshFs = R"(
in vec3 vNormal;
flat in vec4 vColor;
in vec3 vWorld;
in vec3 vLocal;
flat in vec2 vLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
// 1: tiles fixed to the world, so that motion over a floor reads; 2: a dark edge where the
// surface turns away from the eye; 3: that edge plus bands that turn with the mesh.
vec3 Pattern(vec3 c, vec3 n) {
  int kind = int(vLit.y + 0.5);
  if (kind == 1) {
    if (n.y < 0.5) return c;
    vec2 cell = vWorld.xz / 2.0;
    vec2 f = abs(fract(cell) - 0.5);
    vec2 w = fwidth(cell) * 1.5;
    float seam = max(smoothstep(0.48 - w.x, 0.48, f.x), smoothstep(0.48 - w.y, 0.48, f.y));
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
    return c * (1.0 - 0.04 * checker) * (1.0 - 0.07 * seam);
  }
  if (kind == 3) {
    float a = atan(vLocal.z, vLocal.x) / 6.2831853;
    float band = smoothstep(0.4, 0.5, abs(fract(a * 6.0) - 0.5) * 2.0);
    c *= 1.0 - 0.35 * band;
  }
  if (kind >= 2) {
    float facing = abs(dot(n, normalize(uEye - vWorld)));
    c *= 1.0 - 0.6 * (1.0 - smoothstep(0.12, 0.42, facing));
  }
  return c;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
  vec3 c = Pattern(mix(vColor.rgb, lit, vLit.x), n);
  fragColor = vec4(mix(c, uFogColor, FogAmount(vWorld)), vColor.a);
}
)";

// Shadows cast on the ground plane: each opaque mesh flattened onto it along the light, in
// a translucent dark. Only casters are drawn; those fallen below the ground or farther than the
// fog lets a shadow show cast none (all of their corners on one point outside the view).
// uPlane = (height, strength, reach).
constexpr const char* kPlanarVs = R"(
uniform vec3 uLightDir;
uniform vec3 uPlane;
out float vStrength;
void main() {
  if (iM3.y < uPlane.x - 0.5 || distance(iM3.xyz, uEye) > uPlane.z) {
    gl_Position = vec4(0.0, 0.0, -2.0, 1.0);
    vStrength = 0.0;
    return;
  }
  vec3 p = (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)).xyz;
  float above = max(p.y - uPlane.x, 0.0);
  p += uLightDir * (above / -uLightDir.y);
  p.y = uPlane.x;
  gl_Position = uViewProj * vec4(p, 1.0);
  vStrength = uPlane.y * (1.0 - FogAmount(p));
}
)";
constexpr const char* kPlanarFs = R"(
in float vStrength;
out vec4 fragColor;
void main() {
  fragColor = vec4(0.0, 0.0, 0.0, vStrength);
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
out float vFog;
void main() {
  vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
  gl_Position = uViewProj * vec4(p, 1.0);
  vLocal = aCorner * 2.0;
  vColor = iColor;
  vFog = FogAmount(p);
}
)";
constexpr const char* kParticleFs = R"(
in vec2 vLocal;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = 1.0 - smoothstep(0.6, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a * a);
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
  vStrength = iColor.a * (1.0 - FogAmount(p));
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
out float vFog;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
  vFog = FogAmount(aPos);
}
)";
constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= 0.0) discard;
  fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

ColorF Multiply(const ColorF& a, const ColorF& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Triangles whose corners share one normal and lie in one plane form a flat face. Gives each
// triangle's face (-1: curved) and the faces' planes (outward normal, offset); 0 faces when the
// mesh has none or more than fit.
template <size_t N>
int FindFlatFaces(const Mesh& mesh, std::vector<int>& faceOf, std::array<Vec4, N>& planes) {
  // One absolute tolerance for normals and plane offsets alike, which suits meshes about one unit
  // in size.
  constexpr float kSame = 1e-4f;
  int count = 0;
  faceOf.assign(mesh.indices.size() / 3, -1);
  for (size_t t = 0; t < faceOf.size(); ++t) {
    const uint32_t* v = &mesh.indices[3 * t];
    const Vec3 n = mesh.normals[v[0]];
    // Corner normals that differ mean a curved surface, so the triangle stays at -1 and is part of
    // every face set.
    if (glm::length(mesh.normals[v[1]] - n) > kSame || glm::length(mesh.normals[v[2]] - n) > kSame)
      continue;
    // The plane is dot(n, p) = d; the top of a unit cube has n = (0, 1, 0) and d = 0.5. The check
    // drops triangles whose normals agree but which do not lie square to them.
    const float d = glm::dot(n, mesh.positions[v[0]]);
    if (std::abs(glm::dot(n, mesh.positions[v[1]]) - d) > kSame ||
        std::abs(glm::dot(n, mesh.positions[v[2]]) - d) > kSame)
      continue;
    // Looks for a known plane. Normal and offset must both match, so parallel faces at different
    // heights stay apart.
    int face = 0;
    while (face < count &&
           (glm::length(Vec3(planes[face]) - n) > kSame || std::abs(planes[face].w - d) > kSame))
      ++face;
    if (face == count) {
      // Returning 0 makes the caller skip face sets altogether, so the half-filled faceOf is not
      // used.
      if (count == static_cast<int>(N)) return 0;
      planes[count++] = Vec4(n, d);
    }
    faceOf[t] = face;
  }
  return count;
}

// Each Collect pass starts with this test, so disabled objects and those of other worlds cost no
// further work.
template <typename T>
bool InWorld(const T* c, const World& world) {
  return &c->GetWorld() == &world && c->IsActiveAndEnabled();
}

}  // namespace

// Without a context the GL objects are already gone. Only the first kBaseSlots entries own their
// names; deleting the copies behind them as well could hit names that GL has handed out again.
GlScenePass::~GlScenePass() {
  if (!HasCurrentContext()) return;
  for (size_t i = 0; i < meshes_.size() && i < static_cast<size_t>(kBaseSlots); ++i) {
    MeshGpu& m = meshes_[i];  // face-set slots share these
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
  glGenBuffers(1, &instanceVbo_);
  UploadMeshes();
  BuildBillboardQuad();
  BuildSpriteBuffer();
  glBindVertexArray(0);
  return true;
}

void GlScenePass::FogUniforms::Find(const GlProgram& program) {
  eye = program.Uniform("uEye");
  fog = program.Uniform("uFog");
  color = program.Uniform("uFogColor");
}

bool GlScenePass::BuildPrograms() {
  programsBuilt_ = true;
  const std::string fog = kFogGlsl, instance = kInstanceGlsl;
  if (!sky_.Init() ||
      !meshProgram_.Build("mesh", (instance + kMeshVs).c_str(), (fog + kMeshFs).c_str()) ||
      !blobProgram_.Build("blob shadow", (fog + kBlobVs).c_str(), kBlobFs) ||
      !particleProgram_.Build("particle", (fog + kParticleVs).c_str(), kParticleFs) ||
      !spriteProgram_.Build("sprite", (fog + kSpriteVs).c_str(), kSpriteFs) ||
      !planarProgram_.Build("ground shadow", (instance + fog + kPlanarVs).c_str(), kPlanarFs))
    return false;
  meshViewProj_ = meshProgram_.Uniform("uViewProj");
  meshLightDir_ = meshProgram_.Uniform("uLightDir");
  meshLightColor_ = meshProgram_.Uniform("uLightColor");
  meshAmbient_ = meshProgram_.Uniform("uAmbient");
  meshGroundAmbient_ = meshProgram_.Uniform("uGroundAmbient");
  planarViewProj_ = planarProgram_.Uniform("uViewProj");
  planarLightDir_ = planarProgram_.Uniform("uLightDir");
  planarPlane_ = planarProgram_.Uniform("uPlane");
  for (auto [program, uniforms] : {std::pair{&meshProgram_, &meshFog_},
                                   {&blobProgram_, &blobFog_},
                                   {&particleProgram_, &particleFog_},
                                   {&spriteProgram_, &spriteFog_},
                                   {&planarProgram_, &planarFog_}})
    uniforms->Find(*program);
  blobViewProj_ = blobProgram_.Uniform("uViewProj");
  particleViewProj_ = particleProgram_.Uniform("uViewProj");
  particleRight_ = particleProgram_.Uniform("uRight");
  particleUp_ = particleProgram_.Uniform("uUp");
  spriteViewProj_ = spriteProgram_.Uniform("uViewProj");
  spriteTexture_ = spriteProgram_.Uniform("uTexture");
  return true;
}

namespace {
// Positions and normals side by side, as the mesh shader reads them.
std::vector<float> Interleaved(const Mesh& mesh) {
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    // A mesh with fewer normals than positions gets straight-up ones, so the stride of six floats
    // still holds.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  return interleaved;
}
}  // namespace

// The whole mesh first, then (shapes with few flat faces) one index range per subset of those
// faces, the curved rest always included. Returns the ranges as (first index, count).
std::vector<std::pair<size_t, int>> GlScenePass::AppendFaceSets(const Mesh& mesh, FlatFaces& flat,
                                                                std::vector<uint32_t>& indices) {
  std::vector<std::pair<size_t, int>> faceSets;
  std::vector<int> faceOf;
  flat.count = FindFlatFaces(mesh, faceOf, flat.planes);
  // Bit f of mask stands for flat face f. Two faces give four ranges: curved only, with face 0,
  // with face 1, with both; six faces give 64. Slot builds the same mask and uses it as an offset,
  // so the ranges must stay in mask order, empty ones included.
  for (int mask = 0; flat.count > 0 && mask < (1 << flat.count); ++mask) {
    // The ranges go behind the whole mesh in the same index buffer: after a mesh of 36 indices the
    // first range starts at 36.
    const size_t first = indices.size();
    for (size_t t = 0; t < faceOf.size(); ++t)
      if (faceOf[t] < 0 || (mask >> faceOf[t] & 1))
        indices.insert(indices.end(), mesh.indices.begin() + static_cast<long>(3 * t),
                       mesh.indices.begin() + static_cast<long>(3 * t + 3));
    faceSets.emplace_back(first, static_cast<int>(indices.size() - first));
  }
  return faceSets;
}

// One vertex array per shape and detail: the mesh's vertices and indices, and the per-instance
// attributes read from the shared instance buffer.
void GlScenePass::UploadMesh(MeshGpu& gpu, const std::vector<float>& interleaved,
                             const std::vector<uint32_t>& indices) {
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
  // The index buffer binding is stored in the bound vertex array, so a draw needs to bind only the
  // latter.
  glGenBuffers(1, &gpu.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // These step once per instance: four matrix columns, colour, lit. Their pointers are left to
  // DrawMeshes, because they depend on where each draw starts.
  for (int a = 2; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
}

void GlScenePass::UploadMeshes() {
  meshes_.assign(kBaseSlots, MeshGpu{});
  for (int slot = 0; slot < kBaseSlots; ++slot) {
    const auto shape = static_cast<PrimitiveShape>(slot % kShapeCount);
    const auto detail = static_cast<MeshDetail>(slot / kShapeCount);
    // A box is a box at any detail.
    if (detail != MeshDetail::Full && shape == PrimitiveShape::Box) continue;
    const Mesh& mesh = UnitMesh(shape, detail);
    std::vector<uint32_t> indices = mesh.indices;
    const auto faceSets = AppendFaceSets(mesh, flat_[slot], indices);
    MeshGpu& gpu = meshes_[slot];
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.whole = slot;
    UploadMesh(gpu, Interleaved(mesh), indices);
    if (!faceSets.empty()) {
      flat_[slot].firstSlot = static_cast<int>(meshes_.size());
      const MeshGpu base = gpu;
      for (const auto& [first, count] : faceSets)
        meshes_.push_back({base.vao, base.vbo, base.ibo, count, first * sizeof(uint32_t), slot});
    }
  }
  slotCounts_.assign(3 * meshes_.size(), 0);  // casters, the rest and the ground apart
  // Face sets make the number of draws swing from frame to frame; start with room for plenty.
  meshDraws_.reserve(256);
}

// Billboard quad corners in -0.5..0.5, drawn as a strip, with per-particle centre and colour.
void GlScenePass::BuildBillboardQuad() {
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
  // Advances once per instance, while attribute 0 walks the four corners.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                        reinterpret_cast<void*>(offsetof(Billboard, color)));
  glVertexAttribDivisor(2, 1);
}

// The pointers are set once, because Upload replaces the storage of spriteVbo_ but not the
// buffer's name, which is what the vertex array holds. The buffer stays without data until the
// first Submit that has sprites.
void GlScenePass::BuildSpriteBuffer() {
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
}

// capacity must be the one kept for this buffer. Doubling limits how often it grows: from 1000, a
// need of 1200 gives 2000, and one of 5000 gives 5000. The buffer is left bound to
// GL_ARRAY_BUFFER.
void GlScenePass::Upload(const void* data, size_t bytes, unsigned buffer, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Fresh storage each frame, so the driver need not wait for last frame's draws; it only
  // grows, so steady frames reuse one size.
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlScenePass::Frustum::From(const Mat4& m) {
  // Rows of the view-projection combined (clip space -w..w on every axis).
  for (int i = 0; i < 3; ++i) {
    // Inside means w + x >= 0 and w - x >= 0, and the same for y and z. glm indexes columns first,
    // so m[c][i] belongs to row i. The planes come out as left, right, bottom, top, near, far.
    for (int sign = 0; sign < 2; ++sign) {
      Vec4 p;
      for (int c = 0; c < 4; ++c) p[c] = m[c][3] + (sign ? -m[c][i] : m[c][i]);
      const float len = glm::length(Vec3(p));
      // Scaled to a unit normal, so plane distances are in world units and can be compared with a
      // radius. A zero normal is left undivided.
      planes[i * 2 + sign] = len > 0 ? p / len : p;
    }
  }
}

// True only when the sphere lies wholly behind one plane. A sphere near a corner of the view may
// be kept though none of it shows; that costs a draw but loses no object.
bool GlScenePass::Frustum::Outside(const Vec3& centre, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
  return false;
}

// Gives the entry of meshes_ to draw, or -1 when the object can be dropped. Reads eye_, forward_,
// frustum_ and pixelsPerUnit_, which Prepare must have set for this camera.
int GlScenePass::Slot(PrimitiveShape shape, const Mat4& model) const {
  // The unit mesh lies in [-0.5, 0.5]^3, so half the summed axis lengths bounds it.
  const float radius = 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) +
                               glm::length(Vec3(model[2])));
  const Vec3 centre(model[3]);
  if (frustum_.Outside(centre, radius)) return -1;
  int slot = static_cast<int>(shape);
  // Far and small round shapes: fewer segments once the facets they lose are under a pixel deep.
  const float depth = glm::dot(centre - eye_, forward_);
  if (shape != PrimitiveShape::Box && depth > 0) {
    // The longest axis as it appears in pixels. With 480 pixels per unit at depth 1, an object 0.5
    // wide at depth 10 covers 24. Objects centred level with the eye or behind it skip this, since
    // the division would mean nothing, and keep full detail.
    const float width = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                  glm::length(Vec3(model[2]))}) *
                        pixelsPerUnit_ / depth;
    if (width < kLowDetailPixels)
      slot += 2 * kShapeCount;
    else if (width < kHalfDetailPixels)
      slot += kShapeCount;
  }
  if (const FlatFaces& flat = flat_[slot]; flat.count > 0) {
    // A flat face shows only when the eye is on its outer side (as the GPU's back-face culling
    // decides); faces seen edge-on are kept. Mirrored or flattened ones draw whole, as before.
    const glm::mat3 axes(model);
    if (glm::determinant(axes) > 0.0f) {
      constexpr float kEdgeOn = 1e-4f;
      // The planes are in mesh space, so the eye is taken there once. For a cube scaled by 2 with
      // the eye 3 units along its x axis, the local eye is (1.5, 0, 0): only the +x face passes,
      // as 1.5 > 0.5.
      const Vec3 eye = glm::inverse(axes) * (eye_ - centre);
      int mask = 0;
      for (int f = 0; f < flat.count; ++f)
        if (glm::dot(Vec3(flat.planes[f]), eye) > flat.planes[f].w - kEdgeOn) mask |= 1 << f;
      const int faces = flat.firstSlot + mask;
      return meshes_[faces].indexCount > 0 ? faces : -1;  // -1: the eye is inside a closed box
    }
  }
  return slot;
}

void GlScenePass::AddOpaque(int slot, const Instance& instance) {
  opaque_.push_back(instance);
  // Casters first, then the rest, then the ground: the casters' face sets of one shape lie side
  // by side and their shadows take one draw.
  const int group = instance.ground > 0.5f ? 2 : instance.casts > 0.5f ? 0 : 1;
  opaqueSlots_.push_back(group * static_cast<int>(meshes_.size()) + slot);
}

void GlScenePass::CollectMeshes(const World& world, const Vec3& eye, const Vec3& forward) {
  opaque_.clear();
  opaqueSlots_.clear();
  transparent_.clear();
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
    if (!InWorld(r, world)) continue;
    const MaterialPtr& material = r->SharedMaterial();
    Instance inst;
    inst.model = r->ModelMatrix();
    const int slot = Slot(r->Shape(), inst.model);
    if (slot < 0) continue;
    inst.color = r->DrawColor();
    inst.lit = (!material || material->Lit()) ? 1.0f : 0.0f;
    inst.pattern = material ? static_cast<float>(material->Pattern()) : 0.0f;
    inst.ground = material && material->Ground() ? 1.0f : 0.0f;
    inst.casts = !material || material->CastsShadow() ? 1.0f : 0.0f;
    if ((material && material->Transparent()) || inst.color.a < 0.999f) {
      const Vec3 p(inst.model[3]);
      transparent_.push_back(
          {glm::dot(p - eye, forward), slot, static_cast<int>(transparent_.size()), inst});
    } else {
      AddOpaque(slot, inst);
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
        inst.pattern = 0.0f;
        inst.ground = 0.0f;
        inst.casts = 0.0f;
        const int slot = Slot(*s.renderMesh, inst.model);
        if (slot < 0) continue;
        if (c.a < 0.999f)
          transparent_.push_back(
              {glm::dot(p - eye, forward), slot, static_cast<int>(transparent_.size()), inst});
        else
          AddOpaque(slot, inst);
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
    // An inverted box, so the first corner replaces both ends. If none comes, lo.x stays above
    // hi.x, which the test below takes as the sign of no meshes.
    Vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : casterMeshes_) {
      if (!r->IsActiveAndEnabled()) continue;
      const Mat4 m = r->ModelMatrix();
      // Bits 0, 1 and 2 choose the x, y and z side, so the loop visits all corners of the unit
      // cube; 5 gives (0.5, -0.5, 0.5). The resulting box holds the mesh under any rotation, if
      // loosely.
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                         (corner & 4) ? 0.5f : -0.5f);
        const Vec3 w(m * Vec4(local, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    }
    const Vec3 at = caster->GetTransform().Position();
    if (lo.x > hi.x) lo = hi = at;  // no meshes: a small blob right under the object
    // The factor makes the radius a little over half the wider side: 2 units wide gives 1.1. Only
    // x and z count, since the blob lies flat.
    const float radius = caster->Radius() > 0
                             ? caster->Radius()
                             : std::max(0.05f, 0.55f * std::max(hi.x - lo.x, hi.z - lo.z));
    // Lifted by 0.01 so that the blob does not coincide with ground the object rests on.
    const Vec3 centre((lo.x + hi.x) * 0.5f, lo.y + 0.01f, (lo.z + hi.z) * 0.5f);
    shadows_.push_back({centre, radius, ColorF{0, 0, 0, caster->Strength()}});
  }
}

// Sorts small records first, then writes six vertices per sprite in the sorted order. Submit
// expects quad i at vertex 6 * i, so spriteOrder_ and spriteVertices_ must be filled in step.
void GlScenePass::CollectSprites(const World& world, const Vec3& eye, const Vec3& forward) {
  spriteOrder_.clear();
  spriteVertices_.clear();
  for (SpriteRenderer* r : RenderList<SpriteRenderer>::All()) {
    if (!InWorld(r, world) || !r->GetSprite()) continue;
    const float depth = glm::dot(r->GetTransform().Position() - eye, forward);
    spriteOrder_.push_back({r, r->SortingOrder(), depth, r->GetSprite()->textureId,
                            static_cast<int>(spriteOrder_.size())});
  }
  if (spriteOrder_.empty()) return;
  // Lower orders first; within an order, far ones first so near ones blend over them.
  // std::sort with the list position as the last key: stable without a scratch allocation.
  std::sort(spriteOrder_.begin(), spriteOrder_.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
  });
  for (const SpriteQuad& q : spriteOrder_) {
    const auto* r = static_cast<const SpriteRenderer*>(q.renderer);
    const Sprite& sprite = *r->GetSprite();
    const Vec2 half = r->DrawSize() * 0.5f;
    const Mat4& m = r->GetTransform().LocalToWorld();
    const ColorF c = Multiply(r->Color(), r->DrawColor());
    float u0 = sprite.uvRect.x, v0 = sprite.uvRect.y;
    float u1 = u0 + sprite.uvRect.z, v1 = v0 + sprite.uvRect.w;
    // Flipping swaps texture coordinates and leaves the corners alone: a range of 0.25 to 0.75 is
    // read from 0.75 to 0.25, and the quad stays in place.
    if (r->FlipX()) std::swap(u0, u1);
    if (r->FlipY()) std::swap(v0, v1);
    // The quad is centred on the object's origin in its local xy plane; its two triangles share
    // the diagonal from p00 to p11.
    const Vec3 p00(m * Vec4(-half.x, -half.y, 0, 1)), p10(m * Vec4(half.x, -half.y, 0, 1));
    const Vec3 p01(m * Vec4(-half.x, half.y, 0, 1)), p11(m * Vec4(half.x, half.y, 0, 1));
    spriteVertices_.insert(spriteVertices_.end(), {{p00, {u0, v0}, c},
                                                   {p10, {u1, v0}, c},
                                                   {p11, {u1, v1}, c},
                                                   {p00, {u0, v0}, c},
                                                   {p11, {u1, v1}, c},
                                                   {p01, {u0, v1}, c}});
  }
}

void GlScenePass::Prepare(const World& world, const Camera& camera) {
  const Transform& ct = camera.GetTransform();
  eye_ = ct.Position();
  forward_ = ct.Forward();
  right_ = ct.Right();
  up_ = ct.Up();
  viewProj_ = camera.ViewProjection();
  atmosphere_ = camera.GetAtmosphere();
  frustum_.From(viewProj_);
  pixelsPerUnit_ =
      camera.PixelHeight() / (2.0f * std::tan(camera.DrawnFieldOfView() * kDeg2Rad * 0.5f));
  CollectMeshes(world, eye_, forward_);
  CollectParticles(world, eye_, forward_);
  CollectShadows(world);
  CollectSprites(world, eye_, forward_);

  // Every mesh instance of the frame in one buffer: opaque ones by shape, then the
  // transparent ones back to front, neighbours of one shape sharing a draw.
  instances_.clear();
  meshDraws_.clear();
  // Grouped by slot, the ground apart (it marks where shadows may fall), with a counting pass:
  // no per-slot lists, so no slot first seen late in a run allocates.
  std::fill(slotCounts_.begin(), slotCounts_.end(), 0);
  for (int key : opaqueSlots_) ++slotCounts_[key];
  int first = 0;
  const int slots = static_cast<int>(meshes_.size());
  for (int key = 0; key < static_cast<int>(slotCounts_.size()); ++key) {
    const int count = slotCounts_[key];
    if (count == 0) continue;
    meshDraws_.push_back({key % slots, first, count, false, key >= 2 * slots, key < slots});
    slotCounts_[key] = first;  // from here on: where the key's next instance goes
    first += count;
  }
  instances_.resize(opaque_.size());
  for (size_t i = 0; i < opaque_.size(); ++i)
    instances_[slotCounts_[opaqueSlots_[i]]++] = opaque_[i];
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) {
              return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
            });
  for (const Transparent& t : transparent_) {
    if (meshDraws_.empty() || !meshDraws_.back().transparent || meshDraws_.back().slot != t.slot)
      meshDraws_.push_back({t.slot, static_cast<int>(instances_.size()), 0, true, false, false});
    instances_.push_back(t.instance);
    ++meshDraws_.back().count;
  }
  billboards_.clear();
  billboards_.insert(billboards_.end(), shadows_.begin(), shadows_.end());
  billboards_.insert(billboards_.end(), particles_.begin(), particles_.end());
}

void GlScenePass::Warm(GlTextures& textures) {
  // Drawn over the middle of the screen with alpha 0, after the frame: the blended kinds reach
  // the rasteriser (some drivers build parts of their shaders only there) yet change no pixel.
  // Opaque meshes would show, so theirs has a zero matrix: every vertex on one point.
  const Mat4 small =
      glm::translate(Mat4(1.0f), Vec3(0, 0, 0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.05f));
  const ColorF clear{1, 1, 1, 0};
  instances_.assign(1, Instance{Mat4(0.0f), clear, 1.0f, 0.0f, 0.0f, 1.0f});
  instances_.push_back(Instance{small, clear, 1.0f, 0.0f, 0.0f, 0.0f});
  meshDraws_.clear();
  meshDraws_.push_back({0, 0, 1, false, false, false});
  meshDraws_.push_back({0, 1, 1, true, false, false});
  // Room for a busy frame's bursts too: the buffer then need not grow in the race.
  constexpr size_t kWarmParticles = 1024;
  const Billboard dot{Vec3(0, 0, 0.5f), 0.05f, clear};
  shadows_.assign(1, dot);
  particles_.assign(kWarmParticles, dot);
  billboards_.assign(kWarmParticles + 1, dot);
  spriteOrder_.assign(1, SpriteQuad{nullptr, 0, 0.0f, 0, 0});
  spriteVertices_.clear();
  for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(1, 0)})
    spriteVertices_.push_back({Vec3(corner * 0.05f, 0.5f), corner, clear});
  viewProj_ = Mat4(1.0f);
  atmosphere_ = {};  // no sky over the finished frame
  right_ = {1, 0, 0};
  up_ = {0, 1, 0};
  GlFrameStats ignored;
  Submit(LightSettings{}, textures, ignored);
  for (auto* list : {&shadows_, &particles_, &billboards_}) list->clear();
  instances_.clear();
  meshDraws_.clear();
  spriteOrder_.clear();
  spriteVertices_.clear();
}

void GlScenePass::DrawMeshes(const MeshDraw& d, GlFrameStats& stats, bool shadowPass) {
  const int whole = meshes_[d.slot].whole;
  const MeshGpu& gpu = meshes_[shadowPass && whole >= 0 ? whole : d.slot];
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t base = static_cast<size_t>(d.first) * sizeof(Instance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(
        2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, lit)));
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(gpu.indexOffset), d.count);
  ++stats.drawCalls;
  if (shadowPass) return;
  stats.meshInstances += d.count;
  stats.triangles += gpu.indexCount / 3 * d.count;
}

// Shadows and particles share this quad, and the caller chooses the program. first counts
// billboards, not bytes; the pointers are moved as in DrawMeshes.
void GlScenePass::DrawBillboards(int first, int count, GlFrameStats& stats) {
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  const size_t base = static_cast<size_t>(first) * sizeof(Billboard);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<void*>(base));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                        reinterpret_cast<void*>(base + offsetof(Billboard, color)));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++stats.drawCalls;
  stats.triangles += 2 * count;
}

void GlScenePass::SetFog(const FogUniforms& u) const {
  const bool on = atmosphere_.Fog();
  glUniform3f(u.eye, eye_.x, eye_.y, eye_.z);
  glUniform3f(u.fog, atmosphere_.fogStart,
              on ? 1.0f / (atmosphere_.fogEnd - atmosphere_.fogStart) : 0.0f, on ? 1.0f : 0.0f);
  glUniform3f(u.color, atmosphere_.fogColor.r, atmosphere_.fogColor.g, atmosphere_.fogColor.b);
}

// The opaque meshes flattened onto the ground, where the ground marked the stencil: each pixel
// is darkened once (the mark is cleared as it is), however many casters overlap there. Every
// shape is closed, so the faces that keep their winding once flattened cover its whole shadow
// on their own: face culling halves the triangles the rasteriser sets up.
void GlScenePass::DrawGroundShadows(const LightSettings& light, GlFrameStats& stats) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  planarProgram_.Use();
  glUniformMatrix4fv(planarViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
  // A light near the horizon would stretch shadows without end.
  Vec3 dir = glm::normalize(light.direction);
  dir.y = std::min(dir.y, -0.25f);
  glUniform3f(planarLightDir_, dir.x, dir.y, dir.z);
  // Past the fog's end nothing shows, shadows included; without fog, as far as the camera sees.
  const float reach = atmosphere_.Fog() ? atmosphere_.fogEnd : 1e30f;
  glUniform3f(planarPlane_, atmosphere_.groundHeight,
              std::clamp(atmosphere_.shadowStrength, 0.0f, 1.0f), reach);
  SetFog(planarFog_);
  // Neighbouring draws of one shape (its face sets) as one.
  for (size_t i = 0; i < meshDraws_.size() && meshDraws_[i].casts;) {
    MeshDraw whole = meshDraws_[i];
    const int shape = meshes_[whole.slot].whole;
    for (++i;
         i < meshDraws_.size() && meshDraws_[i].casts && meshes_[meshDraws_[i].slot].whole == shape;
         ++i)
      whole.count += meshDraws_[i].count;
    DrawMeshes(whole, stats, true);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glStencilFunc(GL_ALWAYS, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlScenePass::Submit(const LightSettings& light, GlTextures& textures, GlFrameStats& stats) {
  if (!instances_.empty())
    Upload(instances_.data(), instances_.size() * sizeof(Instance), instanceVbo_,
           instanceCapacity_);
  const bool groundShadows = atmosphere_.shadows;
  if (atmosphere_.sky) sky_.Draw(viewProj_, eye_, atmosphere_, stats);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes wind clockwise seen from outside.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  if (!billboards_.empty())
    Upload(billboards_.data(), billboards_.size() * sizeof(Billboard), billboardVbo_,
           billboardCapacity_);

  meshProgram_.Use();
  glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
  const Vec3 dir = glm::normalize(light.direction);
  glUniform3f(meshLightDir_, dir.x, dir.y, dir.z);
  glUniform3f(meshLightColor_, light.color.r * light.intensity, light.color.g * light.intensity,
              light.color.b * light.intensity);
  glUniform3f(meshAmbient_, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform3f(meshGroundAmbient_, light.groundAmbient.r, light.groundAmbient.g,
              light.groundAmbient.b);
  SetFog(meshFog_);
  size_t d = 0;
  // With ground shadows, the ground marks the stencil where it shows; the rest clear the mark
  // where they hide it.
  if (groundShadows) {
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  }
  for (; d < meshDraws_.size() && !meshDraws_[d].transparent; ++d) {
    if (groundShadows) glStencilFunc(GL_ALWAYS, meshDraws_[d].ground ? 1 : 0, 0xFF);
    DrawMeshes(meshDraws_[d], stats);
  }
  if (groundShadows) {
    DrawGroundShadows(light, stats);
    glDisable(GL_STENCIL_TEST);
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  if (!shadows_.empty() && !groundShadows) {
    glDisable(GL_CULL_FACE);
    blobProgram_.Use();
    glUniformMatrix4fv(blobViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    SetFog(blobFog_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawBillboards(0, static_cast<int>(shadows_.size()), stats);
    stats.shadows += static_cast<int>(shadows_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  if (d < meshDraws_.size()) {
    glEnable(GL_CULL_FACE);
    meshProgram_.Use();
    for (; d < meshDraws_.size(); ++d) DrawMeshes(meshDraws_[d], stats);
  }
  glDisable(GL_CULL_FACE);

  if (!spriteOrder_.empty()) {
    spriteProgram_.Use();
    glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform1i(spriteTexture_, 0);
    SetFog(spriteFog_);
    Upload(spriteVertices_.data(), spriteVertices_.size() * sizeof(SpriteVertex), spriteVbo_,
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
      stats.triangles += static_cast<int>(2 * (j - i));
      i = j;
    }
    stats.sprites += static_cast<int>(spriteOrder_.size());
  }

  if (!particles_.empty()) {
    particleProgram_.Use();
    glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform3f(particleRight_, right_.x, right_.y, right_.z);
    glUniform3f(particleUp_, up_.x, up_.y, up_.z);
    SetFog(particleFog_);
    DrawBillboards(static_cast<int>(shadows_.size()), static_cast<int>(particles_.size()), stats);
    stats.particles += static_cast<int>(particles_.size());
  }

  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
