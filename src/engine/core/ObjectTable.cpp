/*
 * Hands out two levels of index that handles refer to: one per world in a process-wide list, and
 * one per object in that world's table. Giving up an index at either level raises its generation,
 * counts a departure and queues the index for reuse. The pointer and count that inline handle
 * checks read mirror the world list, so they must be refreshed whenever it grows.
 */
#include "engine/core/ObjectTable.h"

namespace engine::detail {
namespace {
std::vector<uint32_t>& FreeWorldIndices() {
  static std::vector<uint32_t> free;
  return free;
}
uint64_t g_nextWorldSerial = 1;
uint64_t g_departures = 0;
}  // namespace

uint64_t DepartureCount() {
  return g_departures;
}

std::vector<WorldEntry>& WorldEntries() {
  // A handle checked while statics are torn down finds no world instead of freed entries.
  static struct Entries {
    std::vector<WorldEntry> worlds = std::vector<WorldEntry>(1);
    ~Entries() {
      g_worldEntries = nullptr;
      g_worldEntryCount = 0;
    }
  } entries;
  return entries.worlds;
}

ObjectTable::ObjectTable(World& world) : slots_(1) {
  auto& worlds = WorldEntries();
  auto& free = FreeWorldIndices();
  if (!free.empty()) {
    worldIndex_ = free.back();
    free.pop_back();
  } else {
    worldIndex_ = static_cast<uint32_t>(worlds.size());
    worlds.push_back({});
    // push_back may have moved the entries, so the published pointer would dangle without this.
    // The list starts with one unused entry, so the first world gets index 1 and a count of 2.
    g_worldEntries = worlds.data();
    g_worldEntryCount = worlds.size();
  }
  WorldEntry& entry = worlds[worldIndex_];
  entry.table = this;
  entry.world = &world;
  entry.serial = g_nextWorldSerial++;
  worldGeneration_ = entry.generation;
}

ObjectTable::~ObjectTable() {
  WorldEntry& entry = WorldEntries()[worldIndex_];
  entry.table = nullptr;
  entry.world = nullptr;
  ++entry.generation;
  ++g_departures;
  FreeWorldIndices().push_back(worldIndex_);
}

void ObjectTable::Add(Object& object, uint32_t& slot, int64_t& instanceId) {
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].object = &object;
  instanceId = nextInstanceId_++;
}

void ObjectTable::Remove(uint32_t slot) {
  ObjectSlot& s = slots_[slot];
  s.object = nullptr;
  // Add leaves the generation alone, so a handle holding slot 3, generation 1 stays dead after the
  // slot is refilled at generation 2.
  ++s.generation;
  ++g_departures;
  free_.push_back(slot);
}

World* LatestLiveWorld(const World* except) {
  World* latest = nullptr;
  uint64_t serial = 0;
  // Indices are reused, so position says nothing about age; serials start at 1 and so beat the
  // initial 0.
  for (const WorldEntry& entry : WorldEntries()) {
    if (entry.world && entry.world != except && entry.serial > serial) {
      latest = entry.world;
      serial = entry.serial;
    }
  }
  return latest;
}

}  // namespace engine::detail
