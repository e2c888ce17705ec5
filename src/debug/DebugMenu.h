#pragma once
// Builds debug widgets from their templates under the current parent; layout groups nest by
// Begin / End. Opening shows the background layer and makes it take touches.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "debug/DebugButton.h"
#include "debug/DebugParam.h"
#include "debug/DebugSliderBase.h"
#include "debug/DebugToggle.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/SingletonComponent.h"

namespace Debugs {

class DebugMenu : public SingletonComponent<DebugMenu> {
 public:
  // Authored.
  std::shared_ptr<const DebugParam> m_DebugParam;
  engine::Ref<engine::CanvasGroup> m_BgCanvasGroup;
  engine::Ref<engine::SceneObject> m_TopTransform;

  bool IsOpen() const { return m_IsOpen; }
  bool ToggleOpen();

  engine::LayoutElement* AddSpace();
  DebugButton* AddButton(std::string_view title, std::function<void()> onClick);
  DebugToggle* AddToggle(std::string_view title, std::function<bool()> getter,
                         std::function<void(bool)> setter);
  DebugIntSlider* AddIntSlider(std::string_view title, std::function<int()> getter,
                               std::function<void(int)> setter, int min, int max);
  DebugFloatSlider* AddFloatSlider(std::string_view title, std::function<float()> getter,
                                   std::function<void(float)> setter, float min, float max);
  engine::HorizontalLayoutGroup* BeginHorizontalLayoutGroup();
  engine::VerticalLayoutGroup* BeginVerticalLayoutGroup();
  engine::GridLayoutGroup* BeginGridLayoutGroup();
  void EndLayoutGroup();

  engine::Transform* CurrParent() const;

 protected:
  void Awake() override;

 private:
  template <typename T>
  T* CreateUI(DebugParam::UIType type);
  template <typename T>
  T* BeginGroup(DebugParam::UIType type);

  bool m_IsOpen = false;
  // The race this menu paused on opening, to go on with when it closes.
  bool m_PausedRace = false;
  engine::Ref<engine::SceneObject> m_CurrParent;
  // Where each open group's End goes back to, innermost last. A group whose Begin failed keeps
  // its entry too, so its End closes it and not the group around it.
  std::vector<engine::Ref<engine::SceneObject>> m_GroupParents;
};

}  // namespace Debugs
