#pragma once
// Places the active children of its element: a row, a column or a grid, inside padding, with
// spacing between children and the whole block aligned in the free space. Children keep their
// own size (or their LayoutElement's preferred size); a group may size itself to its content so
// that groups nest.
//
// Layout runs only when something it depends on changed: once per frame (LateUpdate) a group
// compares a cheap signature of its children (count, activity, sizes, preferences) and its own
// settings with the last layout's, and only then lays out the outermost group of its chain,
// inner groups first. Nothing allocates.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class RectTransform;

enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
 public:
  LayoutPadding Padding() const { return padding_; }
  void SetPadding(LayoutPadding p) {
    padding_ = p;
    SetDirty();
  }
  ChildAlignment Alignment() const { return alignment_; }
  void SetChildAlignment(ChildAlignment a) {
    alignment_ = a;
    SetDirty();
  }
  // The group's own size follows its content on these axes.
  void SetFitToContent(bool width, bool height) {
    fitWidth_ = width;
    fitHeight_ = height;
    SetDirty();
  }

  void SetDirty() { dirty_ = true; }
  // Lays out the chain this group belongs to now.
  void Rebuild();
  // Padding plus content, as of the last layout.
  Vec2 PreferredSize() const { return preferred_; }
  // How many times this group has laid itself out.
  int LayoutPasses() const { return passes_; }

  void OnEnable() override { SetDirty(); }
  void LateUpdate() override;

 protected:
  struct Item {
    RectTransform* rect;
    Vec2 size;
  };
  // The content's size for the given children sizes; with `place`, also puts each child at its
  // offset from the content's top-left corner through Place.
  virtual Vec2 Arrange(bool place, Vec2 inner) = 0;
  // Calls fn(rect, size) for every child that takes part, in sibling order.
  template <typename Fn>
  void ForEachChild(Fn&& fn) const;
  // Puts `rect` with `size` at `offset` (x right, y down) from the content's top-left corner.
  void Place(RectTransform& rect, Vec2 size, Vec2 offset) const;
  Vec2 AlignFactors() const;

 private:
  void LayOut();
  uint64_t Signature() const;

  LayoutPadding padding_;
  ChildAlignment alignment_ = ChildAlignment::UpperLeft;
  bool fitWidth_ = false;
  bool fitHeight_ = false;
  bool dirty_ = true;
  uint64_t signature_ = 0;
  Vec2 preferred_{0, 0};
  // Top-left corner of the content from the group's top-left corner, during a layout.
  Vec2 origin_{0, 0};
  int passes_ = 0;
};

// A row (horizontal) or a column (vertical). With the cross size controlled, every child takes
// the inner size of the group across (a column of full-width rows).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) {
    spacing_ = s;
    SetDirty();
  }
  void SetControlCrossSize(bool v) {
    controlCross_ = v;
    SetDirty();
  }

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  Vec2 Arrange(bool place, Vec2 inner) override;

 private:
  bool vertical_;
  float spacing_ = 0;
  bool controlCross_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Cells of one size, left to right and then down; a fixed number of columns, or as many as fit
// the inner width when the count is 0.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) {
    cellSize_ = size;
    SetDirty();
  }
  void SetSpacing(Vec2 spacing) {
    spacing_ = spacing;
    SetDirty();
  }
  void SetColumnCount(int count) {
    columns_ = count;
    SetDirty();
  }

 protected:
  Vec2 Arrange(bool place, Vec2 inner) override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  int columns_ = 0;
};

}  // namespace engine
