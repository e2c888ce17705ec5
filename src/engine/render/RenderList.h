#pragma once
// Every enabled drawable of one kind, so that a backend walks a flat list each frame instead of
// searching the scene. Components add themselves in OnEnable and leave in OnDisable/destructor.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class RenderList {
 public:
  static const std::vector<T*>& All() { return Items(); }
  static void Add(T* item) {
    auto& items = Items();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) { std::erase(Items(), item); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
