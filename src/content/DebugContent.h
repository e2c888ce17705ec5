#pragma once
// The debug menu's widget templates and the menu itself. The menu is built into the start-up
// managers, so it lives across races, only when it is switched on (a development build or the
// --debug-menu option).
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

inline constexpr const char* kDebugParamPath = "Debug/DebugParam";

#ifdef SPINRACE_NO_DEBUG_MENU
// A build without the menu (the browser's): never on, so none of its code is linked.
inline void RegisterDebugTemplates() {}
inline bool DebugMenuEnabled() {
  return false;
}
inline engine::SceneObject* BuildDebugMenu(engine::World&, engine::SceneObject*) {
  return nullptr;
}
#else
void RegisterDebugTemplates();
// Whether the start-up template builds the debug menu; off unless switched on.
void SetDebugMenuEnabled(bool enabled);
bool DebugMenuEnabled();
// The menu's canvas, background and root, with DebugMenu and DebugOption, under `parent`.
engine::SceneObject* BuildDebugMenu(engine::World& world, engine::SceneObject* parent);
#endif

}  // namespace content
