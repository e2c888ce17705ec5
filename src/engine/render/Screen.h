#pragma once
// The size of the drawable area in pixels. The window (or the headless default) sets it; cameras
// and the UI read it. Portrait phone size until someone says otherwise.
namespace engine {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  // Non-positive sizes are ignored: a minimised window must not give a zero aspect.
  static void SetSize(int width, int height) {
    if (width > 0 && height > 0) {
      width_ = width;
      height_ = height;
    }
  }
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace engine
