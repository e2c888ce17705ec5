#pragma once
// Base of everything that lives in the scene, and the weak handles that point at it.
//
// Every Object owns one slot in a process-wide table of {pointer, generation}. A Ref stores the
// slot index and the generation it saw; destroying the object bumps the generation, so every Ref
// to it reads as null from then on without the object knowing who pointed at it.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  explicit Object(std::string name = {});
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique for the run; never reused.
  int64_t InstanceId() const { return instanceId_; }
  // The id the next object will get.
  static int64_t NextInstanceId();
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const;
  // True once Destroy was requested; the object still exists until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  bool destroyRequested_ = false;
  bool tornDown_ = false;  // callbacks done; memory goes at the end of the destroy pass

 private:
  std::string name_;
  int64_t instanceId_;
  uint32_t slot_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slots are reused after the generation is bumped; index 0 is never handed out.
std::vector<ObjectSlot>& ObjectSlots();
inline bool SlotAlive(uint32_t slot, uint32_t generation) {
  const auto& slots = ObjectSlots();
  return slot != 0 && slot < slots.size() && slots[slot].generation == generation &&
         slots[slot].object != nullptr;
}
}  // namespace detail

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
    slot_ = 0;
    generation_ = 0;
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
    slot_ = owner->Slot();
    generation_ = owner->Generation();
  }

  T* Get() const { return detail::SlotAlive(slot_, generation_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
