#pragma once
// Checks a JSON value against the part of JSON Schema (draft 7) that the game's authoring
// schemas use: type (one or a list), properties, required, additionalProperties (a schema),
// items (one schema or a tuple) with additionalItems, minItems, maxItems, enum, anyOf, minimum,
// maximum. Other keywords are annotations and are ignored. Enough to keep the shipped data and
// the written schemas honest with each other; not a general validator.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace util {

// One line per fault: "<JSON pointer>: <what>". Empty when the value conforms.
std::vector<std::string> CheckJsonSchema(const nlohmann::json& value, const nlohmann::json& schema);

}  // namespace util
