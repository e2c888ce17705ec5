#pragma once
// Routes pointers to the UI: a press goes to the top-most raycast target under it (later
// canvases over earlier ones, later siblings over earlier ones), skipping graphics under a
// canvas group that blocks no raycasts. Tests and the input layer call PointerDown / Move / Up
// directly; once per frame (BeginFrame) the system re-lays canvases after a screen resize and
// lets its input source feed the frame's pointers.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
class IUiInputSource;
class World;

class UiEventSystem : public Service {
 public:
  static constexpr int kMaxPointers = 10;
  // Pixels a held pointer moves before its press turns into a drag.
  static constexpr float kDragThreshold = 10.0f;

  explicit UiEventSystem(World& world);

  // The event system of `world`, or null when it has none.
  static UiEventSystem* Of(const World& world);

  void PointerDown(const Vec2& screen, int pointerId = 0);
  void PointerMove(const Vec2& screen, int pointerId = 0);
  void PointerUp(const Vec2& screen, int pointerId = 0);
  bool IsPointerDown(int pointerId = 0) const;

  // Keyboard text goes to the selected element (an input field selects itself when clicked);
  // pressing anything else deselects it.
  void Select(Component* handler);
  Component* Selected() const { return Usable(selected_.Get()) ? selected_.Get() : nullptr; }
  void TextInput(std::string_view text);
  void Composition(std::string_view text);
  void Backspace();
  void Submit();

  // The top-most graphic that takes touches at `screen`, or null.
  Graphic* Raycast(const Vec2& screen);
  bool IsPointerOverUi(const Vec2& screen) { return Raycast(screen) != nullptr; }

  // Not owned; null detaches it.
  void SetInputSource(IUiInputSource* source) { source_ = source; }
  // The per-frame hook; the world calls it through BeginFrame.
  void Process();
  void BeginFrame(World&) override { Process(); }

  // The handler of interface I for an element: on it or its nearest parent that has one.
  template <typename I>
  static Component* FindHandler(SceneObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
      for (const auto& c : t->Object().Components())
        if (dynamic_cast<I*>(c.get()) && Usable(c.get())) return c.get();
    }
    return nullptr;
  }

 private:
  struct Pointer {
    int id = -1;
    bool pressed = false;
    Vec2 pressPosition{0, 0};
    Ref<SceneObject> hovered;
    Ref<Component> upHandler;
    Ref<Component> clickHandler;
    Ref<Component> dragHandler;
    bool dragging = false;
    Vec2 lastPosition{0, 0};
  };
  Pointer* FindPointer(int id, bool create);
  PointerEventData MakeData(const Pointer& p, const Vec2& screen, SceneObject* target) const;
  void UpdateHover(Pointer& p, SceneObject* now, const PointerEventData& data);
  void Drag(Pointer& p, const Vec2& screen, SceneObject* target);
  ITextInputHandler* TextTarget() const;
  static bool Usable(const Component* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroyRequested();
  }

  World* world_;
  IUiInputSource* source_ = nullptr;
  std::array<Pointer, kMaxPointers> pointers_;
  std::vector<Canvas*> canvases_;
  Ref<Component> selected_;
};

}  // namespace engine
