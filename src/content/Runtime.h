#pragma once
// Puts the engine services into a world and boots the game the way the program does; tests use
// the same entry points so that they run the real scenes.
#include <string>
#include <string_view>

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
// drawn by an earlier run are read from its glyph cache instead, after those of the baked folder.
void PrepareGlyphs(bool texts = true);
// The data folder's glyph cache; empty when no data folder is set.
std::string GlyphCacheFile();
// The folder of files made with the build (the shipped texts' glyphs, the digit sprites), read
// before the data folder's caches and checked the same way; none when empty.
void SetBakedFolder(std::string dir);
// `name` in that folder; empty when there is none.
std::string BakedFile(std::string_view name);
// What the baked glyph file holds: the digits, every language's texts, the debug menu's letters;
// or, for a page that pays for each baked glyph in its download, the digits and English only.
std::string BakedCharacters(bool everyLanguage = true);
// Before the first scene: frame settings and the start-up managers; then the boot scene.
void Boot(engine::World& world);

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainScene = "MainStage";

}  // namespace content
