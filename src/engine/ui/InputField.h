#pragma once
// A one-line text box. A click selects it: the keyboard's text then goes into it (through the
// UI event system's text input), the IME's composition shows after the text while it is typed,
// backspace takes off the last character, and enter or pressing elsewhere ends the edit
// (onEndEdit with the text). The caret blinks after the text while it is selected. Number
// fields keep only what can be part of a number.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class RichTextLabel;

class InputField : public Behaviour, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& Text() const { return text_; }
  // Raises onValueChanged when the text changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }
  // 0: no limit. Counted in code points.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit) { characterLimit_ = limit; }
  void SetTextComponent(RichTextLabel* label);
  void SetPlaceholder(Graphic* placeholder);
  void SetCaret(Graphic* caret);
  const std::string& Composition() const { return composition_; }
  bool IsFocused() const { return focused_; }
  // The first edit after a click that selects the field replaces the whole text, as if it were
  // all selected (a number box then takes a new value without erasing the old one first).
  bool ReplaceOnFocus() const { return replaceOnFocus_; }
  void SetReplaceOnFocus(bool v) { replaceOnFocus_ = v; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }

  void OnPointerClick(const PointerEventData& data) override;
  void OnTextInput(std::string_view text) override;
  void OnComposition(std::string_view text) override;
  void OnBackspace() override;
  void OnSubmit() override;
  void OnDeselect() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(char32_t cp, const std::string& before) const;
  void Show();
  void EndEdit();

  std::string text_;
  std::string composition_;
  std::string shown_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  bool replaceOnFocus_ = false;
  bool replacePending_ = false;
  float blink_ = 0;
  Ref<RichTextLabel> label_;
  Ref<Graphic> placeholder_;
  Ref<Graphic> caret_;
};

}  // namespace engine
