/*
 * Turns parsed JSON into typed fields and records problems as faults with their place. ParseJson
 * yields the document, a JsonReader wraps one value of it together with its path, and Child and
 * Element step down while extending that path. The scalar Read overloads write to the caller's
 * field only after the value has passed its checks. Readers stepped from one root share one
 * JsonFaults, so a rise in its total also tells a method that a nested read failed.
 */
#include "engine/core/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {
namespace {
// Stands in for missing keys and elements. Readers hold a reference to their value, so this has to
// be an object that outlives them, not a temporary.
const nlohmann::json kNull;

// "/a~b" must be written "/a~0b" in a JSON pointer; our keys never need it, but user files may.
std::string EscapeKey(std::string_view key) {
  // Going character by character keeps the tilde of a new "~1" from being escaped again: "a/b~"
  // becomes "a~1b~0".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// "string", or "an array of 2" where the count is what is wrong.
std::string Shape(const nlohmann::json& value) {
  if (value.is_array()) return "an array of " + std::to_string(value.size());
  return value.type_name();
}

std::string StripExceptionPrefix(const char* what) {
  std::string_view text(what);
  // The library's messages open with a tag such as "[json.exception.parse_error.101] ". Text
  // without a closing "] " is kept whole.
  if (!text.empty() && text.front() == '[') {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return Printable(text);
}
}  // namespace

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be signed, and a negative value would index kHex out of bounds. A newline,
    // 0x0a, comes out as \x0a.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

std::string JsonFault::ToString() const {
  return where.empty() ? what : where + ": " + what;
}

void JsonFaults::Add(std::string where, std::string what) {
  // Counted even when the fault is not kept, so that Summary's number stays right past kMaxKept
  // and callers can detect a new fault by comparing totals.
  ++total_;
  if (kept_.size() < kMaxKept) kept_.push_back({std::move(where), std::move(what)});
}

std::string JsonFaults::Summary() const {
  if (kept_.empty()) return {};
  std::string text = kept_.front().ToString();
  // The first fault is already in the text, so three faults read "(and 2 more)".
  if (total_ > 1) text += " (and " + std::to_string(total_ - 1) + " more)";
  return text;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonFaults& faults) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library's text already says "parse error at line L, column C: ...".
    faults.Add({}, StripExceptionPrefix(e.what()));
  } catch (const nlohmann::json::exception& e) {
    faults.Add({}, StripExceptionPrefix(e.what()));
  }
  return std::nullopt;
}

// Both the value and the fault list are held by reference, so the document and the list must
// outlive the reader and those stepped from it.
JsonReader::JsonReader(const nlohmann::json& value, JsonFaults& faults, std::string path)
    : value_(value), faults_(faults), path_(std::move(path)) {}

void JsonReader::Fault(std::string what) const {
  // The root has an empty path, and ToString would leave out an empty place, so it is written as
  // "/".
  faults_.Add(path_.empty() ? std::string("/") : path_, std::move(what));
}

std::string JsonReader::TypeFault(std::string_view expected, const nlohmann::json& found) {
  return "expected " + std::string(expected) + ", found " + found.type_name();
}

std::string JsonReader::TooLong(size_t size, size_t maxCount) {
  return "a list of " + std::to_string(size) + ", more than the " + std::to_string(maxCount) +
         " allowed";
}

std::string JsonReader::UnknownName(std::string_view name,
                                    std::span<const std::string_view> names) {
  std::string known;
  for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
  return "unknown name \"" + Printable(name) + "\" (known: " + known + ")";
}

