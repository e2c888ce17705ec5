#pragma once
// Draws one camera's view of the world: its sky, lit meshes (instanced per shape), their shadows
// on the ground or blobs under shadow casters, sprites and particle billboards, all fading into
// the fog. Owns its GL objects; needs a current context (with a stencil buffer for the shadows).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlSkyPass.h"

namespace engine {
class Camera;
class World;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

class GlTextures;

// One directional light plus ambient light from the sky above and the ground below: a face
// turned up gets `ambient`, one turned down `groundAmbient`, one on its side half of each.
struct LightSettings {
  // The way the light travels: from high on the left and a little behind a camera looking down
  // +z, so that shadows fall beside what casts them, where the camera sees them.
  Vec3 direction = glm::normalize(Vec3(0.75f, -1.0f, 0.3f));
  ColorF color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.75f;
  ColorF ambient{0.45f, 0.48f, 0.56f, 1.0f};
  ColorF groundAmbient{0.34f, 0.33f, 0.35f, 1.0f};
};

class GlScenePass {
 public:
  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  // The buffers and meshes; the shaders wait for BuildPrograms.
  bool Init();
  // The shader programs, built apart so that a first frame without 3D does not wait for them.
  bool BuildPrograms();
  bool ProgramsBuilt() const { return programsBuilt_; }
  // Gathers and sorts what `camera` sees (no GL calls), then issues the draws.
  void Prepare(const World& world, const Camera& camera);
  void Submit(const LightSettings& light, GlTextures& textures, GlFrameStats& stats);
  // Issues every kind of draw Submit makes once, with nothing to show (zero-sized meshes,
  // billboards and sprites), so that the driver builds its shaders for them now rather than in
  // the frame that first needs them. Leaves nothing prepared.
  void Warm(GlTextures& textures);

 private:
  static constexpr int kShapeCount = 7;
  // Mesh slots: each shape at every detail (slot = detail * kShapeCount + shape), then the
  // flat-faced shapes' face sets (see FlatFaces).
  static constexpr int kBaseSlots = kMeshDetailCount * kShapeCount;
  // Round shapes narrower than this on screen (pixels) draw at half detail, and narrower than
  // the second at low detail: the facets they lose are under a pixel deep (a 12-gon strays
  // 1.7 % of its width from the circle, a 6-gon 6.7 %).
  static constexpr float kHalfDetailPixels = 56.0f;
  static constexpr float kLowDetailPixels = 14.0f;
  // A shape with up to this many flat faces (a box has six) gets an index range per subset of
  // them, so that faces turned away from the camera are not submitted at all.
  static constexpr int kMaxFlatFaces = 6;
  struct MeshGpu {
    unsigned vao = 0, vbo = 0, ibo = 0;  // variant slots share their shape's buffers
    int indexCount = 0;
    size_t indexOffset = 0;  // bytes into ibo
    int whole = -1;          // the slot with every face of the shape: shadows need them all
  };
  // The flat faces of a shape's mesh as local planes (outward normal, offset); the slot
  // of face subset `mask` is firstSlot + mask.
  struct FlatFaces {
    int count = 0;
    int firstSlot = -1;
    std::array<Vec4, kMaxFlatFaces> planes{};
  };
  struct Instance {
    Mat4 model;
    ColorF color;
    float lit;
    float pattern;  // a SurfacePattern
    float ground;   // 1: receives ground shadows
    float casts;    // 1: casts them
  };
  struct Transparent {
    float depth;
    int slot;
    int seq;
    Instance instance;
  };
  struct Billboard {
    Vec3 position;
    float size;
    ColorF color;
  };
  struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    ColorF color;
  };
  struct SpriteQuad {
    const void* renderer;
    int order;
    float depth;
    int texture;
    int seq;
  };

  struct MeshDraw {
    int slot;
    int first;
    int count;
    bool transparent;
    bool ground;
    bool casts;
  };
  struct Frustum {
    Vec4 planes[6];
    void From(const Mat4& viewProj);
    bool Outside(const Vec3& centre, float radius) const;
  };
  // The mesh slot to draw `model` with; -1 when nothing of it can show (outside the view).
  int Slot(PrimitiveShape shape, const Mat4& model) const;
  void AddOpaque(int slot, const Instance& instance);
  void CollectMeshes(const World& world, const Vec3& eye, const Vec3& forward);
  void CollectParticles(const World& world, const Vec3& eye, const Vec3& forward);
  void CollectShadows(const World& world);
  void CollectSprites(const World& world, const Vec3& eye, const Vec3& forward);
  // `shadowPass`: flattened onto the ground, counted as a draw call only.
  void DrawMeshes(const MeshDraw& draw, GlFrameStats& stats, bool shadowPass = false);
  void DrawGroundShadows(const LightSettings& light, GlFrameStats& stats);
  struct FogUniforms {
    int eye = -1, fog = -1, color = -1;
    void Find(const GlProgram& program);
  };
  void SetFog(const FogUniforms& u) const;
  void DrawBillboards(int first, int count, GlFrameStats& stats);
  // Init's parts: the unit meshes with their face sets, the billboard and sprite buffers.
  void UploadMeshes();
  static std::vector<std::pair<size_t, int>> AppendFaceSets(const Mesh& mesh, FlatFaces& flat,
                                                            std::vector<uint32_t>& indices);
  void UploadMesh(MeshGpu& gpu, const std::vector<float>& interleaved,
                  const std::vector<uint32_t>& indices);
  void BuildBillboardQuad();
  void BuildSpriteBuffer();
  void Upload(const void* data, size_t bytes, unsigned buffer, size_t& capacity);

  std::vector<MeshGpu> meshes_;
  std::array<FlatFaces, kBaseSlots> flat_{};
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0, billboardVbo_ = 0;
  size_t billboardCapacity_ = 0;
  unsigned spriteVao_ = 0, spriteVbo_ = 0;
  size_t spriteCapacity_ = 0;
  GlProgram meshProgram_, blobProgram_, particleProgram_, spriteProgram_, planarProgram_;
  int meshViewProj_ = -1, meshLightDir_ = -1, meshLightColor_ = -1, meshAmbient_ = -1;
  int meshGroundAmbient_ = -1;
  int planarViewProj_ = -1, planarLightDir_ = -1, planarPlane_ = -1;
  FogUniforms meshFog_, blobFog_, particleFog_, spriteFog_, planarFog_;
  GlSkyPass sky_;
  bool programsBuilt_ = false;
  Atmosphere atmosphere_;  // the prepared camera's
  int blobViewProj_ = -1;
  int particleViewProj_ = -1, particleRight_ = -1, particleUp_ = -1;
  int spriteViewProj_ = -1, spriteTexture_ = -1;

  std::vector<Instance> opaque_;  // in gathering order, with their slots
  std::vector<int> opaqueSlots_;
  std::vector<int> slotCounts_;
  std::vector<Transparent> transparent_;
  std::vector<Instance> instances_;
  std::vector<MeshDraw> meshDraws_;
  std::vector<Billboard> billboards_;
  Frustum frustum_{};
  Mat4 viewProj_{1};
  float pixelsPerUnit_ = 1;
  Vec3 eye_{0}, forward_{0, 0, 1}, right_{1, 0, 0}, up_{0, 1, 0};
  std::vector<Billboard> particles_;
  std::vector<Billboard> shadows_;
  std::vector<MeshRenderer*> casterMeshes_;
  std::vector<SpriteQuad> spriteOrder_;
  std::vector<SpriteVertex> spriteVertices_;
};

}  // namespace engine::gl
