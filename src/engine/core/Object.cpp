/*
 * Ties an object's lifetime to one table slot, taken on joining and given back by the destructor.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
  if (table_) table_->Remove(slot_);
}

void Object::Join(detail::ObjectTable& table) {
  if (table_) return;
  table_ = &table;
  table.Add(*this, slot_, instanceId_);
}

}  // namespace engine