namespace {
std::string Number(double v) {
  char text[32];
  // %g keeps six significant digits, so a bound of 2000000 is shown as 2e+06.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
std::string OutsideFault(double v, double lo, double hi) {
  return Number(v) + " is outside " + Number(lo) + " to " + Number(hi);
}

// A read that failed leaves `out` alone; so does one outside [lo, hi], with its fault.
template <typename T>
void KeepInRange(const JsonReader& v, std::optional<T> read, T& out, T lo, T hi) {
  if (!read) return;
  // Written as a negated "inside" test because a NaN fails both comparisons and so counts as
  // outside.
  if (!(*read >= lo && *read <= hi)) {
    v.Fault(OutsideFault(*read, lo, hi));
    return;
  }
  out = *read;
}
}  // namespace

void JsonReader::Read(std::string_view key, int32_t& out, int32_t lo, int32_t hi) const {
  // A missing or null key has to leave here, since AsInt would report null as a type fault.
  if (!Has(key)) return;
  const JsonReader v = Child(key);
  KeepInRange(v, v.AsInt(), out, lo, hi);
}

void JsonReader::Read(std::string_view key, float& out, float lo, float hi) const {
  if (!Has(key)) return;
  const JsonReader v = Child(key);
  KeepInRange(v, v.AsFloat(), out, lo, hi);
}

void JsonReader::Read(std::string_view key, Vec3& out, float lo, float hi) const {
  if (!Has(key)) return;
  // Works on a copy, so one bad component leaves the whole of `out` as it was.
  Vec3 value = out;
  // The unbounded Read returns nothing, so failure shows only as a higher total. The size of Kept
  // would not do, as it stops growing at its cap.
  const size_t before = faults_.Total();
  Read(key, value);
  if (faults_.Total() != before) return;
  for (int i = 0; i < 3; ++i) {
    if (!(value[i] >= lo && value[i] <= hi)) {
      // Names the component itself, such as "/offset/1" for y, and stops at the first one outside.
      Child(key).Element(static_cast<size_t>(i)).Fault(OutsideFault(value[i], lo, hi));
      return;
    }
  }
  out = value;
}

bool JsonReader::ExpectObject() const {
  if (value_.is_object()) return true;
  Fault(TypeFault("an object", value_));
  return false;
}

bool JsonReader::Has(std::string_view key) const {
  if (!value_.is_object()) return false;
  const auto it = value_.find(key);
  return it != value_.end() && !it->is_null();
}

JsonReader JsonReader::Child(std::string_view key) const {
  std::string path = path_ + "/" + EscapeKey(key);
  if (value_.is_object()) {
    const auto it = value_.find(key);
    if (it != value_.end()) return JsonReader(*it, faults_, std::move(path));
  }
  // The path is still extended, so a fault on a missing value names where it was expected.
  return JsonReader(kNull, faults_, std::move(path));
}

JsonReader JsonReader::Element(size_t index) const {
  std::string path = path_ + "/" + std::to_string(index);
  if (value_.is_array() && index < value_.size())
    return JsonReader(value_[index], faults_, std::move(path));
  return JsonReader(kNull, faults_, std::move(path));
}

std::optional<int32_t> JsonReader::AsInt() const {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Has to come before the signed test: the library's is_number_integer is also true for unsigned
  // values, and a huge one would wrap in int64_t. 2147483648 fails the limit and drops to the
  // range fault at the end.
  if (value_.is_number_unsigned()) {
    const auto v = value_.get<uint64_t>();
    if (v <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v);
  } else if (value_.is_number_integer()) {
    const auto v = value_.get<int64_t>();
    if (v >= lo && v <= hi) return static_cast<int32_t>(v);
  } else if (value_.is_number_float()) {
    // Some writers emit whole numbers as 3.0; a fraction is a fault.
    const double v = value_.get<double>();
    if (std::trunc(v) != v) {
      Fault("expected an integer, found " + value_.dump());
      return std::nullopt;
    }
    // Checked before the cast, because converting a double that does not fit int32_t is undefined.
    // 3.0 gives 3, and 3e9 drops to the range fault.
    if (v >= static_cast<double>(lo) && v <= static_cast<double>(hi))
      return static_cast<int32_t>(v);
  } else {
    Fault(TypeFault("an integer", value_));
    return std::nullopt;
  }
  Fault("integer " + value_.dump() + " is out of range");
  return std::nullopt;
}

std::optional<float> JsonReader::AsFloat() const {
  if (!value_.is_number()) {
    Fault(TypeFault("a number", value_));
    return std::nullopt;
  }
  const auto v = static_cast<float>(value_.get<double>());
  // Tested after narrowing: 1e39 is a finite double but too large for a float.
  if (!std::isfinite(v)) {
    Fault("number " + value_.dump() + " is out of range");
    return std::nullopt;
  }
  return v;
}

std::optional<float> JsonReader::AsFloat(float lo, float hi) const {
  const auto v = AsFloat();
  if (v && !(*v >= lo && *v <= hi)) {
    Fault(OutsideFault(*v, lo, hi));
    return std::nullopt;
  }
  return v;
}

void JsonReader::Read(std::string_view key, int32_t& out) const {
  const JsonReader v = Child(key);
  // Child gives null for a missing key too, so this one test covers both cases and keeps the
  // default.
  if (v.value_.is_null()) return;
  if (auto i = v.AsInt()) out = *i;
}

void JsonReader::Read(std::string_view key, float& out) const {
  const JsonReader v = Child(key);
  if (v.value_.is_null()) return;
  if (auto f = v.AsFloat()) out = *f;
}

void JsonReader::Read(std::string_view key, bool& out) const {
  const JsonReader v = Child(key);
  if (v.value_.is_null()) return;
  if (v.value_.is_boolean())
    out = v.value_.get<bool>();
  else
    v.Fault(TypeFault("true or false", v.value_));
}

void JsonReader::Read(std::string_view key, std::string& out) const {
  const JsonReader v = Child(key);
  if (v.value_.is_null()) return;
  if (v.value_.is_string())
    out = v.value_.get<std::string>();
  else
    v.Fault(TypeFault("a string", v.value_));
}

void JsonReader::Read(std::string_view key, Vec3& out) const {
  const JsonReader v = Child(key);
  if (v.value_.is_null()) return;
  if (!v.value_.is_array() || v.value_.size() != 3) {
    v.Fault("expected [x, y, z], found " + Shape(v.value_));
    return;
  }
  Vec3 result(0.0f);
  // The loop goes on after a bad component so that each gets its own fault; `out` changes only if
  // all three were read.
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    if (auto f = v.Element(i).AsFloat())
      result[i] = *f;
    else
      ok = false;
  }
  if (ok) out = result;
}

