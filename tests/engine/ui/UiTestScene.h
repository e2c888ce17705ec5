/*
 * Base fixture for UI tests that need a world but no input devices. SetUp fixes the screen size
 * and registers the event system, then a test makes a canvas and passes its rect as the parent to
 * the element helpers. These build on each other: a button is an image with a Button added, and an
 * image is an element with an Image added. Tap talks to the event system directly, without running
 * a frame.
 */
#pragma once
// A world with a UI event system and helpers to lay out elements on a 540x960 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace uitest {

class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    events = world.AddService<engine::UiEventSystem>(world);
  }
  // The screen size is static, so a test that resized it would otherwise leak into the next one.
  void TearDown() override { engine::Screen::SetSize(540, 960); }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::SceneObject* obj = world.CreateObject(name);
    obj->AddComponent<engine::RectTransform>();
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }
  // An element of `size` pixels whose bottom-left corner is at `corner` on the screen.
  engine::RectTransform* MakeElement(const std::string& name, engine::RectTransform* parent,
                                     engine::Vec2 corner, engine::Vec2 size) {
    auto* rect = engine::RectTransform::Create(world, name, parent);
    // Anchors and pivot at zero make anchoredPosition the offset from the parent's bottom-left
    // corner, which is the screen's own corner when the parent is the canvas rect.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(corner);
    return rect;
  }
  engine::Image* MakeImage(const std::string& name, engine::RectTransform* parent,
                           engine::Vec2 corner, engine::Vec2 size) {
    return MakeElement(name, parent, corner, size)->Owner().AddComponent<engine::Image>();
  }
  engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent,
                             engine::Vec2 corner, engine::Vec2 size,
                             std::vector<std::string>* clicks) {
    engine::Image* image = MakeImage(name, parent, corner, size);
    auto* button = image->Owner().AddComponent<engine::Button>();
    // The listener keeps the raw pointer, so the vector must outlive any click on the button. The
    // name is copied, and with a null pointer no listener is added.
    if (clicks) button->onClick.Add([clicks, name] { clicks->push_back(name); });
    return button;
  }
  void Tap(engine::Vec2 p, int id = 0) {
    // Press and release share one point and one pointer id, so they belong to the same gesture.
    events->PointerDown(p, id);
    events->PointerUp(p, id);
  }

  engine::World world;
  engine::UiEventSystem* events = nullptr;
};

}  // namespace uitest
