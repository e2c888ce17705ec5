#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  CLI::App app{"Spin Race"};
  bool headless = false;
  int frames = -1;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--frames", frames, "Run N frames then exit");
  CLI11_PARSE(app, argc, argv);
  engine::World world;
  const int n = frames < 0 ? 600 : frames;
  world.RunFrames(n);
  fmt::print("frames: {} simulated: {:.3f} s\n", world.GetTime().FrameCount(),
             world.GetTime().TimeSinceStart());
  return 0;
}
