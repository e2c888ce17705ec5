#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

#ifdef __EMSCRIPTEN__
// FreeType's module classes, taken by address only.
extern "C" {
extern const FT_Module_Class tt_driver_class, sfnt_module_class, ft_smooth_renderer_class,
    ft_sdf_renderer_class, ft_bitmap_sdf_renderer_class;
}
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
void* FtAlloc(FT_Memory, long size) {
  return std::malloc(static_cast<size_t>(size));
}
void FtFree(FT_Memory, void* block) {
  std::free(block);
}
void* FtRealloc(FT_Memory, long, long size, void* block) {
  return std::realloc(block, static_cast<size_t>(size));
}
#endif

// FreeType with its modules. In the browser only those the shipped faces need (TrueType
// outlines, the build rewrites the Japanese face's; drawn smooth and as distance fields, no
// auto-hinter: a distance field is drawn large and scaled): a phone downloads the rest for nothing.
FT_Error StartFreeType(FT_Library* library) {
#ifdef __EMSCRIPTEN__
  // FT_Done_FreeType frees this with free().
  auto* memory = static_cast<FT_Memory>(std::malloc(sizeof(FT_MemoryRec_)));
  if (!memory) return FT_Err_Out_Of_Memory;
  memory->user = nullptr;
  memory->alloc = FtAlloc;
  memory->free = FtFree;
  memory->realloc = FtRealloc;
  FT_Error error = FT_New_Library(memory, library);
  if (error) {
    std::free(memory);
    return error;
  }
  for (const FT_Module_Class* module :
       {&tt_driver_class, &sfnt_module_class, &ft_smooth_renderer_class, &ft_sdf_renderer_class,
        &ft_bitmap_sdf_renderer_class}) {
    error = FT_Add_Module(*library, module);
    if (error) {
      FT_Done_FreeType(*library);
      *library = nullptr;
      return error;
    }
  }
  FT_Set_Default_Properties(*library);
  return FT_Err_Ok;
#else
  return FT_Init_FreeType(library);
#endif
}

// One pixel of empty space around each glyph keeps bilinear filtering from bleeding.
constexpr int kPadding = 1;

FontSettings& DefaultSettings() {
  static FontSettings settings;
  return settings;
}
std::shared_ptr<Font>& DefaultFont() {
  static std::shared_ptr<Font> font;
  return font;
}
// Set even when loading fails, so a machine without fonts does not search again at every call.
bool& DefaultTried() {
  static bool tried = false;
  return tried;
}
// The default font being loaded by PrepareDefault.
std::future<std::shared_ptr<Font>>& PendingDefault() {
  static std::future<std::shared_ptr<Font>> pending;
  return pending;
}

// Characters drawn without ink: they keep their advance only.
bool IsBlank(char32_t cp) {
  return cp == '\n' || cp == '\r' || cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

}  // namespace

// A glyph's distance field as FreeType drew it, rows top first and tightly packed.
struct Font::Field {
  // False when FreeType failed. A drawn field may still be 0 by 0, and both cases end up as an
  // advance without pixels.
  bool drawn = false;
  int width = 0, height = 0;
  float left = 0, top = 0;
  std::vector<uint8_t> pixels;
};

struct Font::Faces {
  FT_Library library = nullptr;
  std::vector<FT_Face> faces;
  std::vector<FontFile> files;  // beside faces, to name a face in a warning
  // Faces belong to the library, so they are closed before it.
  ~Faces() {
    for (FT_Face f : faces) FT_Done_Face(f);
    if (library) FT_Done_FreeType(library);
  }
};

// Characters being drawn ahead by workers. Each slot is pending, taken (a worker or the main
// thread draws it) or done; only its taker writes its field, and only before marking it done.
struct Font::Preparation {
  enum : int { kPending = 0, kTaken = 1, kDone = 2 };
  std::vector<char32_t> chars;
  std::unordered_map<char32_t, size_t> index;
  std::vector<Field> fields;
  std::unique_ptr<std::atomic<int>[]> state;
  std::atomic<size_t> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  size_t placedUpTo = 0;  // main thread: AddPreparedGlyphs has looked at the slots before this
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::thread> workers;
  // The cache the drawn fields go back to (none when empty), with the fields it held that
  // were not asked for this time, so that writing it loses none.
  std::string cacheFile;
  uint64_t cacheKey = 0;
  int fromCache = 0;
  std::vector<std::pair<char32_t, Field>> kept;
  std::vector<bool> baked;  // read from the build's file: not copied into the data folder's
  std::thread writer;

