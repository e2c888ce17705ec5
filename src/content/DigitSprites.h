#pragma once
// The digit pictures of the number displays, drawn at start from the game's font: white digits
// with a dark outline (readable over the white floor), tinted by the display's colour. No image
// files: without a font the digits are flat boxes of the same size.
#include <cstdint>
#include <string>
#include <vector>

#include "motion/SpriteList.h"

namespace engine {
class Font;
}

namespace content {

// The ten digits side by side, straight-alpha RGBA rows top first.
struct DigitPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string from;  // the file it was read from; empty when drawn
};

// The picture DigitSprites() shows: read from `bakedFile` (made with the build, never written),
// else from the data folder's `cacheFile`, else drawn from `font` and written to `cacheFile`. A
// file that is stale or damaged is logged and passed over; an empty name is not used.
DigitPicture MakeDigitPicture(engine::Font& font, const std::string& bakedFile,
                              const std::string& cacheFile);

// Made once per process and shared.
SpriteListPtr DigitSprites();

}  // namespace content