void JsonReader::Read(std::string_view key, std::vector<int32_t>& out) const {
  ReadList(key, out, [](const JsonReader& e, int32_t& value) {
    // A null element keeps the 0 it was created with and raises no fault, so later entries keep
    // their index: [1, null, 3] gives 1, 0, 3.
    if (!e.value_.is_null())
      if (auto i = e.AsInt()) value = *i;
  });
}

void JsonReader::Read(std::string_view key, std::vector<Rgba32>& out) const {
  ReadList(key, out, [](const JsonReader& e, Rgba32& colour) {
    if (!e.value_.is_array() || (e.value_.size() != 3 && e.value_.size() != 4)) {
      e.Fault("expected [r, g, b, a] with channels 0 to 255, found " + Shape(e.value_));
      return;
    }
    // Alpha starts opaque for the three-channel form: [10, 20, 30] gives 10, 20, 30, 255.
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < e.value_.size(); ++i) {
      const JsonReader c = e.Element(i);
      const auto v = c.AsInt();
      // Leaving early keeps the element's default colour; ReadList still appends it, so the list's
      // length matches the file.
      if (!v) return;
      if (*v < 0 || *v > 255) {
        c.Fault("colour channel " + std::to_string(*v) + " is outside 0 to 255");
        return;
      }
      channels[i] = static_cast<uint8_t>(*v);
    }
    colour = {channels[0], channels[1], channels[2], channels[3]};
  });
}

void JsonReader::ReadEnum(std::string_view key, int32_t& out,
                          std::span<const std::string_view> names) const {
  const JsonReader v = Child(key);
  if (v.value_.is_null()) return;
  if (v.value_.is_string()) {
    const auto& name = v.value_.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      // The match is exact, case included, and the position is the value: the second name stores
      // 1.
      if (names[i] == name) {
        out = static_cast<int32_t>(i);
        return;
      }
    }
    v.Fault(UnknownName(name, names));
    return;
  }
  if (v.value_.is_number()) {
    if (auto i = v.AsInt()) out = *i;
    return;
  }
  v.Fault(TypeFault("a name or a number", v.value_));
}

}  // namespace engine
