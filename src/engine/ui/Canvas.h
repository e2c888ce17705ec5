#pragma once
// A screen-space canvas: its rect transform covers the whole screen, one unit is one pixel with
// (0, 0) at the bottom-left corner. Canvases draw by sorting order, equal orders in creation
// order; inside a canvas, later siblings draw on top of earlier ones.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // A canvas under another canvas draws as part of that one.
  bool IsRootCanvas() const;
  RectTransform* Rect() const;

  // Graphics of this canvas that are active and enabled, back to front.
  void CollectGraphics(std::vector<Graphic*>& out) const;
  // Re-lays the canvas when the screen size changed since the last call.
  void RefreshScreenSize();

  // Enabled root canvases of `world`, back to front. Reuses `out`'s storage.
  static void CollectRootCanvases(const World& world, std::vector<Canvas*>& out);
  // RefreshScreenSize on each enabled root canvas of `world` whose size is out of date.
  static void RefreshRootCanvases(const World& world);
  // Bumped whenever a canvas is made or destroyed: which canvas is the root above an element
  // changes only then or when the element's transform does (its version moves).
  static uint64_t Generation() { return generation_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Collect(const Transform& t, std::vector<Graphic*>& out);

  static uint64_t generation_;
  int sortingOrder_ = 0;
  // IsRootCanvas as last worked out, against the generation and this transform's version.
  mutable uint64_t rootGeneration_ = 0;
  mutable uint64_t rootVersion_ = 0;
  mutable bool root_ = false;
  uint64_t serial_ = 0;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
};

}  // namespace engine
