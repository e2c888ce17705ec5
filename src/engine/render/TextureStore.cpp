/*
 * Keeps pictures made by code in one process-wide map under integer ids. Create and Update let in
 * only pixels that Valid accepts, and CopyOpaque works through Find and Create.
 */
#include "engine/render/TextureStore.h"

#include <unordered_map>

namespace engine {
namespace {

struct Store {
  std::unordered_map<int, TextureData> textures;
  // Starts at 1, as 0 means no texture; ids are not reused.
  int nextId = 1;
};
Store& TheStore() {
  static Store store;
  return store;
}
// Widened before multiplying, so a large picture does not overflow int. 2 by 2 needs 16 bytes;
// extra ones pass.
bool Valid(int width, int height, const std::vector<uint8_t>& rgba) {
  return width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * height * 4;
}

}  // namespace

int TextureStore::CopyOpaque(int id, std::string name) {
  const TextureData* source = Find(id);
  if (!source) return 0;
  std::vector<uint8_t> rgba = source->rgba;
  // Alpha is each pixel's fourth byte: 3, 7, 11 and so on.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return Create(std::move(name), source->width, source->height, std::move(rgba), source->smooth);
}

int TextureStore::Create(std::string name, int width, int height, std::vector<uint8_t> rgba,
                         bool smooth) {
  if (!Valid(width, height, rgba)) return 0;
  Store& store = TheStore();
  const int id = store.nextId++;
  store.textures[id] = TextureData{std::move(name), width, height, std::move(rgba), smooth, 1};
  return id;
}

bool TextureStore::Update(int id, int width, int height, std::vector<uint8_t> rgba) {
  auto it = TheStore().textures.find(id);
  if (it == TheStore().textures.end() || !Valid(width, height, rgba)) return false;
  it->second.width = width;
  it->second.height = height;
  it->second.rgba = std::move(rgba);
  ++it->second.version;
  return true;
}

void TextureStore::Destroy(int id) {
  TheStore().textures.erase(id);
}

// The pointer survives later Creates, but not Destroy of its id.
const TextureData* TextureStore::Find(int id) {
  auto it = TheStore().textures.find(id);
  return it == TheStore().textures.end() ? nullptr : &it->second;
}

}  // namespace engine