  ~Preparation() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    finished.notify_all();
    for (std::thread& t : workers) t.join();
    if (writer.joinable()) writer.join();
  }
  bool Take(size_t i) {
    int expected = kPending;
    return state[i].compare_exchange_strong(expected, kTaken, std::memory_order_acq_rel);
  }
  void Finish(size_t i) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      state[i].store(kDone, std::memory_order_release);
      done.fetch_add(1, std::memory_order_relaxed);
    }
    finished.notify_all();
  }
  void Work(const std::vector<FontFile>& files, const FontAtlasSettings& settings) {
    // FreeType objects are not shared between threads: each worker opens the faces anew.
    Faces own;
    if (StartFreeType(&own.library) != 0) return;
    FT_Int spread = settings.spread;
    FT_Property_Set(own.library, "sdf", "spread", &spread);
    for (const FontFile& file : files) {
      FT_Face face = nullptr;
      if (FT_New_Face(own.library, file.path.c_str(), file.faceIndex, &face) != 0) return;
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(settings.sampleSize));
      own.faces.push_back(face);
      own.files.push_back(file);
    }
    // A worker that cannot open a face leaves its slots pending: the main thread draws them.
    for (size_t i = next++; i < chars.size() && !stop; i = next++) {
      if (!Take(i)) continue;
      DrawField(own, chars[i], fields[i]);
      Finish(i);
    }
  }
  // Waits until every field is drawn (or the font goes), then writes the drawn ones to the
  // cache with those it held.
  void Save();
};

Font::~Font() = default;

namespace {
// True when the face draws the first of a few common characters it maps (or maps none of them:
// a symbol face is not judged here).
bool CanDrawGlyphs(FT_Face face) {
  for (const char32_t cp : {U'A', U'a', U'0', U'\u3042', U'\u4e00'}) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) continue;
    // These characters all have ink: an empty picture is as broken as an error.
    return FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
           face->glyph->bitmap.width > 0 && face->glyph->bitmap.rows > 0;
  }
  return true;
}
}  // namespace

namespace {
// Damage past the glyphs checked at load shows only when a text needs such a glyph: say so once
// per face file (workers draw too, hence the lock), so boxes or gaps never come without a word.
void ReportUndrawable(const FontFile& file, char32_t cp) {
  static std::mutex mutex;
  static std::vector<std::string> reported;
  const std::string key = file.path + "#" + std::to_string(file.faceIndex);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
  }
  log::Warning(
      "Font: \"{0}\" (face {1}) cannot draw U+{2:04X}, its glyph data is damaged; using "
      "the next face that has it",
      file.path, file.faceIndex, static_cast<uint32_t>(cp));
}
}  // namespace

// The first face that has `cp` draws it (the first face's missing-glyph box when none has it);
// a glyph one face cannot draw may be drawn by a later face that has it.
void Font::DrawField(const Faces& own, char32_t cp, Field& out) {
  const std::vector<FT_Face>& faces = own.faces;
  out = {};
  FT_Face f = nullptr;
  bool drawn = false;
  const auto draw = [&](size_t at, FT_UInt index) {
    f = faces[at];
    drawn = FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) == 0;
    if (!drawn && at < own.files.size()) ReportUndrawable(own.files[at], cp);
  };
  for (size_t i = 0; i < faces.size() && !f; ++i)
    if (const FT_UInt index = FT_Get_Char_Index(faces[i], cp); index != 0) {
      draw(i, index);
      for (size_t next = i + 1; !drawn && next < faces.size(); ++next)
        if (const FT_UInt other = FT_Get_Char_Index(faces[next], cp); other != 0) draw(next, other);
    }
  if (!f && !faces.empty()) {
    f = faces[0];
    drawn = FT_Load_Glyph(f, 0, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) == 0;
  }
  if (!drawn) return;
  const FT_Bitmap& bitmap = f->glyph->bitmap;
  out.drawn = true;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = static_cast<float>(f->glyph->bitmap_left);
  out.top = static_cast<float>(f->glyph->bitmap_top);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int row = 0; row < out.height; ++row)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, out.width,
                out.pixels.data() + static_cast<size_t>(row) * out.width);
}

