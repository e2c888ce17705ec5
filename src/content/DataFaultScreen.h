#pragma once
// What the player sees when the game's data leaves nothing to play (a stage or a level table
// missing or broken): a screen over everything that names the file and the fault, instead of a
// cover that never lifts.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"

namespace engine {
class RectTransform;
class SceneObject;
class World;
}  // namespace engine

namespace content {

class DataFaultScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> m_Screen;  // inactive until a fault is reported
  engine::Ref<engine::RichTextLabel> m_Detail;

  bool Shown() const { return m_Shown; }
  void Update() override;

  // "<path>: <fault>" broken into lines of at most `width` characters, at spaces where it can.
  static std::string WrapLines(std::string_view text, size_t width);

 private:
  bool m_Shown = false;
};

// The screen, hidden, under `parent` (the objects that outlive every race).
DataFaultScreen* BuildDataFaultScreen(engine::World& world, engine::SceneObject& parent);

}  // namespace content
