#pragma once
// The inspector marks of the game's classes: one table per class, naming each marked field.
#include <span>
#include <string_view>

#include "util/InspectorAttributes.h"

namespace content {

std::span<const ClassMarks> InspectorMarkTables();
// The marks of `className`'s field, or null when it has none.
const FieldMarks* FindInspectorMarks(std::string_view className, std::string_view field);

}  // namespace content
