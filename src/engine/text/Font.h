#pragma once
// A font for on-screen text: one or more FreeType faces (Latin first, then fallbacks such as a
// Japanese face) and a run-time atlas of signed-distance-field glyphs. Characters are added on
// demand; when the atlas has no room left, adding fails and reports the characters that did not
// fit, and the owner decides when to clear it. One SDF glyph serves every size; outline width
// and colour are applied by the text shader.
//
// Drawing a distance field is slow (milliseconds a glyph), so the characters a game will show
// can be prepared on worker threads while it starts (Prepare, PrepareDefault).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/FontLocator.h"
#include "engine/text/TextGenerator.h"

namespace engine {

struct FontAtlasSettings {
  int atlasWidth = 1024;
  int atlasHeight = 1024;
  // Pixel size the distance fields are rendered at, and their reach beyond the outline.
  int sampleSize = 36;
  int spread = 6;
};

// A glyph in the atlas, in sample-size pixels.
struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // rectangle in the atlas, y down
  float left = 0;                           // bitmap's left edge from the pen
  float top = 0;                            // bitmap's top edge above the baseline
  float advance = 0;
};

class Font : public IGlyphMetrics {
 public:
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null (logged) when none of the files opens.
  static std::shared_ptr<Font> Load(const std::vector<FontFile>& files,
                                    const FontAtlasSettings& atlas = {});
  // The game's font from `settings`, loaded once and shared; null when no font was found.
  static std::shared_ptr<Font> Default();
  // Replaces the faces Default() looks for; the next Default() reloads.
  static void SetDefaultSettings(const FontSettings& settings);
  // Finds and loads the default font on a thread of its own, then prepares `utf8`'s characters
  // (see Prepare, and PrepareCached with a non-empty `cacheFile` or `bakedFile`), so that neither
  // holds up the caller. Default() waits for the load. Does nothing once Default() has run.
  static void PrepareDefault(std::string_view utf8, std::string cacheFile = {},
                             std::string bakedFile = {});

  float Advance(char32_t cp, float fontSize) const override;
  float Ascent(float fontSize) const override;
  float LineHeight(float fontSize) const override;

  // Adds every character of `utf8` not yet in the atlas. False when some did not fit; those
  // characters (once each) go to `missing`. Characters no face has are drawn as the missing-
  // glyph box and do not fail.
  bool TryAddCharacters(std::string_view utf8, std::string* missing = nullptr);
  bool TryAddCharacter(char32_t cp);
  bool HasCharacter(char32_t cp) const { return glyphs_.contains(cp); }
  // Null when the character is not in the atlas.
  const AtlasGlyph* FindGlyph(char32_t cp) const;
  // Drops every glyph and keeps the atlas size.
  void ClearAtlas();

  // Draws the distance fields of `utf8`'s characters on up to `threads` workers (0: a few, by
  // the machine's cores), each with faces of its own. Adding a prepared character then copies
  // its field; one a worker is drawing right now is waited for, one no worker has reached yet
  // is drawn by the caller. The fields are the same as those drawn on demand.
  void Prepare(std::string_view utf8, int threads = 0);
  // Prepare, but the fields `cacheFile` holds for these faces and settings are taken from it
  // instead of drawn. A stale or damaged file is logged and drawn again. What is drawn is
  // written back (with what the file held) once all is drawn, or what is done when the font
  // goes. The fields read are the ones drawn. Returns how many characters were read.
  // `threads` below 0: only read (where there are no threads): the characters the file lacks are
  // drawn by the caller when added, and nothing is written.
  // `bakedFile`, when given, is the fields made with the build: it is read first, checked the
  // same way, never written, and its fields are not copied into `cacheFile`, which is read only
  // for the characters it lacks.
  int PrepareCached(std::string_view utf8, const std::string& cacheFile, int threads = 0,
                    const std::string& bakedFile = {});
  // What the drawn fields depend on: the faces' file contents, the drawing settings, FreeType's
  // version and the drawing code's. 0 when a face file cannot be read. Reads the font files the
  // first time.
  uint64_t FieldKey();
  // Puts the prepared glyphs that are ready into the atlas, in the order they were asked for,
  // while they fit (a glyph left out does not make the atlas full). Glyphs placed ahead this way
  // are there before their text first shows, so that frame uploads nothing. Returns how many.
  int AddPreparedGlyphs();
  // Prepared characters whose fields are drawn.
  int PreparedReady() const;
  // The last add ran out of room.
  bool AtlasFull() const { return atlasFull_; }
  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

  // One byte a texel, rows top first; Version() changes whenever the pixels do.
  const std::vector<uint8_t>& AtlasPixels() const { return pixels_; }
  int AtlasWidth() const { return settings_.atlasWidth; }
  int AtlasHeight() const { return settings_.atlasHeight; }
  uint64_t AtlasVersion() const { return version_; }
  // Bumped by ClearAtlas: geometry built before then points at glyphs that are gone.
  uint64_t ClearCount() const { return clearCount_; }
  int SampleSize() const { return settings_.sampleSize; }
  int Spread() const { return settings_.spread; }
  const std::string& Name() const { return name_; }

 private:
  Font() = default;
  struct Faces;
  struct Field;
  struct Preparation;
  std::unique_ptr<Preparation> NewPreparation(std::string_view utf8) const;
  void StartWorkers(Preparation& prep, int threads) const;
  // Index into faces_ of the first face that has `cp`; -1 when none has it.
  int FaceFor(char32_t cp, unsigned& glyphIndex) const;
  bool Reserve(int w, int h, int& x, int& y);
  // The prepared field of `cp`, waited for or drawn here when need be; null when `cp` was not
  // prepared.
  const Field* PreparedField(char32_t cp);
  static void DrawField(const Faces& faces, char32_t cp, Field& out);
  // Puts a drawn field into the atlas as `cp`'s glyph; false when it does not fit.
  bool Place(char32_t cp, AtlasGlyph glyph, const Field& field);

  std::unique_ptr<Faces> faces_;
  std::vector<FontFile> files_;  // the faces in use, for the workers' own copies
  std::vector<std::unique_ptr<Preparation>> preparations_;
  FontAtlasSettings settings_;
  std::string name_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  mutable std::unordered_map<char32_t, float> advances_;
  std::vector<uint8_t> pixels_;
  float ascent_ = 0;
  float lineHeight_ = 0;
  // Shelf packing: rows of glyphs, each shelf as tall as its tallest glyph.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool atlasFull_ = false;
  uint64_t version_ = 1;
  uint64_t clearCount_ = 0;
  uint64_t fieldKey_ = 0;
};

}  // namespace engine
