#include "engine/render/gl/GlTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/text/Font.h"

namespace engine::gl {

GlTextures::~GlTextures() {
  for (auto& [id, tex] : textures_) glDeleteTextures(1, &tex);
  for (auto& [font, entry] : atlases_) glDeleteTextures(1, &entry.texture);
  if (white_) glDeleteTextures(1, &white_);
}

void GlTextures::Init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

unsigned GlTextures::Get(int id) const {
  if (id == 0) return white_;
  auto it = textures_.find(id);
  return it == textures_.end() ? white_ : it->second;
}

int GlTextures::Create(const uint8_t* rgba, int width, int height, bool smooth) {
  if (!rgba || width <= 0 || height <= 0) return 0;
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is the bottom one; texture coordinates count from the bottom too.
  std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba + (height - 1 - y) * row, row, flipped.data() + y * row);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const int id = nextId_++;
  textures_[id] = tex;
  return id;
}

void GlTextures::Destroy(int id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second);
  textures_.erase(it);
}

unsigned GlTextures::FontAtlas(const Font& font) {
  AtlasEntry& entry = atlases_[&font];
  if (entry.texture && entry.version == font.AtlasVersion()) return entry.texture;
  if (!entry.texture) {
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Kept as stored (top row first); the text shader samples with y down.
  if (entry.width != font.AtlasWidth() || entry.height != font.AtlasHeight()) {
    entry.width = font.AtlasWidth();
    entry.height = font.AtlasHeight();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, entry.width, entry.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry.width, entry.height, GL_RED, GL_UNSIGNED_BYTE,
                    font.AtlasPixels().data());
  }
  entry.version = font.AtlasVersion();
  return entry.texture;
}

}  // namespace engine::gl
