/*
 * Fills the viewport with a sky gradient by working out a view ray for each pixel. Init builds the
 * program and looks up its uniforms, and has to succeed before Draw. Draw hands over the inverse
 * view-projection, eye and colours, then issues one triangle.
 */
#include "engine/render/gl/GlSkyPass.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GlFrameStats.h"

namespace engine::gl {
namespace {

// The corners come from the vertex number, so the triangle needs no buffer.
constexpr const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Both branches give uHorizon at dir.y = 0, so no seam shows there; dir.y = -0.125 is halfway to
// uBelow and -0.25 reaches it.
constexpr const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  // A wide soft band at the horizon; the blue deepens slowly up to the zenith.
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, pow(up, 0.55));
  vec3 ground = mix(uHorizon, uBelow, smoothstep(0.0, 0.25, -dir.y));
  fragColor = vec4(dir.y >= 0.0 ? sky : ground, 1.0);
}
)";

}  // namespace

GlSkyPass::~GlSkyPass() {
  // GL ignores the name 0, so this also holds when Init failed or never ran.
  if (HasCurrentContext()) glDeleteVertexArrays(1, &vao_);
}

bool GlSkyPass::Init() {
  if (!program_.Build("sky", kSkyVs, kSkyFs)) return false;
  invViewProj_ = program_.Uniform("uInvViewProj");
  eye_ = program_.Uniform("uEye");
  zenith_ = program_.Uniform("uZenith");
  horizon_ = program_.Uniform("uHorizon");
  below_ = program_.Uniform("uBelow");
  // Has no attributes, but a core profile context draws nothing without a bound vertex array.
  glGenVertexArrays(1, &vao_);
  return true;
}

void GlSkyPass::Draw(const Mat4& viewProj, const Vec3& eye, const Atmosphere& sky,
                     GlFrameStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_.Use();
  const Mat4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, &inverse[0][0]);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(zenith_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
  glUniform3f(horizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  glUniform3f(below_, sky.below.r, sky.below.g, sky.below.b);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  // Depth testing and writes come back on; blending and face culling stay off, so a later pass
  // that needs them must enable them.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
