#pragma once
// Pictures made by code (digit strips, soft dots), kept as RGBA pixels under the integer ids that
// sprites and materials carry. The GL backend uploads each one the first time it is drawn, so
// content can make textures in headless runs and before any window exists.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureData {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first
  bool smooth = true;         // bilinear filtering; false keeps pixels sharp
  uint64_t version = 1;       // bumped by Update
};

class TextureStore {
 public:
  // 0 (nothing stored) when the size is not positive or the pixels are too few.
  static int Create(std::string name, int width, int height, std::vector<uint8_t> rgba,
                    bool smooth = true);
  // Replaces the pixels of `id` (same rules as Create); false for an unknown id.
  static bool Update(int id, int width, int height, std::vector<uint8_t> rgba);
  static void Destroy(int id);
  // A new texture of the same size with `id`'s colours and every alpha opaque (an RGB copy);
  // 0 for an unknown id. Every texture keeps its pixels here, so a copy needs no GPU read-back.
  static int CopyOpaque(int id, std::string name);
  // Null for 0 and unknown ids.
  static const TextureData* Find(int id);
};

}  // namespace engine
