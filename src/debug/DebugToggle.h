/*
 * Declares the switch that ties a UI toggle to a getter and a setter. Init must run before the
 * callbacks take effect; from then on, UpdateValue pulls from the getter and OnValueChanged pushes
 * to the setter.
 */
#pragma once
// A debug menu switch bound to a getter and a setter; its image shows the on or off colour.
#include <functional>
#include <string_view>

#include "debug/IDebugValueUpdatable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

class DebugToggle : public engine::Behaviour, public IDebugValueUpdatable {
 public:
  // Authored.
  engine::Ref<engine::RichTextLabel> m_Text;
  engine::Ref<engine::Toggle> m_Toggle;
  engine::Ref<engine::Image> m_Image;
  // Both colours default to the same value, so the states look alike until they are authored.
  engine::ColorF m_OffColor{1, 1, 1, 1};
  engine::ColorF m_OnColor{1, 1, 1, 1};

  void Init(std::string_view title, std::function<bool()> getter, std::function<void(bool)> setter);
  void UpdateValue(bool isForceUpdate) override;
  engine::Toggle* Toggle() const { return m_Toggle.Get(); }
  void OnDestroy() override;

 protected:
  void OnValueChanged(bool value);

 private:
  std::function<bool()> m_Getter;
  std::function<void(bool)> m_Setter;
  // 0 means no listener is registered.
  engine::EventHandle m_ChangeHandle = 0;
};