std::shared_ptr<Font> Font::Load(const std::vector<FontFile>& files,
                                 const FontAtlasSettings& atlas) {
  std::shared_ptr<Font> font(new Font());
  font->settings_ = atlas;
  font->settings_.atlasWidth = std::max(16, atlas.atlasWidth);
  font->settings_.atlasHeight = std::max(16, atlas.atlasHeight);
  font->settings_.sampleSize = std::max(4, atlas.sampleSize);
  font->settings_.spread = std::clamp(atlas.spread, 2, 32);
  font->faces_ = std::make_unique<Faces>();
  if (StartFreeType(&font->faces_->library) != 0) {
    log::Error("Font: FreeType failed to start");
    return nullptr;
  }
  FT_Int spread = font->settings_.spread;
  FT_Property_Set(font->faces_->library, "sdf", "spread", &spread);
  for (const FontFile& file : files) {
    FT_Face face = nullptr;
    if (FT_New_Face(font->faces_->library, file.path.c_str(), file.faceIndex, &face) != 0) {
      log::Warning("Font: cannot open \"{0}\" (face {1})", file.path, file.faceIndex);
      continue;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->settings_.sampleSize));
    // A face whose header reads but whose outlines are broken would blank every text silently.
    if (!CanDrawGlyphs(face)) {
      log::Warning(
          "Font: \"{0}\" (face {1}) opens but its glyphs cannot be drawn; using the next "
          "face",
          file.path, file.faceIndex);
      FT_Done_Face(face);
      continue;
    }
    if (font->faces_->faces.empty()) {
      font->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
      font->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
      font->name_ = face->family_name ? face->family_name : file.path;
    }
    font->faces_->faces.push_back(face);
    font->faces_->files.push_back(file);
    font->files_.push_back(file);
  }
  if (font->faces_->faces.empty()) {
    log::Error("Font: none of {0} font files could be opened", files.size());
    return nullptr;
  }
  font->pixels_.assign(
      static_cast<size_t>(font->settings_.atlasWidth) * font->settings_.atlasHeight, 0);
  return font;
}

