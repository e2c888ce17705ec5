#pragma once
// Puts the engine services into a world and boots the game the way the program does; tests use
// the same entry points so that they run the real scenes.
#include <string>

namespace engine {
class World;
}

namespace content {

struct RuntimeOptions {
  // Sound through the device (SDL_mixer); otherwise the null backend.
  bool sound = false;
  // A null renderer; off when the caller adds the GL renderer of a window itself.
  bool nullRender = true;
};

// Physics, input (with the UI pointer feed), UI events, audio and a null renderer. The GL
// renderer replaces the null one where a window exists.
void InstallServices(engine::World& world, const RuntimeOptions& options = {});
// Starts drawing the glyphs of the player's texts (in the chosen language), the digits and,
// with the debug menu, its Latin letters on worker threads, and loading the default font with
// them. A window run calls it as early as it can, before the renderer needs the font; a run
// without a window asks for the digits only (`texts` false). With a data folder set, the glyphs
// drawn by an earlier run are read from its glyph cache instead.
void PrepareGlyphs(bool texts = true);
// The data folder's glyph cache; empty when no data folder is set.
std::string GlyphCacheFile();
// Before the first scene: frame settings and the start-up managers; then the boot scene.
void Boot(engine::World& world);

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainScene = "MainStage";

}  // namespace content
