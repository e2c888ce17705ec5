/*
 * Edits one line of text while the field is selected. A click selects it with the event system and
 * sets the focus, without which typed text, composition and backspace are ignored. Edits go
 * through SetText, which stores the text, redraws through Show and raises onValueChanged. Submit
 * and deselect both finish in EndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {
int CodePoints(std::string_view s) {
  int n = 0;
  // Next moves i past one whole code point, so a two-byte letter counts once.
  for (size_t i = 0; i < s.size(); ++n) utf8::Next(s, i);
  return n;
}
}  // namespace

void InputField::SetText(std::string_view text) {
  if (text == text_) return;
  SetTextWithoutNotify(text);
  onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  text_.assign(text);
  Show();
}

void InputField::SetTextComponent(RichTextLabel* label) {
  label_.Reset(label);
  // Typed text is shown as typed, never read as markup.
  if (label) label->SetRichText(false);
  Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_.Reset(placeholder);
  Show();
}

void InputField::SetCaret(Graphic* caret) {
  caret_.Reset(caret);
  Show();
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (!interactable_ || !CanvasGroup::AllowsInteraction(Owner())) return;
  UiEventSystem* events = UiEventSystem::Of(GetWorld());
  if (!events) return;
  // Only a click that brings the focus arms the replacement; clicking again in mid-edit leaves the
  // text to be appended to.
  if (!focused_) replacePending_ = replaceOnFocus_;
  events->Select(this);
  focused_ = true;
  blink_ = 0;
  Show();
}

// `before` is the text accepted so far, so a minus passes only in first place and a decimal field
// takes one point: "-1.5" passes whole, while "1-2.3.4" is reduced to "12.34".
bool InputField::Accepts(char32_t cp, const std::string& before) const {
  if (cp < 0x20 || cp == 0x7f) return false;
  switch (contentType_) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      return (cp >= '0' && cp <= '9') || (cp == '-' && before.empty());
    case ContentType::DecimalNumber:
      if (cp >= '0' && cp <= '9') return true;
      if (cp == '-') return before.empty();
      if (cp == '.') return before.find('.') == std::string::npos;
      return false;
  }
  return false;
}

void InputField::OnTextInput(std::string_view text) {
  if (!focused_) return;
  composition_.clear();
  // Built in a copy, so listeners hear of one change per call. With limit 3 and "12" in an integer
  // field, typing "a34" skips the a, takes the 3 and stops at the 4, giving "123".
  std::string next = replacePending_ ? std::string() : text_;
  int count = CodePoints(next);
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t cp = utf8::Next(text, i);
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    if (!Accepts(cp, next)) continue;
    next.append(text.substr(start, i - start));
    ++count;
  }
  // Only what was typed ends the replacement: refused characters leave the old text.
  if (replacePending_ && next.empty()) return;
  replacePending_ = false;
  SetText(next);
  // SetText returns early when the text is unchanged, and the cleared composition must still leave
  // the label.
  Show();
}

void InputField::OnComposition(std::string_view text) {
  if (!focused_ || contentType_ != ContentType::Standard) return;
  composition_.assign(text);
  Show();
}

void InputField::OnBackspace() {
  if (!focused_ || text_.empty()) return;
  if (replacePending_) {
    replacePending_ = false;
    SetText({});
    return;
  }
  // Back over continuation bytes to the start of the last code point.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  // For "a" and a two-byte letter, end starts at 2, steps back over the continuation byte to 1,
  // and "a" remains.
  SetText(std::string_view(text_).substr(0, end));
}

void InputField::OnSubmit() {
  if (!focused_) return;
  if (UiEventSystem* events = UiEventSystem::Of(GetWorld()); events && events->Selected() == this)
    events->Select(nullptr);
  // If Select has already led to OnDeselect, the focus is gone and this returns at once, so
  // onEndEdit is raised once per edit.
  EndEdit();
}

void InputField::OnDeselect() {
  EndEdit();
}

void InputField::OnDisable() {
  if (UiEventSystem* events = UiEventSystem::Of(GetWorld()); events && events->Selected() == this)
    events->Select(nullptr);
  focused_ = false;
  composition_.clear();
  Show();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // The state is cleared before the event, so a listener finds the edit finished and a nested
  // EndEdit does nothing.
  focused_ = false;
  replacePending_ = false;
  composition_.clear();
  Show();
  onEndEdit.Raise(text_);
}

void InputField::Update() {
  if (!focused_) return;
  // Half a second on, half off, on real time so a paused game still shows where typing goes.
  blink_ += GetWorld().GetTime().UnscaledDeltaTime();
  if (blink_ >= 1.0f) blink_ -= 1.0f;
  if (Graphic* caret = caret_.Get()) caret->SetEnabled(blink_ < 0.5f);
}

void InputField::Show() {
  if (RichTextLabel* label = label_.Get()) {
    shown_.assign(text_);
    shown_.append(composition_);
    // Compared first so that a change of focus alone does not set the label's text again.
    if (label->Text() != shown_) label->SetText(shown_);
  }
  if (Graphic* placeholder = placeholder_.Get())
    placeholder->SetEnabled(text_.empty() && composition_.empty() && !focused_);
  if (Graphic* caret = caret_.Get()) {
    caret->SetEnabled(focused_);
    // After the last glyph of the label, or at its left edge when it is empty.
    RectTransform* caretRect = caret->Rect();
    RichTextLabel* label = label_.Get();
    if (caretRect && label && label->Rect()) {
      // The quads read below must belong to the text just set, so the mesh is brought up to date
      // first.
      label->ForceMeshUpdate();
      float x = label->Rect()->Rect().XMin();
      // The rightmost quad edge wins: a left edge of -50 and quads ending at 10 and 32 give 32, in
      // the label's own space.
      for (const GlyphQuad& q : label->Geometry().quads) x = std::max(x, q.max.x);
      const Vec3 world = label->GetTransform().TransformPoint({x, 0, 0});
      caretRect->GetTransform().SetPosition(
          {world.x + 2, caretRect->GetTransform().Position().y, world.z});
    }
  }
}

}  // namespace engine
