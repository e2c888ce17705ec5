#include "engine/core/Object.h"

namespace engine {
namespace {
int64_t g_nextInstanceId = 1;
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

namespace detail {
std::vector<ObjectSlot>& ObjectSlots() {
  static std::vector<ObjectSlot> slots(1);
  return slots;
}
}  // namespace detail

int64_t Object::NextInstanceId() {
  return g_nextInstanceId;
}

Object::Object(std::string name) : name_(std::move(name)), instanceId_(g_nextInstanceId++) {
  auto& slots = detail::ObjectSlots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[slot_].object = this;
}

Object::~Object() {
  auto& slot = detail::ObjectSlots()[slot_];
  slot.object = nullptr;
  ++slot.generation;
  FreeSlots().push_back(slot_);
}

uint32_t Object::Generation() const {
  return detail::ObjectSlots()[slot_].generation;
}

}  // namespace engine
