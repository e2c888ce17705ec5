#pragma once
// Base of everything that lives in the scene, and the weak handles that point at it.
//
// Every Object owns one slot in its world's table of {pointer, generation}. A Ref stores the
// world's index, the slot index and the generations it saw; destroying the object bumps the slot's
// generation (and ending the world its own), so every Ref to it reads as null from then on without
// the object knowing who pointed at it. Two worlds never share or clash over slots.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/ObjectTable.h"

namespace engine {

class Object {
 public:
  explicit Object(std::string name = {});
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique within its world; never reused. 0 until the object joins a world (a component gets
  // its id when it is added to a scene object).
  int64_t InstanceId() const { return instanceId_; }
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return table_ ? table_->Generation(slot_) : 0; }
  uint32_t WorldIndex() const { return table_ ? table_->WorldIndex() : 0; }
  uint32_t WorldGeneration() const { return table_ ? table_->WorldGeneration() : 0; }
  // True once Destroy was requested; the object still exists until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  // Once, when the object enters its world; the table must outlive the object.
  void Join(detail::ObjectTable& table);

  bool destroyRequested_ = false;
  bool tornDown_ = false;  // callbacks done; memory goes at the end of the destroy pass

 private:
  std::string name_;
  detail::ObjectTable* table_ = nullptr;
  int64_t instanceId_ = 0;
  uint32_t slot_ = 0;
};

// Weak reference. Works for interfaces too: it keeps the typed pointer and checks liveness
// through the owning Object's slot.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) { Reset(ptr); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    if (other.Get()) Reset(other.Get());
  }

  void Reset(T* ptr = nullptr) {
    ptr_ = ptr;
    world_ = worldGeneration_ = slot_ = generation_ = 0;
    if (!ptr) return;
    const Object* owner;
    if constexpr (std::is_base_of_v<Object, T>) {
      owner = ptr;
    } else {
      owner = dynamic_cast<const Object*>(ptr);
    }
    if (!owner) {
      ptr_ = nullptr;
      return;
    }
    world_ = owner->WorldIndex();
    worldGeneration_ = owner->WorldGeneration();
    slot_ = owner->Slot();
    generation_ = owner->Generation();
  }

  T* Get() const {
    return detail::SlotAlive(world_, worldGeneration_, slot_, generation_) ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  uint32_t world_ = 0;
  uint32_t worldGeneration_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
