#pragma once
// A debug menu button: a caption and an action run on every click.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Button.h"

class DebugButton : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::RichTextLabel> m_Text;
  engine::Ref<engine::Button> m_Button;

  engine::Button* Button() const { return m_Button.Get(); }
  void Init(std::string_view title, std::function<void()> onClick);
  void OnDestroy() override;

 private:
  std::function<void()> m_OnClick;
  engine::EventHandle m_ClickHandle = 0;
};
