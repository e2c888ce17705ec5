#pragma once
// Every enabled drawable of one kind, so that a backend walks a flat list each frame instead of
// searching the scene. Components add themselves in OnEnable and leave in OnDisable/destructor.
// Each world keeps its own lists; All reads the current world's (the one being rendered).
// An item knows its place (`renderListIndex_`), so joining and leaving cost the same however
// long the list is; a leaver leaves a gap that the next read (or a join that would grow the list)
// closes, keeping the order.
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <typename T>
class RenderList {
 public:
  static const std::vector<T*>& All() {
    Items& list = CurrentLocal<Items>();
    if (list.gaps) Compact(list);
    return list.items;
  }
  static void Add(T* item) {
    if (item->renderListIndex_ >= 0) return;
    auto& list = item->GetWorld().template Local<Items>();
    // Gaps are closed before the list would grow, so it stays as long as its most items at once.
    if (list.gaps && list.items.size() == list.items.capacity()) Compact(list);
    item->renderListIndex_ = static_cast<int>(list.items.size());
    list.items.push_back(item);
  }
  static void Remove(T* item) {
    const int i = item->renderListIndex_;
    if (i < 0) return;
    auto& list = item->GetWorld().template Local<Items>();
    item->renderListIndex_ = -1;
    if (i + 1 == static_cast<int>(list.items.size())) {
      list.items.pop_back();
    } else {
      list.items[static_cast<size_t>(i)] = nullptr;
      ++list.gaps;
    }
  }

 private:
  struct Items {
    std::vector<T*> items;
    int gaps = 0;
  };
  static void Compact(Items& list) {
    size_t kept = 0;
    for (T* item : list.items) {
      if (!item) continue;
      item->renderListIndex_ = static_cast<int>(kept);
      list.items[kept++] = item;
    }
    list.items.resize(kept);
    list.gaps = 0;
  }
};

}  // namespace engine