namespace {
std::shared_ptr<Font> LoadDefault(const FontSettings& settings) {
  const auto files = FontLocator::FindAll(settings);
  if (files.empty()) {
    log::Error("Font: no font found; text will not be drawn");
    return nullptr;
  }
  return Font::Load(files);
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
  if (!DefaultTried()) {
    DefaultTried() = true;
    auto& pending = PendingDefault();
    // Waits if the load is still running. get() empties the future, and the tried flag keeps
    // PrepareDefault from starting another.
    DefaultFont() = pending.valid() ? pending.get() : LoadDefault(DefaultSettings());
  }
  return DefaultFont();
}

void Font::PrepareDefault(std::string_view utf8, std::string cacheFile, std::string bakedFile) {
  if (DefaultTried() || PendingDefault().valid()) return;
  PendingDefault() =
      std::async(std::launch::async, [settings = DefaultSettings(), chars = std::string(utf8),
                                      cache = std::move(cacheFile), baked = std::move(bakedFile)] {
        std::shared_ptr<Font> font = LoadDefault(settings);
        if (font && cache.empty() && baked.empty()) font->Prepare(chars);
        if (font && !(cache.empty() && baked.empty())) font->PrepareCached(chars, cache, 0, baked);
        return font;
      });
}

void Font::SetDefaultSettings(const FontSettings& settings) {
  // A running load used the old settings: it is waited for and its font thrown away. Otherwise the
  // next Default would return it.
  if (PendingDefault().valid()) PendingDefault().get();
  DefaultSettings() = settings;
  DefaultFont().reset();
  DefaultTried() = false;
}

int Font::FaceFor(char32_t cp, unsigned& glyphIndex) const {
  for (size_t i = 0; i < faces_->faces.size(); ++i) {
    glyphIndex = FT_Get_Char_Index(faces_->faces[i], cp);
    if (glyphIndex != 0) return static_cast<int>(i);
  }
  glyphIndex = 0;
  return -1;
}

// Measured once per character at the sample size and cached, then scaled: with a sample size of
// 64, an advance of 32 becomes 8 at font size 16. No hinting, so that the width scales evenly.
float Font::Advance(char32_t cp, float fontSize) const {
  if (cp == '\n' || cp == '\r') return 0;
  auto it = advances_.find(cp);
  if (it == advances_.end()) {
    unsigned index = 0;
    int face = FaceFor(cp, index);
    // No face has the character: index is 0 here, so the first face's missing-glyph box is
    // measured, the same one DrawField draws.
    if (face < 0) face = 0;
    float advance = 0;
    FT_Face f = faces_->faces[face];
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
      advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    // A failed load is cached as zero and not tried again.
    it = advances_.emplace(cp, advance).first;
  }
  return it->second * fontSize / static_cast<float>(settings_.sampleSize);
}

float Font::Ascent(float fontSize) const {
  return ascent_ * fontSize / static_cast<float>(settings_.sampleSize);
}

float Font::LineHeight(float fontSize) const {
  return lineHeight_ * fontSize / static_cast<float>(settings_.sampleSize);
}

const AtlasGlyph* Font::FindGlyph(char32_t cp) const {
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Fills the atlas in rows ("shelves") as high as their tallest glyph. In an atlas 512 wide with
// shelfX_ at 500, a glyph 20 wide needs 22 with padding; 522 is too much, so a new shelf starts
// below. Room is not given back one glyph at a time, only by ClearAtlas.
bool Font::Reserve(int w, int h, int& x, int& y) {
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > settings_.atlasWidth || ph > settings_.atlasHeight) return false;
  if (shelfX_ + pw > settings_.atlasWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > settings_.atlasHeight) return false;
  x = shelfX_ + kPadding;
  y = shelfY_ + kPadding;
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return true;
}

std::unique_ptr<Font::Preparation> Font::NewPreparation(std::string_view utf8) const {
  auto prep = std::make_unique<Preparation>();
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = utf8::Next(utf8, pos);
    if (IsBlank(cp) || glyphs_.contains(cp) || prep->index.contains(cp)) continue;
    prep->index.emplace(cp, prep->chars.size());
    prep->chars.push_back(cp);
  }
  prep->fields.resize(prep->chars.size());
  prep->baked.resize(prep->chars.size());
  prep->state = std::make_unique<std::atomic<int>[]>(prep->chars.size());
  return prep;
}

void Font::StartWorkers(Preparation& prep, int threads) const {
  if (threads <= 0) {
    const unsigned cores = std::thread::hardware_concurrency();
    threads = static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
  }
  threads = std::min(threads, static_cast<int>(prep.chars.size()) - prep.done.load());
  Preparation* p = &prep;
  for (int i = 0; i < threads; ++i)
    p->workers.emplace_back(
        [p, files = files_, settings = settings_] { p->Work(files, settings); });
}

void Font::Prepare(std::string_view utf8, int threads) {
  auto prep = NewPreparation(utf8);
  if (prep->chars.empty()) return;
  StartWorkers(*prep, threads);
  preparations_.push_back(std::move(prep));
}

namespace {

// Bump when DrawField draws differently: fields cached by the old code are then stale.
constexpr std::string_view kFieldCacheKind = "glyph fields 1";
// A few thousand glyphs at most (a language's texts); anything past this is not ours.
constexpr size_t kMaxFieldCacheBytes = size_t{32} << 20;
constexpr size_t kMaxCachedFields = 8192;
constexpr int kMaxFieldSide = 2048;

}  // namespace

