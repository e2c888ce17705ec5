#pragma once
// The size of the drawable area in pixels. The window (or the headless default) sets it; cameras
// and the UI read it. Portrait phone size until someone says otherwise. Each world keeps its own
// size; the class-wide calls reach the current world's.
namespace engine {

class Screen {
 public:
  static int Width() { return Current().width; }
  static int Height() { return Current().height; }
  // Non-positive sizes are ignored: a minimised window must not give a zero aspect.
  static void SetSize(int width, int height) {
    if (width > 0 && height > 0) {
      Current().width = width;
      Current().height = height;
    }
  }
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  struct Size {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
  };
  // Both at one lookup.
  static Size Dimensions();

 private:
  static Size& Current();
};

}  // namespace engine
