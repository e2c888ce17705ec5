/*
 * Keeps GL copies of pictures and font atlases, each tagged with the version it was uploaded from.
 * A lookup compares that tag with its source and uploads again only when the two differ, reusing
 * the same texture name, so a name handed out earlier also shows the new pixels. Init has to run
 * first with a context current, since the white texel it makes is the answer for ids that lead
 * nowhere. Lookups that upload bind to whichever texture unit is active.
 */
#include "engine/render/gl/GlTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/text/Font.h"

namespace engine::gl {

GlTextures::~GlTextures() {
  // GL calls need a current context, so with none the names are simply dropped.
  if (!HasCurrentContext()) return;
  for (auto& [id, up] : textures_) glDeleteTextures(1, &up.texture);
  for (auto& [font, entry] : atlases_) glDeleteTextures(1, &entry.texture);
  if (white_) glDeleteTextures(1, &white_);
}

void GlTextures::Init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

unsigned GlTextures::Get(int id) {
  if (id == 0) return white_;
  const TextureData* data = TextureStore::Find(id);
  auto it = textures_.find(id);
  if (!data) {
    // Destroyed in the store: let the GL copy go too.
    if (it != textures_.end()) {
      glDeleteTextures(1, &it->second.texture);
      textures_.erase(it);
    }
    return white_;
  }
  if (it != textures_.end() && it->second.version == data->version) return it->second.texture;
  Uploaded& up = textures_[id];
  if (!up.texture) glGenTextures(1, &up.texture);
  glBindTexture(GL_TEXTURE_2D, up.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is the bottom one; texture coordinates count from the bottom too.
  const int w = data->width, h = data->height;
  flipped_.resize(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // Row y is read from row h - 1 - y: with h = 3, output row 0 comes from stored row 2 and row 1
  // stays in place.
  for (int y = 0; y < h; ++y)
    std::copy_n(data->rgba.data() + (h - 1 - y) * row, row, flipped_.data() + y * row);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped_.data());
  const GLint filter = data->smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  up.version = data->version;
  return up.texture;
}

int GlTextures::Create(const uint8_t* rgba, int width, int height, bool smooth) {
  // Bad input yields id 0, which Get turns into the white texel.
  if (!rgba || width <= 0 || height <= 0) return 0;
  std::vector<uint8_t> pixels(rgba, rgba + static_cast<size_t>(width) * height * 4);
  return TextureStore::Create("", width, height, std::move(pixels), smooth);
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
  // One-byte pixels make rows of any length, and GL's default alignment of 4 would read a 510-wide
  // row as 512 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Kept as stored (top row first); the text shader samples with y down.
  if (entry.width != font.AtlasWidth() || entry.height != font.AtlasHeight()) {
    entry.width = font.AtlasWidth();
    entry.height = font.AtlasHeight();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, entry.width, entry.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
  } else {
    // The size is unchanged, so the existing storage is overwritten. A new entry starts at 0 by 0
    // and so takes the allocating branch first.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry.width, entry.height, GL_RED, GL_UNSIGNED_BYTE,
                    font.AtlasPixels().data());
  }
  entry.version = font.AtlasVersion();
  return entry.texture;
}

}  // namespace engine::gl
