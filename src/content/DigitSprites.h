#pragma once
// The digit pictures of the number displays, drawn at start from the game's font: white digits
// with a dark outline (readable over the white floor), tinted by the display's colour. No image
// files: without a font the digits are flat boxes of the same size.
#include "motion/SpriteList.h"

namespace content {

// Made once per process and shared.
SpriteListPtr DigitSprites();

}  // namespace content
