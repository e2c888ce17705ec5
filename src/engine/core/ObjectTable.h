#pragma once
// One world's handle slots and instance ids, and the process-wide index of live worlds that lets
// a handle find its world's table.
//
// A handle names its world by index and generation. A world's index is reused once it dies, with
// the generation bumped, so a handle that outlived its world reads as null instead of reaching
// into whichever world took the index next.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class World;

namespace detail {

struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

class ObjectTable {
 public:
  explicit ObjectTable(World& world);
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  uint32_t WorldIndex() const { return worldIndex_; }
  uint32_t WorldGeneration() const { return worldGeneration_; }
  // Ids count from 1 in every world, so the same build gives the same ids whatever else runs.
  static constexpr int64_t kFirstInstanceId = 1;
  int64_t NextInstanceId() const { return nextInstanceId_; }

  // Gives `object` a slot and the next id. Slots are reused after the generation is bumped;
  // index 0 is never handed out.
  void Add(Object& object, uint32_t& slot, int64_t& instanceId);
  void Remove(uint32_t slot);
  uint32_t Generation(uint32_t slot) const { return slots_[slot].generation; }
  bool Alive(uint32_t slot, uint32_t generation) const {
    return slot != 0 && slot < slots_.size() && slots_[slot].generation == generation &&
           slots_[slot].object != nullptr;
  }

 private:
  std::vector<ObjectSlot> slots_;
  std::vector<uint32_t> free_;
  int64_t nextInstanceId_ = kFirstInstanceId;
  uint32_t worldIndex_ = 0;
  uint32_t worldGeneration_ = 0;
};

struct WorldEntry {
  ObjectTable* table = nullptr;
  World* world = nullptr;
  uint32_t generation = 1;
  uint64_t serial = 0;  // creation order, for choosing the next current world
};
// Index 0 is never a world, so a null handle fails at the first check.
std::vector<WorldEntry>& WorldEntries();
// The same entries, read without a call: every handle's check goes through them. Kept in step
// by the tables; constant-initialised, so a handle checked before any world exists reads none.
inline const WorldEntry* g_worldEntries = nullptr;
inline size_t g_worldEntryCount = 0;

// Objects that have left any world, worlds that ended counted too: a holder of many handles that
// saw the same count before knows without looking that all of them still live.
uint64_t DepartureCount();

inline bool SlotAlive(uint32_t world, uint32_t worldGeneration, uint32_t slot,
                      uint32_t generation) {
  if (world == 0 || world >= g_worldEntryCount) return false;
  const WorldEntry& entry = g_worldEntries[world];
  return entry.generation == worldGeneration && entry.table && entry.table->Alive(slot, generation);
}

// The most recently made world that still lives, other than `except`; null if none.
World* LatestLiveWorld(const World* except);

}  // namespace detail
}  // namespace engine
