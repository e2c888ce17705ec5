/*
 * Draws the canvases' images and text as one stream of textured quads. Each frame Draw finds the
 * root canvases, Collect walks their graphics in order, and AddGraphic turns each into quads that
 * AddQuad clips and appends to the vertex list and its batches. Gathering comes before the pass's
 * own draw state is set, because it can upload textures and rebuild labels. Quads are never
 * reordered, so later graphics cover earlier ones without a depth test. A frame may be gathered
 * twice when the font atlas has filled up.
 */
#include "engine/render/gl/GlUiPass.h"

#include <epoxy/gl.h>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/text/AtlasLabels.h"
#include "engine/text/Font.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/SdfTextGeometryProvider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewportMask.h"

namespace engine::gl {
namespace {

// The attribute locations must match those set up in Init. AddQuad writes the same params to all
// six vertices of a quad, so interpolation leaves them constant and the fragment shader can branch
// on x.
constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
void main() {
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vParams = aParams;
}
)";
// Distance-field text: the field is 0.5 on the glyph's edge and rises inwards; the outline is
// the band between the edge and a threshold moved outwards by its width.
constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  if (vParams.x < 0.5) {
    fragColor = texture(uImage, vUv) * vColor;
    return;
  }
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.75, 1e-4);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float outline = clamp(vParams.y, 0.0, 1.0);
  vec4 c = vColor;
  if (outline > 0.0) {
    float edge = 0.5 - 0.5 * outline;
    float cover = smoothstep(edge - w, edge + w, d);
    c = mix(vOutline, vColor, fill);
    c.a *= cover;
  } else {
    c.a *= fill;
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Alpha is multiplied too, so a label at 0.5 with a glyph at 0.5 draws at 0.25.
ColorF Multiply(const ColorF& a, const ColorF& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

GlUiPass::~GlUiPass() {
  if (!HasCurrentContext()) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

bool GlUiPass::Init() {
  if (!program_.Build("ui", kUiVs, kUiFs)) return false;
  projection_ = program_.Uniform("uProjection");
  imageSampler_ = program_.Uniform("uImage");
  atlasSampler_ = program_.Uniform("uAtlas");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so vbo_ must be bound
  // before the attributes. Draw can later reallocate that same buffer without touching the vertex
  // array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, params)));
  glBindVertexArray(0);
  return true;
}

void GlUiPass::AddQuad(const Vec2 cornersIn[4], const Vec2 uvIn[4], const ColorF& color,
                       const ColorF& outline, const Vec4& params, unsigned image, unsigned atlas) {
  Vec2 corners[4] = {cornersIn[0], cornersIn[1], cornersIn[2], cornersIn[3]};
  Vec2 uv[4] = {uvIn[0], uvIn[1], uvIn[2], uvIn[3]};
  // Clip edits the local copies, leaving the caller's arrays alone; a quad wholly outside adds
  // neither vertices nor a batch.
  if (clipping_ && !Clip(corners, uv)) return;
  // A quad joins the open batch unless it needs a different texture in a slot already taken.
  Batch* b = batches_.empty() ? nullptr : &batches_.back();
  // An image and an atlas sit in separate slots, so a plain quad followed by text shares one draw
  // call. With image A, atlas T, image A, all three join; a following image B opens a new batch.
  // Only the last batch is ever extended, which keeps the drawing order.
  if (!b || (image && b->image && b->image != image) || (atlas && b->atlas && b->atlas != atlas)) {
    batches_.push_back({0, 0, static_cast<int>(vertices_.size()), 0});
    b = &batches_.back();
  }
  if (image) b->image = image;
  if (atlas) b->atlas = atlas;
  // corners: bottom-left, top-left, top-right, bottom-right.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) vertices_.push_back({corners[i], uv[i], color, outline, params});
  b->count += 6;
}

bool GlUiPass::Clip(Vec2 corners[4], Vec2 uv[4]) const {
  const Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
  const Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
  // Merely touching the clip edge counts as outside, since nothing of the quad would show.
  if (hi.x <= clip_.XMin() || lo.x >= clip_.XMax() || hi.y <= clip_.YMin() || lo.y >= clip_.YMax())
    return false;
  // Only upright quads are cut (bottom-left, top-left, top-right, bottom-right); a turned one
  // inside a viewport is drawn whole.
  const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                       corners[0].y == corners[3].y && corners[1].y == corners[2].y;
  // A quad without width or height is passed on uncut, because uvAt would divide by zero.
  if (!upright || hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return true;
  const Vec2 cutLo = glm::max(lo, clip_.Min());
  const Vec2 cutHi = glm::min(hi, clip_.Max());
  const Vec2 uvLo = uv[0], uvHi = uv[2];
  // Finds the texture coordinate at a point by its share of the way from corner 0 to corner 2. A
  // quad from x = 0 to 100 cut at x = 25 gets t = 0.25, so u running 0 to 1 starts at 0.25. For a
  // mirrored quad both differences are negative, so the share still holds.
  const auto uvAt = [&](const Vec2& p) {
    const Vec2 t = (p - corners[0]) / (corners[2] - corners[0]);
    return uvLo + (uvHi - uvLo) * t;
  };
  const Vec2 cut[4] = {cutLo, {cutLo.x, cutHi.y}, cutHi, {cutHi.x, cutLo.y}};
  Vec2 cutUv[4];
  // All four are worked out before any corner is overwritten, because uvAt reads corners by
  // reference.
  for (int i = 0; i < 4; ++i) cutUv[i] = uvAt(cut[i]);
  for (int i = 0; i < 4; ++i) {
    corners[i] = cut[i];
    uv[i] = cutUv[i];
  }
  return true;
}

void GlUiPass::AddGraphic(Graphic& g, GlTextures& textures, SdfTextGeometryProvider* text) {
  const ColorF color = g.DrawColor();
  if (color.a <= 0.0f) return;
  // Set for each graphic and read by AddQuad, so it must come before any quad is added.
  clipping_ = ViewportMask::ClipFor(g.Owner(), clip_);
  RectTransform* rect = g.Rect();
  if (auto* label = dynamic_cast<RichTextLabel*>(&g)) {
    if (!text || !text->GetFont()) return;
    if (!text->IsCurrent(*label))
      label->ForceMeshUpdate();
    else
      label->UpdateGeometryIfStale();
    // Asked for after the geometry update, so glyphs added by that update are in the upload. The
    // texture name stays the same, so batches already holding it see the new glyphs as well.
    const unsigned atlas = textures.FontAtlas(*text->GetFont());
    const Mat4& m = label->GetTransform().LocalToWorld();
    ColorF outline = label->OutlineColor();
    // Only the fill goes through Multiply, so the outline takes its inherited fade here.
    outline.a *= label->InheritedAlpha();
    // x = 1 selects the distance-field branch of the shader and y is the outline width. At 0.4 the
    // outer threshold is 0.5 - 0.2 = 0.3, so field values between 0.3 and 0.5 show the outline
    // colour.
    const Vec4 params(1.0f, label->OutlineWidth(), 0, 0);
    for (const GlyphQuad& q : label->Geometry().quads) {
      const Vec2 local[4] = {q.min, {q.min.x, q.max.y}, q.max, {q.max.x, q.min.y}};
      Vec2 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = Vec2(m * Vec4(local[i], 0.0f, 1.0f));
      const Vec2 uv[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
      AddQuad(corners, uv, Multiply(color, q.color), outline, params, 0, atlas);
    }
    return;
  }
  if (!rect) return;
  Vec3 world[4];
  rect->GetWorldCorners(world);
  const Vec2 corners[4] = {Vec2(world[0]), Vec2(world[1]), Vec2(world[2]), Vec2(world[3])};
  Vec4 uvRect(0, 0, 1, 1);
  unsigned image = textures.White();
  if (auto* img = dynamic_cast<Image*>(&g); img && img->GetSprite()) {
    uvRect = img->GetSprite()->uvRect;
    image = textures.Get(img->GetSprite()->textureId);
  }
  // uvRect holds an origin in x, y and a size in z, w: (0.5, 0, 0.25, 1) spans u from 0.5 to 0.75.
  // The order follows the corners, bottom-left first.
  const Vec2 uv[4] = {{uvRect.x, uvRect.y},
                      {uvRect.x, uvRect.y + uvRect.w},
                      {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                      {uvRect.x + uvRect.z, uvRect.y}};
  AddQuad(corners, uv, color, ColorF{0, 0, 0, 0}, Vec4(0), image, 0);
}

void GlUiPass::Collect(GlTextures& textures, SdfTextGeometryProvider* text) {
  // Starting empty lets Draw call this twice in a frame without doubling the quads.
  vertices_.clear();
  batches_.clear();
  for (Canvas* canvas : canvases_) {
    // A resized window re-lays the canvas before it draws (a no-op when the size is unchanged).
    canvas->RefreshScreenSize();
    graphics_.clear();
    canvas->CollectGraphics(graphics_);
    for (Graphic* g : graphics_) AddGraphic(*g, textures, text);
  }
}

void GlUiPass::Draw(const World& world, GlTextures& textures, SdfTextGeometryProvider* text,
                    GlFrameStats& stats) {
  // Glyphs drawn ahead go into the atlas now, before the text that needs them first shows.
  if (Font* font = text ? text->GetFont().get() : nullptr) font->AddPreparedGlyphs();
  Canvas::CollectRootCanvases(world, canvases_);
  Collect(textures, text);
  ++draws_;
  // Glyphs stay in the atlas after their text has gone, so over a session it fills up. Then the
  // atlas is emptied the one way every full atlas is (the tracked labels come back first) and
  // the text on screen now is built again; when even that does not fit, the
  // clear is tried again only now and then rather than every frame.
  if (Font* font = text ? text->GetFont().get() : nullptr;
      font && font->AtlasFull() && draws_ >= nextClearDraw_) {
    AtlasLabels::ClearAndReapply(*font);
    // The quads gathered before the clear carry texture coordinates into the old atlas layout, so
    // everything is gathered anew.
    Collect(textures, text);
    if (font->AtlasFull()) nextClearDraw_ = draws_ + kAtlasClearRetryDraws;
  }
  if (vertices_.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  // Maps pixels with the origin at the bottom left to clip space: at a width of 800, x = 200 lands
  // at -0.5.
  const Mat4 projection = glm::orthoLH_NO(0.0f, static_cast<float>(Screen::Width()), 0.0f,
                                          static_cast<float>(Screen::Height()), -1.0f, 1.0f);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
  glUniform1i(imageSampler_, 0);
  glUniform1i(atlasSampler_, 1);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // At least doubling keeps reallocation sizes from creeping up: a capacity of 1000 asked for 1200
  // becomes 2000, while 3000 is taken as it is.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Passing null gives the buffer fresh storage, so the driver need not wait for earlier draws
  // still reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  for (const Batch& b : batches_) {
    glActiveTexture(GL_TEXTURE0);
    // An unused slot gets the white texel, so both samplers have a complete texture bound.
    glBindTexture(GL_TEXTURE_2D, b.image ? b.image : textures.White());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b.atlas ? b.atlas : textures.White());
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++stats.drawCalls;
    stats.triangles += b.count / 3;
  }
  // GlTextures binds without choosing a unit, so unit 0 is made active again for later uploads.
  glActiveTexture(GL_TEXTURE0);
  stats.uiQuads += static_cast<int>(vertices_.size() / 6);
  glBindVertexArray(0);
  // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
  glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
