#pragma once
// A debug menu slider bound to a getter and a setter of T, with a text field for typing the
// value: the label reads "<title>: <value>", typed text that parses moves the slider (clamped to
// its range), anything else is ignored.
#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "debug/IDebugValueUpdatable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

template <typename T>
class DebugSliderBase : public engine::Behaviour, public IDebugValueUpdatable {
 public:
  // Authored.
  engine::Ref<engine::RichTextLabel> m_Text;
  engine::Ref<engine::Slider> m_Slider;
  engine::Ref<engine::InputField> m_InputField;

  engine::Slider* Slider() const { return m_Slider.Get(); }
  engine::InputField* InputField() const { return m_InputField.Get(); }

  // The range is the derived classes' to apply.
  virtual void Init(std::string_view title, std::function<T()> getter,
                    std::function<void(T)> setter, T, T) {
    m_Title.assign(title);
    m_Getter = std::move(getter);
    m_Setter = std::move(setter);
    StopListening();
    if (engine::Slider* slider = m_Slider.Get())
      m_ChangeHandle = slider->onValueChanged.Add([this](float v) { OnValueChanged(v); });
    if (engine::InputField* field = m_InputField.Get())
      m_EndEditHandle = field->onEndEdit.Add([this](const std::string& t) { OnEndEdit(t); });
  }
  void UpdateValue(bool isForceUpdate) override = 0;
  void OnDestroy() override { StopListening(); }

 protected:
  virtual void OnValueChanged(float value) = 0;
  virtual void OnEndEdit(const std::string& text) = 0;

  // "<title>: <value>", formatted into a kept buffer so dragging does not allocate.
  template <typename V>
  void ShowLabel(V value) {
    engine::RichTextLabel* text = m_Text.Get();
    if (!text) return;
    m_Label.clear();
    fmt::format_to(std::back_inserter(m_Label), "{0}: {1}", m_Title, value);
    text->SetText(m_Label);
  }

  std::string m_Title;
  std::string m_Label;
  std::function<T()> m_Getter;
  std::function<void(T)> m_Setter;

 private:
  void StopListening() {
    if (engine::Slider* slider = m_Slider.Get(); slider && m_ChangeHandle)
      slider->onValueChanged.Remove(m_ChangeHandle);
    if (engine::InputField* field = m_InputField.Get(); field && m_EndEditHandle)
      field->onEndEdit.Remove(m_EndEditHandle);
    m_ChangeHandle = m_EndEditHandle = 0;
  }

  engine::EventHandle m_ChangeHandle = 0;
  engine::EventHandle m_EndEditHandle = 0;
};

class DebugIntSlider : public DebugSliderBase<int> {
 public:
  void Init(std::string_view title, std::function<int()> getter, std::function<void(int)> setter,
            int min, int max) override;
  void UpdateValue(bool isForceUpdate) override;

 protected:
  void OnValueChanged(float value) override;
  void OnEndEdit(const std::string& text) override;
};

class DebugFloatSlider : public DebugSliderBase<float> {
 public:
  void Init(std::string_view title, std::function<float()> getter,
            std::function<void(float)> setter, float min, float max) override;
  void UpdateValue(bool isForceUpdate) override;

 protected:
  void OnValueChanged(float value) override;
  void OnEndEdit(const std::string& text) override;
};
