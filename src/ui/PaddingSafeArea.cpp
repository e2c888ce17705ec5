/*
 * Turns the safe area's pixel bounds into anchor fractions of the screen, so the rectangle follows
 * it at any resolution. Awake must store the rectangle before the first check from Start.
 */
#include "ui/PaddingSafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScreenSafeArea.h"

void PaddingSafeArea::Awake() {
  m_Rect.Reset(GetComponent<engine::RectTransform>());
}

void PaddingSafeArea::CheckSafeArea() {
  const int orientation = engine::ScreenSafeArea::Orientation();
  if (orientation != 0 && orientation == m_PrevOrientation) return;
  m_PrevOrientation = orientation;
  engine::RectTransform* rect = m_Rect.Get();
  if (!rect) return;
  const engine::UiRect area = engine::ScreenSafeArea::SafeArea();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  rect->SetSizeDelta({0.0f, 0.0f});
  // On a 1000-pixel-wide screen, an area from 50 to 950 gives horizontal anchors 0.05 and 0.95.
  rect->SetAnchors({area.XMin() / width, area.YMin() / height},
                   {area.XMax() / width, area.YMax() / height});
}
