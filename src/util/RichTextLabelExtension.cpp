#include "util/RichTextLabelExtension.h"

#include "engine/text/AtlasLabels.h"
#include "engine/text/Font.h"
#include "engine/text/RichTextLabel.h"

namespace RichTextLabelExtension {

void SafeSetText(engine::RichTextLabel& label, std::string_view text) {
  engine::AtlasLabels::Track(label);
  engine::Font* font = engine::AtlasLabels::CurrentFont();
  const bool fits = !font || font->TryAddCharacters(engine::StripTextTags(text));
  // Set before any rebuild, so the rebuild puts back the new text, not the one it replaces.
  label.SetText(text);
  if (!fits) engine::AtlasLabels::ClearAndReapply(*font);
}

}  // namespace RichTextLabelExtension
