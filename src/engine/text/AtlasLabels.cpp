#include "engine/text/AtlasLabels.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/text/Font.h"
#include "engine/text/ITextGeometryProvider.h"
#include "engine/text/RichTextLabel.h"

namespace engine {
namespace {

// Process-wide like the atlas itself: the default font is shared by every world.
std::vector<Ref<RichTextLabel>>& Labels() {
  static std::vector<Ref<RichTextLabel>> labels;
  return labels;
}

}  // namespace

void AtlasLabels::Track(RichTextLabel& label) {
  auto& labels = Labels();
  if (std::find(labels.begin(), labels.end(), &label) != labels.end()) return;
  // Every race builds its screens anew: the labels of the last ones go before the list grows.
  static size_t pruneAt = 64;
  if (labels.size() >= pruneAt) {
    std::erase_if(labels, [](const Ref<RichTextLabel>& l) { return !l; });
    pruneAt = std::max<size_t>(64, labels.size() * 2);
  }
  labels.emplace_back(&label);
}

bool AtlasLabels::IsTracked(const RichTextLabel& label) {
  for (const Ref<RichTextLabel>& l : Labels())
    if (l.Get() == &label) return true;
  return false;
}

int AtlasLabels::Count() {
  int n = 0;
  for (const Ref<RichTextLabel>& l : Labels()) n += l ? 1 : 0;
  return n;
}

Font* AtlasLabels::CurrentFont() {
  return ITextGeometryProvider::Current().AtlasFont();
}

void AtlasLabels::ClearAndReapply(Font& font) {
  font.ClearAtlas();
  auto& labels = Labels();
  std::string missing;
  for (size_t i = labels.size(); i-- > 0;) {
    RichTextLabel* label = labels[i].Get();
    if (!label) {
      labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const std::string chars = StripTextTags(label->Text());
    missing.clear();
    if (!font.TryAddCharacters(chars, &missing))
      log::Error("Add text in atlas failure. Text[{0}] Missing[{1}]", chars, missing);
    label->MarkGeometryStale();
  }
}

void AtlasLabels::Reset() {
  Labels().clear();
}

std::string StripTextTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // Shortest match of "<(.+?)>": the first '>' after at least one character, same line.
      const size_t close = text.find_first_of(">\n", i + 2);
      if (i + 1 < text.size() && text[i + 1] != '\n' && close != std::string_view::npos &&
          text[close] == '>') {
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace engine
