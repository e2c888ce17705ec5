/*
 * Keeps a debug slider, its label and the bound value in step. Moving the slider and typing a
 * number both end in OnValueChanged, which writes the label and calls the setter; typed text gets
 * there through SetValue. UpdateValue goes the other way, from getter to slider, and a change it
 * makes comes back through OnValueChanged too.
 */
#include "debug/DebugSliderBase.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Truncated toward zero; values from 2^31 on (or NaN) saturate instead of overflowing.
int Truncate(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

void DebugIntSlider::Init(std::string_view title, std::function<int()> getter,
                          std::function<void(int)> setter, int min, int max) {
  DebugSliderBase<int>::Init(title, std::move(getter), std::move(setter), min, max);
  if (engine::Slider* slider = Slider()) {
    slider->SetWholeNumbers(true);
    slider->SetMinValue(static_cast<float>(min));
    slider->SetMaxValue(static_cast<float>(max));
  }
  // Comes after the range is set, so the getter's value is not clamped to an old one. Forcing it
  // fills the label even when slider and getter already agree.
  UpdateValue(true);
}

void DebugIntSlider::UpdateValue(bool isForceUpdate) {
  engine::Slider* slider = Slider();
  const int v = slider ? Truncate(slider->Value()) : 0;
  if (m_Getter) {
    // With the slider at 1 and the getter at 3, SetValue(3) leads to OnValueChanged, which hands 3
    // to the setter; returning then keeps a forced update from reporting twice.
    if (const int g = m_Getter(); g != v) {
      if (slider) slider->SetValue(static_cast<float>(g));  // reports the change
      return;
    }
  }
  if (isForceUpdate) OnValueChanged(static_cast<float>(v));
}

void DebugIntSlider::OnValueChanged(float value) {
  const int n = Truncate(value);
  if (engine::RichTextLabel* text = m_Text.Get())
    text->SetText(fmt::format("{0}: {1}", m_Title, n));
  if (m_Setter) m_Setter(n);
}

void DebugIntSlider::OnEndEdit(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Takes only a whole number that fits an int: "12a" stops before the end, "3000000000" is out of
  // range.
  if (ec != std::errc() || ptr != end || text.empty()) return;
  if (engine::Slider* slider = Slider()) slider->SetValue(static_cast<float>(value));
}

void DebugFloatSlider::Init(std::string_view title, std::function<float()> getter,
                            std::function<void(float)> setter, float min, float max) {
  DebugSliderBase<float>::Init(title, std::move(getter), std::move(setter), min, max);
  if (engine::Slider* slider = Slider()) {
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
  }
  UpdateValue(true);
}

void DebugFloatSlider::UpdateValue(bool isForceUpdate) {
  engine::Slider* slider = Slider();
  const float current = slider ? slider->Value() : 0.0f;
  // Without a getter the slider's own value stands in, so nothing moves and only a forced update
  // reports.
  const float a = m_Getter ? m_Getter() : current;
  if (slider && a != current) {
    slider->SetValue(a);
  } else if (isForceUpdate) {
    OnValueChanged(a);
  }
}

void DebugFloatSlider::OnValueChanged(float value) {
  ShowLabel(value);
  if (m_Setter) m_Setter(value);
}

void DebugFloatSlider::OnEndEdit(const std::string& text) {
  if (text.empty()) return;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // The finite test is needed besides the end test, since strtof accepts "inf" and "nan" and turns
  // "1e99" into infinity.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return;
  if (engine::Slider* slider = Slider()) slider->SetValue(value);
}
