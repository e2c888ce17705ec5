/*
 * Fetches the current world's size record, by reference or as a copy.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"

namespace engine {

Screen::Size& Screen::Current() {
  return CurrentLocal<Size>();
}

Screen::Size Screen::Dimensions() {
  return Current();
}

}  // namespace engine
