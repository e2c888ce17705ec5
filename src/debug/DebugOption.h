#pragma once
// The game's debug menu: a "Debug Menu" button that opens and closes it, a toggle that makes
// that button invisible (it still answers taps), a scene reload, and a stage chooser that
// restarts the main scene on the chosen stage. The button row is built from DebugMenu before
// the first frame, the rest when the menu is first opened.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

class DebugIntSlider;
class DebugToggle;
namespace Debugs {
class DebugMenu;
}

class DebugOption : public engine::Behaviour {
 public:
  void Start() override;

  // What the buttons do; public for tests and tools that drive the menu without touches.
  void OpenOrClose();
  void Reload();
  void Go();

  int TempStageId() const { return m_tempStageId; }
  // Both null until the menu is first opened.
  DebugIntSlider* StageSlider() const { return m_tempStageIdIndexSlider.Get(); }
  engine::SceneObject* Content() const { return m_Content.Get(); }

 private:
  void SetActives(bool open);
  void BuildContent(Debugs::DebugMenu& menu);

  engine::Ref<engine::SceneObject> m_HideDebugMenuSpace;
  engine::Ref<DebugToggle> m_HideDebugMenuToggle;
  engine::Ref<engine::SceneObject> m_Content;
  int m_tempStageId = 1;
  engine::Ref<DebugIntSlider> m_tempStageIdIndexSlider;
  engine::Ref<engine::CanvasGroup> m_MenuButtonGroup;
  bool m_ContentBuilt = false;
};