uint64_t Font::FieldKey() {
  if (fieldKey_ != 0) return fieldKey_;
  std::string inputs(kFieldCacheKind);
  for (const int value :
       {FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH, settings_.sampleSize, settings_.spread})
    AppendCacheField(inputs, static_cast<uint32_t>(value));
  for (const FontFile& file : files_) {
    const std::optional<uint64_t> hash = HashFile(file.path);
    if (!hash) return 0;
    AppendCacheField(inputs, *hash);
    AppendCacheField(inputs, static_cast<uint32_t>(file.faceIndex));
  }
  fieldKey_ = HashBytes(inputs) | 1;
  return fieldKey_;
}

namespace {

// Payload: a count, then each glyph's code point, size, offsets and pixels.
template <typename Fields>
std::string WriteFields(const Fields& fields) {
  std::string out;
  AppendCacheField(out, static_cast<uint32_t>(fields.size()));
  for (const auto& [cp, field] : fields) {
    AppendCacheField(out, static_cast<uint32_t>(cp));
    AppendCacheField(out, static_cast<uint16_t>(field->width));
    AppendCacheField(out, static_cast<uint16_t>(field->height));
    AppendCacheField(out, static_cast<uint32_t>(static_cast<int32_t>(field->left)));
    AppendCacheField(out, static_cast<uint32_t>(static_cast<int32_t>(field->top)));
    out.append(reinterpret_cast<const char*>(field->pixels.data()), field->pixels.size());
  }
  return out;
}

}  // namespace

void Font::Preparation::Save() {
  {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock,
                  [&] { return stop.load() || done.load() == static_cast<int>(chars.size()); });
  }
  if (done.load() == fromCache) return;
  std::vector<std::pair<char32_t, const Field*>> out;
  for (size_t i = 0; i < chars.size(); ++i)
    if (state[i].load(std::memory_order_acquire) == kDone && fields[i].drawn && !baked[i] &&
        out.size() < kMaxCachedFields)
      out.emplace_back(chars[i], &fields[i]);
  for (const auto& [cp, field] : kept)
    if (out.size() < kMaxCachedFields) out.emplace_back(cp, &field);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (const std::string fault =
          WriteCacheFile(cacheFile, kFieldCacheKind, cacheKey, WriteFields(out));
      !fault.empty())
    log::Warning("Font: glyph cache \"{0}\" could not be written: {1}", cacheFile, fault);
}

namespace {

// The fields of a cache's payload; false (with why) at the first thing out of place.
bool ReadFields(std::string_view payload,
                std::vector<std::pair<char32_t, std::string_view>>& pixels,
                std::vector<std::array<int32_t, 4>>& shapes, std::string& why) {
  CacheReader in(payload);
  uint32_t count = 0;
  if (!in.Read(count) || count > kMaxCachedFields) {
    why = "its glyph count is out of range";
    return false;
  }
  for (uint32_t n = 0; n < count; ++n) {
    uint32_t cp = 0, left = 0, top = 0;
    uint16_t width = 0, height = 0;
    std::string_view bytes;
    if (!in.Read(cp) || !in.Read(width) || !in.Read(height) || !in.Read(left) || !in.Read(top)) {
      why = "it is cut short";
      return false;
    }
    if (cp > 0x10FFFF || (!pixels.empty() && cp <= pixels.back().first) || width > kMaxFieldSide ||
        height > kMaxFieldSide) {
      why = "glyph " + std::to_string(n) + " is out of range";
      return false;
    }
    if (!in.Take(static_cast<size_t>(width) * height, bytes)) {
      why = "it is cut short";
      return false;
    }
    pixels.emplace_back(static_cast<char32_t>(cp), bytes);
    shapes.push_back({width, height, static_cast<int32_t>(left), static_cast<int32_t>(top)});
  }
  if (!in.AtEnd()) {
    why = "it has bytes past its last glyph";
    return false;
  }
  return true;
}

}  // namespace

