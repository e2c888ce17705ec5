// The window hands every SDL event to its listeners and reports a close request.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Screen.h"

namespace {

TEST(GameWindowEventsTest, ListenersHearEveryEventAndQuitEndsThePump) {
  engine::log::SetConsoleEnabled(false);
  // The final 0 keeps a driver already set in the environment. The variable must be in place
  // before Open, because SDL reads it when its video part starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowSettings settings;
  settings.hidden = true;
  auto window = engine::GameWindow::Open(settings);
  if (!window) GTEST_SKIP() << "no offscreen GL context";
  EXPECT_EQ(engine::Screen::Width(), window->DrawableWidth());
  EXPECT_EQ(engine::Screen::Height(), window->DrawableHeight());
  EXPECT_GT(window->WindowWidth(), 0);

  std::vector<Uint32> heard;
  // The listener holds heard by reference, so no pump may run once heard is gone.
  window->SdlEvents().Add([&](const SDL_Event& e) { heard.push_back(e.type); });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  EXPECT_TRUE(window->PumpEvents());
  // A search, not a comparison of the whole list, because SDL may queue window events of its own
  // beside the pushed one.
  EXPECT_NE(std::find(heard.begin(), heard.end(), Uint32{SDL_USEREVENT}), heard.end());
  EXPECT_FALSE(window->QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->QuitRequested());
  EXPECT_EQ(heard.back(), Uint32{SDL_QUIT});  // listeners hear the quit too
}

}  // namespace
