/*
 * Keeps a label's text and style and puts off the layout work: a setter that really changes a
 * value only sets stale_, so several changes in a row cost one rebuild in UpdateGeometryIfStale.
 */
#include "engine/text/RichTextLabel.h"

#include "engine/text/ITextGeometryProvider.h"

namespace engine {

void RichTextLabel::SetText(std::string_view text) {
  if (text_ == text) return;
  // assign() keeps the capacity, so a label that shows numbers stops allocating once warm.
  text_.assign(text.data(), text.size());
  stale_ = true;
}

void RichTextLabel::SetFontSize(float size) {
  if (fontSize_ == size) return;
  fontSize_ = size;
  stale_ = true;
}

void RichTextLabel::SetOutlineWidth(float width) {
  if (outlineWidth_ == width) return;
  outlineWidth_ = width;
  stale_ = true;
}

void RichTextLabel::SetOutlineColor(const ColorF& c) {
  if (outlineColor_ == c) return;
  outlineColor_ = c;
  stale_ = true;
}

void RichTextLabel::SetAlignment(TextAlignment a) {
  if (alignment_ == a) return;
  alignment_ = a;
  stale_ = true;
}

void RichTextLabel::SetRichText(bool v) {
  if (richText_ == v) return;
  richText_ = v;
  stale_ = true;
}

void RichTextLabel::SetColor(const ColorF& c) {
  if (Color() == c) return;
  Graphic::SetColor(c);
  stale_ = true;
}

// Builds even when nothing is stale, through whichever provider is current at this moment. The
// version rises even if the result is the same, so a renderer comparing versions sees a change.
void RichTextLabel::ForceMeshUpdate() {
  ITextGeometryProvider::Current().Build(*this, geometry_);
  stale_ = false;
  ++geometryVersion_;
}

void RichTextLabel::UpdateGeometryIfStale() {
  if (stale_) ForceMeshUpdate();
}

}  // namespace engine
