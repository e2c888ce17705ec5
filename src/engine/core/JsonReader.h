#pragma once
// Reads plain records out of parsed JSON with the rules every authored file follows:
// a missing or null key keeps the field's default, unknown keys are ignored, and a value of the
// wrong type is a fault that names its place ("/SectionDataList/2/BridgeDataList/0/Type").
// Reading goes on after a fault so that one pass lists every problem of a file.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct JsonFault {
  std::string where;  // JSON pointer of the value, or "line L, column C" for a syntax error
  std::string what;
  std::string ToString() const;
};

// Keeps a bounded number of faults so that a hostile file cannot flood memory or the log.
class JsonFaults {
 public:
  static constexpr size_t kMaxKept = 64;
  void Add(std::string where, std::string what);
  bool Empty() const { return total_ == 0; }
  size_t Total() const { return total_; }
  const std::vector<JsonFault>& Kept() const { return kept_; }
  // "<first fault>" or "<first fault> (and N more)".
  std::string Summary() const;

 private:
  std::vector<JsonFault> kept_;
  size_t total_ = 0;
};

// Text from a data file made safe for a one-line message: control characters and bytes outside
// printable ASCII are written as \xNN.
std::string Printable(std::string_view text);

// Null on a syntax error, which is added to `faults` with its line and column.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonFaults& faults);

class JsonReader {
 public:
  JsonReader(const nlohmann::json& value, JsonFaults& faults, std::string path = {});

  const nlohmann::json& Value() const { return value_; }
  const std::string& Path() const { return path_; }
  // Adds a fault at this value's place.
  void Fault(std::string what) const;
  // False, with a fault, when the value is not an object.
  bool ExpectObject() const;
  // The key is there and not null.
  bool Has(std::string_view key) const;
  // The value under `key`; a null value when the key is missing.
  JsonReader Child(std::string_view key) const;

  void Read(std::string_view key, int32_t& out) const;
  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, std::string& out) const;
  void Read(std::string_view key, Vec3& out) const;  // [x, y, z]
  void Read(std::string_view key, std::vector<int32_t>& out) const;
  void Read(std::string_view key, std::vector<Rgba32>& out) const;  // [[r, g, b, a], ...]
  // As above, and a value outside [lo, hi] is a fault that keeps the field as it was: authored
  // numbers get bounds far beyond any playable value and well inside the arithmetic.
  void Read(std::string_view key, int32_t& out, int32_t lo, int32_t hi) const;
  void Read(std::string_view key, float& out, float lo, float hi) const;
  void Read(std::string_view key, Vec3& out, float lo, float hi) const;  // each component
  // An enumeration written as its name (one of `names`, index = value) or as its number.
  void ReadEnum(std::string_view key, int32_t& out, std::span<const std::string_view> names) const;
  template <typename E>
  requires std::is_enum_v<E>
  void ReadEnum(std::string_view key, E& out, std::span<const std::string_view> names) const {
    int32_t value = static_cast<int32_t>(out);
    ReadEnum(key, value, names);
    out = static_cast<E>(value);
  }

  // A list of records: `readElement(const JsonReader&, T&)` fills each element. A list that is
  // not an array, or that has more than `maxCount` elements, is a fault and leaves `out`
  // unchanged.
  template <typename T, typename F>
  void ReadList(std::string_view key, std::vector<T>& out, F&& readElement,
                size_t maxCount = SIZE_MAX) const {
    const JsonReader list = Child(key);
    if (list.value_.is_null()) return;
    if (!list.value_.is_array()) {
      list.Fault(TypeFault("an array", list.value_));
      return;
    }
    if (list.value_.size() > maxCount) {
      list.Fault(TooLong(list.value_.size(), maxCount));
      return;
    }
    std::vector<T> result;
    result.reserve(list.value_.size());
    for (size_t i = 0; i < list.value_.size(); ++i) {
      T element{};
      readElement(list.Element(i), element);
      result.push_back(std::move(element));
    }
    out = std::move(result);
  }

  // Values outside a record: the element readers of lists use these.
  JsonReader Element(size_t index) const;
  std::optional<int32_t> AsInt() const;
  std::optional<float> AsFloat() const;
  // As above, and a value outside [lo, hi] is a fault.
  std::optional<float> AsFloat(float lo, float hi) const;

  static std::string TypeFault(std::string_view expected, const nlohmann::json& found);
  static std::string TooLong(size_t size, size_t maxCount);

  // A list with one entry per name of an enumeration (index = value), written either as an
  // object keyed by the names or, as older files have it, as an array in the names' order. A
  // name missing from the object leaves its entry as `T{}`; an unknown name is a fault.
  template <typename T, typename F>
  void ReadKeyedList(std::string_view key, std::vector<T>& out,
                     std::span<const std::string_view> names, F&& readElement) const {
    const JsonReader list = Child(key);
    if (list.value_.is_null()) return;
    if (list.value_.is_array()) {
      ReadList(key, out, readElement, names.size());
      return;
    }
    if (!list.value_.is_object()) {
      list.Fault(TypeFault("an object keyed by name", list.value_));
      return;
    }
    std::vector<T> result(names.size());
    for (auto it = list.value_.begin(); it != list.value_.end(); ++it) {
      size_t index = names.size();
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == it.key()) index = i;
      if (index == names.size()) {
        list.Child(it.key()).Fault(UnknownName(it.key(), names));
        continue;
      }
      readElement(list.Child(it.key()), result[index]);
    }
    out = std::move(result);
  }
  static std::string UnknownName(std::string_view name, std::span<const std::string_view> names);

 private:
  const nlohmann::json& value_;
  JsonFaults& faults_;
  std::string path_;
};

}  // namespace engine
