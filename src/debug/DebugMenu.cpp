/*
 * Instantiates debug widgets under a current parent and holds the race paused while the menu is
 * open. The Add and Begin methods go through CreateUI, which gives null on failure, so callers
 * must check the result. A Begin pushes the current parent and moves into the new group, and
 * EndLayoutGroup pops it, so each Begin needs its End, even a failed one. Awake has to run first,
 * since it sets the parent that building starts from.
 */
#include "debug/DebugMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/GamePause.h"

namespace Debugs {

void DebugMenu::Awake() {
  SingletonComponent<DebugMenu>::Awake();
  m_CurrParent = m_TopTransform;
}

// Null when the current parent is unset or has been destroyed.
engine::Transform* DebugMenu::CurrParent() const {
  engine::SceneObject* parent = m_CurrParent.Get();
  return parent ? &parent->GetTransform() : nullptr;
}

bool DebugMenu::ToggleOpen() {
  m_IsOpen = !m_IsOpen;
  if (engine::CanvasGroup* bg = m_BgCanvasGroup.Get()) {
    bg->SetAlpha(m_IsOpen ? 1.0f : 0.0f);
    bg->SetBlocksRaycasts(m_IsOpen);
  }
  // The race stands still while the menu covers it, as under the pause screen.
  GamePause* pause = GamePause::InstanceOrNull();
  // A race that is already paused is left alone and m_PausedRace stays false, so closing the menu
  // does not end a pause begun elsewhere. The flag is read back from IsPaused in case Pause did
  // not take effect.
  if (m_IsOpen && pause && !pause->IsPaused()) {
    pause->Pause();
    m_PausedRace = pause->IsPaused();
  } else if (!m_IsOpen) {
    // No Resume if the race was already resumed by other means; the flag is cleared either way for
    // the next opening.
    if (m_PausedRace && pause && pause->IsPaused()) pause->Resume();
    m_PausedRace = false;
  }
  return m_IsOpen;
}

template <typename T>
T* DebugMenu::CreateUI(DebugParam::UIType type) {
  const DebugParam* param = m_DebugParam.get();
  if (!param) {
    engine::log::Error("Debug menu: no widget templates; {0} is left out", UITypeName(type));
    return nullptr;
  }
  const DebugParam::UIData* data = param->GetUIData(type);
  if (!data) return nullptr;
  // A broken entry loses its row; the rest of the menu is still built.
  if (!engine::Templates::Exists(data->m_Template)) {
    engine::log::Error("Debug menu: widget template \"{0}\" for {1} does not exist",
                       data->m_Template, UITypeName(type));
    return nullptr;
  }
  engine::SceneObject* object = engine::Templates::Instantiate(data->m_Template, CurrParent());
  if (!object) return nullptr;
  T* widget = object->GetComponent<T>();
  if (!widget) {
    engine::log::Error("Debug menu: widget template \"{0}\" has no {1} widget on its root",
                       data->m_Template, UITypeName(type));
    // Destroyed so that a failed row leaves no stray object in the layout; the caller gets the
    // null widget.
    GetWorld().Destroy(object);
  }
  return widget;
}

engine::LayoutElement* DebugMenu::AddSpace() {
  return CreateUI<engine::LayoutElement>(DebugParam::UIType::Space);
}

DebugButton* DebugMenu::AddButton(std::string_view title, std::function<void()> onClick) {
  DebugButton* button = CreateUI<DebugButton>(DebugParam::UIType::Button);
  if (button) button->Init(title, std::move(onClick));
  return button;
}

DebugToggle* DebugMenu::AddToggle(std::string_view title, std::function<bool()> getter,
                                  std::function<void(bool)> setter) {
  DebugToggle* toggle = CreateUI<DebugToggle>(DebugParam::UIType::Toggle);
  if (toggle) toggle->Init(title, std::move(getter), std::move(setter));
  return toggle;
}

DebugIntSlider* DebugMenu::AddIntSlider(std::string_view title, std::function<int()> getter,
                                        std::function<void(int)> setter, int min, int max) {
  DebugIntSlider* slider = CreateUI<DebugIntSlider>(DebugParam::UIType::IntSlider);
  if (slider) slider->Init(title, std::move(getter), std::move(setter), min, max);
  return slider;
}

DebugFloatSlider* DebugMenu::AddFloatSlider(std::string_view title, std::function<float()> getter,
                                            std::function<void(float)> setter, float min,
                                            float max) {
  DebugFloatSlider* slider = CreateUI<DebugFloatSlider>(DebugParam::UIType::FloatSlider);
  if (slider) slider->Init(title, std::move(getter), std::move(setter), min, max);
  return slider;
}

template <typename T>
T* DebugMenu::BeginGroup(DebugParam::UIType type) {
  T* group = CreateUI<T>(type);
  // With top T and groups A then B open, the stack holds T, A and the current parent is B; one End
  // goes back to A, the next to T. When the group is null the parent does not move, so its widgets
  // land in the enclosing group.
  m_GroupParents.push_back(m_CurrParent);
  if (group) m_CurrParent.Reset(&group->Owner());
  return group;
}

engine::HorizontalLayoutGroup* DebugMenu::BeginHorizontalLayoutGroup() {
  return BeginGroup<engine::HorizontalLayoutGroup>(DebugParam::UIType::HorizontalLayoutGroup);
}

engine::VerticalLayoutGroup* DebugMenu::BeginVerticalLayoutGroup() {
  return BeginGroup<engine::VerticalLayoutGroup>(DebugParam::UIType::VerticalLayoutGroup);
}

engine::GridLayoutGroup* DebugMenu::BeginGridLayoutGroup() {
  return BeginGroup<engine::GridLayoutGroup>(DebugParam::UIType::GridLayoutGroup);
}

void DebugMenu::EndLayoutGroup() {
  // An End without a Begin goes back to the top, since popping an empty vector is undefined
  // behaviour.
  if (m_GroupParents.empty()) {
    engine::log::Warning("これ以上階層を上がれません.");
    m_CurrParent = m_TopTransform;
    return;
  }
  m_CurrParent = m_GroupParents.back();
  m_GroupParents.pop_back();
  // The group it went back to may be gone since.
  if (!m_CurrParent) m_CurrParent = m_TopTransform;
}

}  // namespace Debugs
