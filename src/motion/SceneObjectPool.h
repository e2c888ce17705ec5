#pragma once
// Pool of instances of one template, handled by their component T. Instances are made once and
// reused: GetInstance hands out the oldest free one, Release gives it back. The pool never
// activates, moves or parents them; the owning manager does that around GetInstance/Release.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

template <typename T>
class SceneObjectPool {
 public:
  // Makes one new instance (no parent) and returns its T, or null when it cannot.
  using Factory = std::function<T*()>;

  struct Data {
    engine::Ref<T> Element;
    bool IsActive = false;
    T* Address = nullptr;  // kept to unlist the instance once it is gone
  };

  // Instances from the template registered under `templatePath`; T is looked up on its root.
  explicit SceneObjectPool(std::string templatePath, int maxSize = INT_MAX, int defaultCapacity = 0)
      : _template(std::move(templatePath)), _maxSize(maxSize) {
    Reserve(defaultCapacity);
  }
  explicit SceneObjectPool(Factory factory, int maxSize = INT_MAX, int defaultCapacity = 0)
      : _factory(std::move(factory)), _maxSize(maxSize) {
    Reserve(defaultCapacity);
  }
  SceneObjectPool(const SceneObjectPool&) = delete;
  SceneObjectPool& operator=(const SceneObjectPool&) = delete;

  // Template path; empty for a pool made from a factory.
  const std::string& Template() const { return _template; }
  int MaxSize() const { return _maxSize; }

  // The oldest free instance, or a new one; null when the pool is full or creation failed.
  T* GetInstance() {
    DropDestroyed();
    Data* chosen = nullptr;
    for (; _firstFree < _dataList.size(); ++_firstFree) {
      if (!_dataList[_firstFree].IsActive) {
        chosen = &_dataList[_firstFree++];
        break;
      }
    }
    if (!chosen) {
      if (static_cast<long long>(_dataList.size()) >= _maxSize) return nullptr;
      T* made = Create();
      if (!made) return nullptr;
      chosen = &Append(made);
      _firstFree = _dataList.size();
    }
    T* element = chosen->Address;
    EraseFirst(_inactiveList, element);
    _activeList.push_back(element);
    chosen->IsActive = true;
    return element;
  }

  // Pre-warms one free instance (ignores the size bound).
  T* Preparation() {
    DropDestroyed();
    T* made = Create();
    if (made) Append(made);
    return made;
  }

  // Elements not handed out by this pool (foreign, or already free) change nothing.
  void Release(T* element) {
    if (!element) return;
    DropDestroyed();
    for (size_t i = 0; i < _dataList.size(); ++i) {
      Data& d = _dataList[i];
      if (d.Address != element) continue;
      if (d.IsActive) {
        d.IsActive = false;
        _inactiveList.push_back(element);
        EraseFirst(_activeList, element);
        _firstFree = std::min(_firstFree, i);
      }
      return;
    }
  }

  // Empties the pool and destroys every instance that still exists.
  void ClearInstances() {
    _list.clear();
    _activeList.clear();
    _inactiveList.clear();
    for (Data& d : _dataList)
      if (T* t = d.Element.Get()) t->GetWorld().Destroy(&t->Owner());
    _dataList.clear();
    _firstFree = 0;
  }
  void Dispose() { ClearInstances(); }

  // Instances destroyed by someone else (a scene load, say) are dropped before each read.
  const std::vector<T*>& List() {
    DropDestroyed();
    return _list;
  }
  const std::vector<T*>& ActiveList() {
    DropDestroyed();
    return _activeList;
  }
  const std::vector<T*>& InactiveList() {
    DropDestroyed();
    return _inactiveList;
  }
  const std::vector<Data>& DataList() {
    DropDestroyed();
    return _dataList;
  }

 private:
  void Reserve(int capacity) {
    if (capacity <= 0) return;
    _dataList.reserve(capacity);
    _list.reserve(capacity);
    _activeList.reserve(capacity);
    _inactiveList.reserve(capacity);
  }

  T* Create() {
    if (_factory) return _factory();
    engine::SceneObject* root = engine::Templates::Instantiate(_template, nullptr);
    if (!root) return nullptr;
    T* t = root->GetComponent<T>();
    if (!t) {
      engine::log::Error("Template {0}: no component to pool on its root", _template);
      root->GetWorld().Destroy(root);
    }
    return t;
  }

  Data& Append(T* made) {
    _dataList.push_back(Data{engine::Ref<T>(made), false, made});
    _list.push_back(made);
    // Room for every instance on both lists now, so handing out and giving back never allocate.
    _activeList.reserve(_list.capacity());
    _inactiveList.reserve(_list.capacity());
    return _dataList.back();
  }

  // One pass over the instances, and only after something somewhere was destroyed: a stage
  // build reads the pool for each of thousands of hand-outs.
  void DropDestroyed() {
    const uint64_t departures = engine::detail::DepartureCount();
    if (departures == _seenDepartures) return;
    _seenDepartures = departures;
    _gone.clear();
    size_t kept = 0;
    for (Data& d : _dataList) {
      if (d.Element)
        _dataList[kept++] = d;
      else
        _gone.push_back(d.Address);
    }
    if (_gone.empty()) return;
    _dataList.resize(kept);
    _firstFree = 0;
    std::sort(_gone.begin(), _gone.end(), std::less<T*>());
    const auto isGone = [this](T* t) {
      return std::binary_search(_gone.begin(), _gone.end(), t, std::less<T*>());
    };
    std::erase_if(_list, isGone);
    std::erase_if(_activeList, isGone);
    std::erase_if(_inactiveList, isGone);
  }

  static void EraseFirst(std::vector<T*>& list, T* element) {
    auto it = std::find(list.begin(), list.end(), element);
    if (it != list.end()) list.erase(it);
  }

  std::string _template;
  Factory _factory;
  int _maxSize;
  std::vector<Data> _dataList;
  std::vector<T*> _list;
  std::vector<T*> _activeList;
  std::vector<T*> _inactiveList;
  // Every instance before this index is handed out.
  size_t _firstFree = 0;
  uint64_t _seenDepartures = 0;
  std::vector<T*> _gone;
};
