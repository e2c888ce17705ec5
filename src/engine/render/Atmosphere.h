#pragma once
// What a camera sees around and beyond the course: a sky gradient in place of the flat background,
// distance fog that fades far things into the horizon, and shadows cast by the directional light.
// Everything is off by default, so a bare camera clears to its background colour as it always did.
#include "engine/core/MathTypes.h"

namespace engine {

struct Atmosphere {
  // The sky: `zenith` straight up, `horizon` at eye level, `below` under the horizon.
  bool sky = false;
  ColorF zenith{0.33f, 0.58f, 0.92f, 1.0f};
  ColorF horizon{0.86f, 0.93f, 0.98f, 1.0f};
  ColorF below{0.74f, 0.80f, 0.88f, 1.0f};
  // Fog from `fogStart` to `fogEnd` (world units from the eye) toward `fogColor`; none while
  // fogEnd <= fogStart. Pick the horizon colour so that the far course melts into the sky.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  ColorF fogColor{0.86f, 0.93f, 0.98f, 1.0f};
  // Shadows of the opaque meshes cast along the directional light onto the ground plane at
  // `groundHeight`, where ground meshes (Material::Ground) show; the blob shadows stand in where
  // this is off. `shadowStrength`: how dark a shadow is, 0 to 1.
  bool shadows = false;
  float groundHeight = 0.0f;
  float shadowStrength = 0.35f;

  bool Fog() const { return fogEnd > fogStart; }
};

}  // namespace engine
