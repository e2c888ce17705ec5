#include "engine/text/NullTextGeometryProvider.h"

#include <algorithm>

#include "engine/text/RichTextLabel.h"
#include "engine/text/TextGeometry.h"

namespace engine {

namespace {
NullTextGeometryProvider nullProvider;
ITextGeometryProvider* currentProvider = nullptr;
}  // namespace

ITextGeometryProvider& ITextGeometryProvider::Current() {
  return currentProvider ? *currentProvider : nullProvider;
}

void ITextGeometryProvider::SetCurrent(ITextGeometryProvider* provider) {
  currentProvider = provider;
}

void NullTextGeometryProvider::Build(const RichTextLabel& label, TextGeometry& out) {
  out.quads.clear();
  const std::string& text = label.Text();
  int lines = text.empty() ? 0 : 1;
  int column = 0, widest = 0, characters = 0;
  bool inTag = false;
  for (unsigned char ch : text) {
    // UTF-8 continuation bytes belong to the character before them.
    if ((ch & 0xC0) == 0x80) continue;
    if (label.RichText()) {
      if (ch == '<') inTag = true;
      if (inTag) {
        if (ch == '>') inTag = false;
        continue;
      }
    }
    if (ch == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    ++characters;
    widest = std::max(widest, ++column);
  }
  out.characterCount = characters;
  out.lineCount = lines;
  out.size = {widest * label.FontSize() * 0.5f, lines * label.FontSize() * 1.2f};
}

}  // namespace engine
