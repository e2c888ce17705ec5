#pragma once
// Setting text on labels whose font builds its glyph atlas at run time: when the characters no
// longer fit, the atlas is emptied and every label set this way gets its characters back.
#include <string_view>

namespace engine {
class RichTextLabel;
}

namespace RichTextLabelExtension {

// The label always ends up showing `text`, also when the atlas had to be rebuilt for it; the
// characters that fit nowhere are logged.
void SafeSetText(engine::RichTextLabel& label, std::string_view text);

}  // namespace RichTextLabelExtension
