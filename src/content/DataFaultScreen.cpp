/*
 * Polls the settings for a blocking data fault and, at the first one, shows its path and
 * description on a full-screen panel. BuildDataFaultScreen makes the panel hidden and hands it,
 * with its detail label, to a component on the parent. From then on Update does the watching: it
 * wraps the text, fills the label and switches the panel on, and nothing here hides it again.
 */
#include "content/DataFaultScreen.h"

#include "content/UiBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "settings/DataSource.h"

namespace content {

// Fills lines word by word; a run of spaces counts as one break, since empty words add nothing.
// With width 5, "ab cdefghijkl" becomes "ab", "cdefg" and "hijkl": the long word starts a new line
// and is cut every 5 characters. The width must be at least 1, or no character would ever be taken
// from the word.
std::string DataFaultScreen::WrapLines(std::string_view text, size_t width) {
  std::string out;
  size_t column = 0;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    // A word longer than a line (a long path) is cut where the line ends.
    while (!word.empty()) {
      if (column > 0 && column + 1 + std::min(word.size(), width) > width) {
        out += '\n';
        column = 0;
      }
      if (column > 0) {
        out += ' ';
        ++column;
      }
      const size_t take = std::min(word.size(), width - column);
      out.append(word.substr(0, take));
      column += take;
      word.remove_prefix(take);
    }
  }
  return out;
}

void DataFaultScreen::Update() {
  if (m_Shown) return;
  const auto& fault = settings::CurrentBlockingDataFault();
  if (!fault) return;
  // Set before the label and panel are touched, so the work is done once even if either reference
  // is gone.
  m_Shown = true;
  if (engine::RichTextLabel* detail = m_Detail.Get())
    detail->SetText(WrapLines(fault->path + ": " + fault->fault, 30));
  if (engine::SceneObject* screen = m_Screen.Get()) screen->SetActive(true);
}

DataFaultScreen* BuildDataFaultScreen(engine::World& world, engine::SceneObject& parent) {
  // Above the screen cover, which stays down when there is no race to fade into.
  engine::Canvas* canvas = widgets::MakeCanvas(world, "DataFaultCanvas", 110);
  canvas->GetTransform().SetParent(&parent.GetTransform(), false);
  engine::RectTransform* panel = widgets::MakeFullRect(world, "DataFault", canvas->Rect());
  widgets::AddPanel(*panel, widgets::Rgb(40, 10, 16), true);
  engine::RectTransform* title =
      widgets::MakeRect(world, "DataFaultTitle", panel, {0.5f, 0.5f}, {500, 120}, {0, 170});
  widgets::AddText(*title, "The game's data\nis damaged", 40, {1, 1, 1, 1});
  engine::RectTransform* detailRect =
      widgets::MakeRect(world, "DataFaultDetail", panel, {0.5f, 0.5f}, {500, 220}, {0, -10});
  engine::RichTextLabel* detail = widgets::AddText(*detailRect, "", 24, widgets::Rgb(255, 214, 150));
  detail->SetRichText(false);  // the fault quotes the file, which may hold markup
  engine::RectTransform* hint =
      widgets::MakeRect(world, "DataFaultHint", panel, {0.5f, 0.5f}, {500, 80}, {0, -190});
  widgets::AddText(*hint, "Reinstall the game to play", 26, widgets::Rgb(220, 220, 230));
  panel->Owner().SetActive(false);

  // Lives on `parent`, not on the panel, so hiding the panel does not take the polling with it.
  auto* screen = parent.AddComponent<DataFaultScreen>();
  screen->m_Screen = &panel->Owner();
  screen->m_Detail = detail;
  return screen;
}

}  // namespace content
