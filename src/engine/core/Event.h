#pragma once
// A multicast callback list. Raising walks a snapshot-safe index loop, so listeners may add or
// remove listeners while it runs; removed ones are skipped, added ones wait for the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventHandle = uint64_t;

template <typename... Args>
class Event {
 public:
  EventHandle Add(std::function<void(Args...)> fn) {
    const EventHandle h = ++nextHandle_;
    listeners_.push_back(std::make_unique<Listener>(Listener{h, std::move(fn)}));
    return h;
  }
  void Remove(EventHandle h) {
    for (auto& l : listeners_)
      if (l->handle == h) l->handle = 0;
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l->handle = 0;
    if (raising_ == 0) Compact();
  }
  bool HasListeners() const {
    for (const auto& l : listeners_)
      if (l->handle != 0) return true;
    return false;
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& l : listeners_) n += l->handle != 0;
    return n;
  }
  // Raised only when somebody listens.
  void Raise(Args... args) {
    if (listeners_.empty()) return;
    ++raising_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      // Listeners live behind stable pointers, so a listener may add others while it runs.
      Listener* l = listeners_[i].get();
      if (l->handle != 0) l->fn(args...);
    }
    if (--raising_ == 0) Compact();
  }

 private:
  struct Listener {
    EventHandle handle;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const auto& l) { return l->handle == 0; });
  }
  std::vector<std::unique_ptr<Listener>> listeners_;
  EventHandle nextHandle_ = 0;
  int raising_ = 0;
};

}  // namespace engine
