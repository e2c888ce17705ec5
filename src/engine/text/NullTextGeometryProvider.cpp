/*
 * Holds the process-wide provider that labels build through, and supplies the default one, which
 * emits no quads and sizes text by counting characters and lines.
 */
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

// The provider must stay alive while it is set, as Current() dereferences the stored pointer.
// Labels already built are not marked stale here, so they keep their old geometry until something
// rebuilds them.
void ITextGeometryProvider::SetCurrent(ITextGeometryProvider* provider) {
  currentProvider = provider;
}

void NullTextGeometryProvider::Build(const RichTextLabel& label, TextGeometry& out) {
  out.quads.clear();
  out.builtBy = this;
  const std::string& text = label.Text();
  int lines = text.empty() ? 0 : 1;
  int column = 0, widest = 0, characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // UTF-8 continuation bytes belong to the character before them.
    if ((ch & 0xC0) == 0x80) continue;
    // A tag is style, not text; a '<' that never closes is shown as it is.
    if (ch == '<' && label.RichText()) {
      const size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        i = close;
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
  // At font size 36, "ab" and "cde" on two lines give a widest line of 3, so the size is 54 by
  // 86.4.
  out.size = {widest * label.FontSize() * 0.5f, lines * label.FontSize() * 1.2f};
}

}  // namespace engine
