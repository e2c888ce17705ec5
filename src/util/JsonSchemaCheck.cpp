/*
 * Walks a JSON value and its schema side by side and collects a line for each mismatch. Check is
 * the recursive core: it tests the value itself, then descends into object members and array
 * elements, extending the path at each level. All levels append to one list, so a single pass can
 * report many faults; only the alternatives of anyOf get lists of their own.
 */
#include "util/JsonSchemaCheck.h"

#include <fmt/format.h>

namespace util {
namespace {

using nlohmann::json;

bool HasType(const json& v, const std::string& type) {
  if (type == "object") return v.is_object();
  if (type == "array") return v.is_array();
  if (type == "string") return v.is_string();
  if (type == "boolean") return v.is_boolean();
  if (type == "null") return v.is_null();
  if (type == "number") return v.is_number();
  // JSON Schema counts 2.0 as an integer.
  if (type == "integer")
    return v.is_number_integer() ||
           (v.is_number_float() && v.get<double>() == static_cast<double>(v.get<long long>()));
  // An unknown type name matches nothing, so a misspelt type in a schema shows up as a fault.
  return false;
}

std::string Short(const json& v) {
  std::string s = v.dump();
  // Text of up to 40 bytes stays whole; longer text becomes 37 bytes plus three dots, again 40.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

void Check(const json& v, const json& schema, const std::string& path,
           std::vector<std::string>& out) {
  // A schema that is not an object, such as true, sets no constraints here.
  if (!schema.is_object()) return;
  const auto fault = [&](const std::string& what) {
    out.push_back(fmt::format("{}: {}", path.empty() ? "/" : path, what));
  };
  if (auto t = schema.find("type"); t != schema.end()) {
    bool ok = false;
    if (t->is_string()) ok = HasType(v, t->get<std::string>());
    // With a list of types, one match is enough.
    if (t->is_array())
      for (const json& each : *t)
        ok = ok || (each.is_string() && HasType(v, each.get<std::string>()));
    if (!ok) {
      fault(fmt::format("expected {}, found {}", t->dump(), Short(v)));
      // The remaining rules assume a fitting type, so going on would only add faults that follow
      // from this one.
      return;
    }
  }
  if (auto e = schema.find("enum"); e != schema.end() && e->is_array()) {
    bool found = false;
    for (const json& each : *e) found = found || each == v;
    if (!found) fault(fmt::format("{} is none of {}", Short(v), Short(*e)));
  }
  if (auto any = schema.find("anyOf"); any != schema.end() && any->is_array()) {
    bool matched = false;
    for (const json& option : *any) {
      // Each option reports into its own list, so the faults of a rejected alternative never reach
      // the caller; an empty list means the option matched. If none does, a single line stands for
      // them all.
      std::vector<std::string> inner;
      Check(v, option, path, inner);
      matched = matched || inner.empty();
    }
    if (!matched) fault(fmt::format("{} matches none of the allowed forms", Short(v)));
  }
  // Both bounds are inclusive: a minimum of 1 accepts 1 and rejects 0.5. Values that are not
  // numbers skip them.
  if (v.is_number()) {
    if (auto m = schema.find("minimum"); m != schema.end() && v.get<double>() < m->get<double>())
      fault(fmt::format("{} is below {}", Short(v), m->dump()));
    if (auto m = schema.find("maximum"); m != schema.end() && v.get<double>() > m->get<double>())
      fault(fmt::format("{} is above {}", Short(v), m->dump()));
  }
  if (v.is_object()) {
    // The lookup is guarded because operator[] on a const json object must not be given a missing
    // key.
    const json* props = schema.contains("properties") ? &schema["properties"] : nullptr;
    if (auto r = schema.find("required"); r != schema.end())
      for (const json& key : *r)
        if (!v.contains(key.get<std::string>()))
          fault(fmt::format("missing \"{}\"", key.get<std::string>()));
    for (const auto& [key, child] : v.items()) {
      // The root path is empty, so key "car" gives "/car" and element 0 below it "/car/0".
      const std::string childPath = path + "/" + key;
      if (props && props->contains(key))
        Check(child, (*props)[key], childPath, out);
      else if (auto extra = schema.find("additionalProperties"); extra != schema.end()) {
        // Reached only for keys that properties does not list. The value false forbids them, a
        // schema checks their values, and without the keyword they are accepted.
        if (extra->is_boolean() && !extra->get<bool>())
          out.push_back(childPath + ": not an allowed key");
        else
          Check(child, *extra, childPath, out);
      }
    }
  }
  if (v.is_array()) {
    if (auto m = schema.find("minItems"); m != schema.end() && v.size() < m->get<size_t>())
      fault(fmt::format("{} elements, fewer than {}", v.size(), m->dump()));
    if (auto m = schema.find("maxItems"); m != schema.end() && v.size() > m->get<size_t>())
      fault(fmt::format("{} elements, more than {}", v.size(), m->dump()));
    const auto items = schema.find("items");
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string childPath = path + "/" + std::to_string(i);
      if (items == schema.end()) break;
      // In the tuple form each position has its own schema. With two of them, elements 0 and 1 use
      // theirs and element 2 onwards uses additionalItems, or goes unchecked if that is absent.
      if (items->is_array()) {
        if (i < items->size())
          Check(v[i], (*items)[i], childPath, out);
        else if (auto extra = schema.find("additionalItems"); extra != schema.end())
          Check(v[i], *extra, childPath, out);
      } else {
        Check(v[i], *items, childPath, out);
      }
    }
  }
}

}  // namespace

std::vector<std::string> CheckJsonSchema(const nlohmann::json& value,
                                         const nlohmann::json& schema) {
  std::vector<std::string> out;
  Check(value, schema, "", out);
  return out;
}

}  // namespace util
