#include "engine/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

GlShadowMap::~GlShadowMap() {
  if (!HasCurrentContext()) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

bool GlShadowMap::Init(int size) {
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // 24-bit depth as unsigned ints: the one depth texture format GL 3.3, GLES 3 and WebGL 2 share.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler with linear filtering: each look-up is already a 2x2 soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Warning("Render: no shadow map on this GPU (framebuffer status 0x{0:x}); blob shadows",
                 status);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    return false;
  }
  return true;
}

void GlShadowMap::Fit(const Mat4& viewProj, const Vec3& eye, const Vec3& forward,
                      const Vec3& lightDir, float distance) {
  // The eight corners of the view cut off at `distance`, and the sphere round them: a sphere
  // keeps the map's size steady as the camera turns.
  const Mat4 inverse = glm::inverse(viewProj);
  Vec3 corners[8];
  for (int c = 0; c < 4; ++c) {
    const float x = (c & 1) ? 1.0f : -1.0f, y = (c & 2) ? 1.0f : -1.0f;
    const Vec4 n = inverse * Vec4(x, y, -1, 1), f = inverse * Vec4(x, y, 1, 1);
    const Vec3 nearPoint = Vec3(n) / n.w, farPoint = Vec3(f) / f.w;
    const float dn = glm::dot(nearPoint - eye, forward), df = glm::dot(farPoint - eye, forward);
    const float t = df - dn > 1e-4f ? std::clamp((distance - dn) / (df - dn), 0.0f, 1.0f) : 1.0f;
    corners[c] = nearPoint;
    corners[c + 4] = nearPoint + (farPoint - nearPoint) * t;
  }
  Vec3 centre(0);
  for (const Vec3& p : corners) centre += p * 0.125f;
  float radius = 0.1f;
  for (const Vec3& p : corners) radius = std::max(radius, glm::length(p - centre));

  const Vec3 dir = glm::normalize(lightDir);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAt(Vec3(0), dir, up);
  // Whole texels only, so the shadows' edges keep still while the camera glides.
  texelWorld_ = 2.0f * radius / static_cast<float>(std::max(1, size_));
  Vec3 c(view * Vec4(centre, 1));
  c.x = std::floor(c.x / texelWorld_) * texelWorld_;
  c.y = std::floor(c.y / texelWorld_) * texelWorld_;
  // Along the light, view space z grows or shrinks by the handedness in use.
  const float ahead = (view * Vec4(dir, 0)).z > 0 ? 1.0f : -1.0f;
  const float depth = c.z * ahead;
  constexpr float kRoomTowardLight = 40.0f;
  const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                               depth - radius - kRoomTowardLight, depth + radius);
  lightViewProj_ = proj * view;
}

void GlShadowMap::Begin() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::End() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
             previousViewport_[3]);
}

}  // namespace engine::gl