int Font::PrepareCached(std::string_view utf8, const std::string& cacheFile, int threads,
                        const std::string& bakedFile) {
  auto prep = NewPreparation(utf8);
  if (prep->chars.empty()) return 0;
  const uint64_t key = FieldKey();
  // A stale or damaged file gives nothing; the glyphs it should have held are drawn.
  const auto readFile = [key](const std::string& file) {
    std::unordered_map<char32_t, Field> fields;
    const CacheRead read = ReadCacheFile(file, kFieldCacheKind, key, kMaxFieldCacheBytes);
    std::string why = read.reason;
    bool damaged = read.status == CacheRead::Status::kDamaged;
    if (read.status == CacheRead::Status::kOk) {
      std::vector<std::pair<char32_t, std::string_view>> pixels;
      std::vector<std::array<int32_t, 4>> shapes;
      damaged = !ReadFields(read.payload, pixels, shapes, why);
      for (size_t i = 0; i < pixels.size() && !damaged; ++i) {
        Field& field = fields[pixels[i].first];
        field.drawn = true;
        field.width = shapes[i][0];
        field.height = shapes[i][1];
        field.left = static_cast<float>(shapes[i][2]);
        field.top = static_cast<float>(shapes[i][3]);
        field.pixels.assign(pixels[i].second.begin(), pixels[i].second.end());
      }
    }
    if (damaged) {
      fields.clear();
      log::Warning("Font: glyph cache \"{0}\" is damaged ({1}); drawing the glyphs again", file,
                   why);
    } else if (read.status == CacheRead::Status::kStale) {
      log::Info("Font: glyph cache \"{0}\" is out of date ({1}); drawing the glyphs again", file,
                why);
    }
    return fields;
  };
  // Moves the fields `from` holds into the slots still open; what is left stays in `from`.
  const auto take = [&prep](std::unordered_map<char32_t, Field>& from, bool baked) {
    for (size_t i = 0; i < prep->chars.size(); ++i) {
      if (prep->state[i].load(std::memory_order_relaxed) == Preparation::kDone) continue;
      const auto it = from.find(prep->chars[i]);
      if (it == from.end()) continue;
      prep->fields[i] = std::move(it->second);
      from.erase(it);
      prep->state[i].store(Preparation::kDone, std::memory_order_relaxed);
      prep->done.fetch_add(1, std::memory_order_relaxed);
      if (baked) prep->baked[i] = true;
    }
  };
  const auto complete = [&prep] {
    return prep->done.load() == static_cast<int>(prep->chars.size());
  };
  std::unordered_map<char32_t, Field> cached;
  if (key != 0) {
    // The build's own fields first; the data folder's file only for what they lack, and it never
    // gets a copy of them.
    if (!bakedFile.empty()) {
      std::unordered_map<char32_t, Field> baked = readFile(bakedFile);
      take(baked, true);
    }
    if (!complete() && !cacheFile.empty()) {
      cached = readFile(cacheFile);
      take(cached, false);
    }
  }
  prep->fromCache = prep->done.load();
  if (threads >= 0 && prep->fromCache < static_cast<int>(prep->chars.size())) {
    StartWorkers(*prep, threads);
    if (key != 0 && !cacheFile.empty()) {
      prep->cacheFile = cacheFile;
      prep->cacheKey = key;
      prep->kept.assign(std::make_move_iterator(cached.begin()),
                        std::make_move_iterator(cached.end()));
      prep->writer = std::thread([p = prep.get()] { p->Save(); });
    }
  }
  const int read = prep->fromCache;
  preparations_.push_back(std::move(prep));
  return read;
}

const Font::Field* Font::PreparedField(char32_t cp) {
  for (const auto& prep : preparations_) {
    const auto it = prep->index.find(cp);
    if (it == prep->index.end()) continue;
    const size_t i = it->second;
    if (prep->Take(i)) {
      // No worker has got this far yet: drawing it here is quicker than waiting.
      DrawField(*faces_, cp, prep->fields[i]);
      // Marked done here too, or AddPreparedGlyphs would stop at this slot for good.
      prep->Finish(i);
    } else if (prep->state[i].load(std::memory_order_acquire) != Preparation::kDone) {
      std::unique_lock<std::mutex> lock(prep->mutex);
      prep->finished.wait(lock, [&] {
        return prep->state[i].load(std::memory_order_acquire) == Preparation::kDone;
      });
    }
    return &prep->fields[i];
  }
  return nullptr;
}

