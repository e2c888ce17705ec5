#pragma once
// GL copies of the TextureStore's pictures by their ids (uploaded when first drawn and again
// after an update), a white texel for untextured draws, and the font atlas kept in step with its
// glyphs.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
}

namespace engine::gl {

class GlTextures {
 public:
  GlTextures() = default;
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  void Init();
  // The texture behind `id`; the white texel for 0 or an unknown id.
  unsigned Get(int id);
  unsigned White() const { return white_; }
  // Stores RGBA pixels (rows top first) and returns the id sprites and materials use.
  int Create(const uint8_t* rgba, int width, int height, bool smooth = true);
  // The font's atlas as a one-channel texture, re-uploaded when its glyphs changed.
  unsigned FontAtlas(const Font& font);

 private:
  struct AtlasEntry {
    unsigned texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  unsigned white_ = 0;
  struct Uploaded {
    unsigned texture = 0;
    uint64_t version = 0;
  };
  std::unordered_map<int, Uploaded> textures_;
  std::unordered_map<const Font*, AtlasEntry> atlases_;
  std::vector<uint8_t> flipped_;
};

}  // namespace engine::gl
