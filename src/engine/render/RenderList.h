#pragma once
// Every enabled drawable of one kind, so that a backend walks a flat list each frame instead of
// searching the scene. Components add themselves in OnEnable and leave in OnDisable/destructor.
// Each world keeps its own lists; All reads the current world's (the one being rendered).
#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <typename T>
class RenderList {
 public:
  static const std::vector<T*>& All() { return CurrentLocal<Items>().items; }
  static void Add(T* item) {
    auto& items = item->GetWorld().template Local<Items>().items;
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) { std::erase(item->GetWorld().template Local<Items>().items, item); }

 private:
  struct Items {
    std::vector<T*> items;
  };
};

}  // namespace engine