// Places finished fields in the order they were asked for and stops at the first unfinished one,
// without waiting. placedUpTo is advanced by reference, so the next call goes on from there; a
// slot that found no room is tried again.
int Font::AddPreparedGlyphs() {
  int added = 0;
  for (const auto& prep : preparations_) {
    for (size_t& i = prep->placedUpTo; i < prep->chars.size(); ++i) {
      if (prep->state[i].load(std::memory_order_acquire) != Preparation::kDone) return added;
      const char32_t cp = prep->chars[i];
      if (glyphs_.contains(cp)) continue;
      AtlasGlyph glyph;
      glyph.advance = Advance(cp, static_cast<float>(settings_.sampleSize));
      // Room is left for what is asked for later; that one may fill the atlas.
      if (!Place(cp, glyph, prep->fields[i])) return added;
      ++added;
    }
  }
  return added;
}

int Font::PreparedReady() const {
  int ready = 0;
  // Only a progress count that includes slots the main thread drew; no field is read on the
  // strength of it, so relaxed order is enough.
  for (const auto& prep : preparations_) ready += prep->done.load(std::memory_order_relaxed);
  return ready;
}

// False means no room, and then neither the glyph map nor the pixels have changed.
bool Font::Place(char32_t cp, AtlasGlyph glyph, const Field& field) {
  if (field.drawn && field.width > 0 && field.height > 0) {
    int x = 0, y = 0;
    if (!Reserve(field.width, field.height, x, y)) return false;
    // Row 2 of a glyph at x 10, y 5 in an atlas 512 wide starts at byte 7 * 512 + 10 = 3594.
    for (int row = 0; row < field.height; ++row)
      std::copy_n(field.pixels.data() + static_cast<size_t>(row) * field.width, field.width,
                  pixels_.data() + static_cast<size_t>(y + row) * settings_.atlasWidth + x);
    glyph.x = x;
    glyph.y = y;
    glyph.width = field.width;
    glyph.height = field.height;
    glyph.left = field.left;
    glyph.top = field.top;
    ++version_;
  }
  // Nothing drawn (a blank glyph): the advance only.
  glyphs_.emplace(cp, glyph);
  return true;
}

bool Font::TryAddCharacter(char32_t cp) {
  if (glyphs_.contains(cp)) return true;
  AtlasGlyph glyph;
  glyph.advance = Advance(cp, static_cast<float>(settings_.sampleSize));
  if (IsBlank(cp)) {
    glyphs_.emplace(cp, glyph);
    return true;
  }
  const Field* field = PreparedField(cp);
  // Declared outside the branch because field may point to it until Place has copied the pixels.
  Field drawnHere;
  if (!field) {
    DrawField(*faces_, cp, drawnHere);
    field = &drawnHere;
  }
  if (!Place(cp, glyph, *field)) {
    // The character is not recorded, so a later call tries it again, for example after ClearAtlas.
    atlasFull_ = true;
    return false;
  }
  return true;
}

bool Font::TryAddCharacters(std::string_view utf8, std::string* missing) {
  bool ok = true;
  std::u32string failed;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = utf8::Next(utf8, pos);
    // Goes on after a failure, since a smaller glyph may still fit. Each failed character is
    // appended to missing once, and what the string held before stays.
    if (TryAddCharacter(cp)) continue;
    ok = false;
    if (failed.find(cp) == std::u32string::npos) {
      failed += cp;
      if (missing) utf8::Append(*missing, cp);
    }
  }
  // A text that fits completely also takes back a full mark left by an earlier one.
  if (ok) atlasFull_ = false;
  return ok;
}

// Forgets the placed glyphs but keeps the measured advances and the prepared fields, so putting
// prepared characters back costs a copy rather than a drawing. Pointers from FindGlyph are no
// longer valid afterwards.
void Font::ClearAtlas() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  atlasFull_ = false;
  ++version_;
  ++clearCount_;
}

}  // namespace engine
