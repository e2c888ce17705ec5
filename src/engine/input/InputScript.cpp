/*
 * Turns JSON text into an InputScript, or into nothing when it has a fault. Parse reads the
 * settings at the root and passes each entry of the action list to ReadAction. Faults are
 * collected in one JsonFaults instead of stopping at the first, and Parse tests that collection
 * once at the end. The helpers may therefore leave a value half filled after a fault, since the
 * whole script is then dropped. LoadFile reads the text from disk and hands it to Parse.
 */
#include "engine/input/InputScript.h"

#include <array>
#include <climits>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {
// Far beyond any script a person or a tool writes; keeps a hostile file from taking minutes.
constexpr size_t kMaxActions = 100000;
// Upper limit for finger ids as well as for frame counts.
constexpr int32_t kMaxCount = 1000000;

// [x, y] under `key`; false (with a fault) when present and not a pair of numbers.
bool ReadPoint(const JsonReader& in, std::string_view key, Vec2& out) {
  const JsonReader v = in.Child(key);
  if (!v.Value().is_array() || v.Value().size() != 2) {
    v.Fault("expected [x, y], found " + std::string(v.Value().type_name()));
    return false;
  }
  const auto x = v.Element(0).AsFloat();
  const auto y = v.Element(1).AsFloat();
  if (!x || !y) return false;
  // Written only once both coordinates have been read, so on false the caller's value is
  // unchanged.
  out = {*x, *y};
  return true;
}

// An optional value: set only when the key is there and reads without a fault.
template <typename T, typename... Bounds>
void ReadOptional(const JsonReader& in, std::string_view key, std::optional<T>& out,
                  Bounds... bounds) {
  if (!in.Has(key)) return;
  T value{};
  // A separate list shows whether this one read failed; the shared list may already hold faults
  // from other keys.
  JsonFaults local;
  const JsonReader mirror(in.Value(), local, in.Path());
  mirror.Read(key, value, bounds...);
  if (local.Empty()) {
    out = value;
  } else {
    // Passed on to the caller's reader, because faults left in the local list would not reject the
    // script.
    for (const auto& f : local.Kept()) in.Child(key).Fault(f.what);
  }
}

// Must keep the order of InputScriptAction::Type, since ReadAction casts the index to it: "drag"
// at index 5 becomes Type::Drag.
constexpr std::array<std::string_view, 8> kActionNames{"press", "move", "release", "cancel",
                                                       "tap",   "drag", "text",    "key"};

// Reads the action's type before the fields that depend on it. Text and key actions return early,
// so "at", "frames" and the drag fields are not looked at for them.
void ReadAction(const JsonReader& in, InputScriptAction& a) {
  using T = InputScriptAction::Type;
  if (!in.ExpectObject()) return;
  const bool hasFrame = in.Has("frame"), hasTime = in.Has("time");
  // Equal flags mean both keys or neither. With both, the fault is recorded and reading goes on
  // with "frame", so that further faults in the same action still show up.
  if (hasFrame == hasTime) in.Fault("needs exactly one of \"frame\" and \"time\"");
  if (hasFrame) {
    int32_t frame = 0;
    in.Read("frame", frame, 0, INT32_MAX);
    a.frame = frame;
  } else if (hasTime) {
    float time = 0;
    in.Read("time", time, 0.0f, 1.0e6f);
    a.time = time;
  }

  std::string type;
  if (!in.Has("action")) {
    in.Fault("needs an \"action\"");
    return;
  }
  in.Read("action", type);
  // The array size stands for "not found", as no valid index can reach it.
  size_t index = kActionNames.size();
  for (size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == type) index = i;
  if (index == kActionNames.size()) {
    if (in.Child("action").Value().is_string())
      in.Child("action").Fault("unknown action \"" + Printable(type) + "\"");
    return;
  }
  a.type = static_cast<T>(index);

  if (in.Has("device")) {
    std::string device;
    in.Read("device", device);
    if (device == "touch")
      a.device = InputScriptAction::Device::Touch;
    else if (device == "mouse")
      a.device = InputScriptAction::Device::Mouse;
    else
      in.Child("device").Fault("expected \"touch\" or \"mouse\"");
  }
  in.Read("finger", a.finger, 0, kMaxCount);
  // Needs both the type and the device, so it has to come after the two are read.
  if (a.device == InputScriptAction::Device::Mouse && a.type == T::Cancel)
    in.Fault("the mouse cannot be cancelled");

  if (a.type == T::Text) {
    if (!in.Child("text").Value().is_string())
      in.Fault("\"text\" needs \"text\"");
    else
      in.Read("text", a.text);
    return;
  }
  if (a.type == T::Key) {
    std::string key;
    if (in.Child("key").Value().is_string()) in.Read("key", key);
    if (key == "backspace")
      a.key = InputScriptAction::Key::Backspace;
    else if (key == "enter")
      a.key = InputScriptAction::Key::Enter;
    else
      in.Fault("\"key\" must be \"backspace\" or \"enter\"");
    return;
  }
  // A release may go without "at", and a drag uses "from" and "to" instead.
  const bool needsAt = a.type == T::Press || a.type == T::Move || a.type == T::Tap;
  if (in.Has("at")) {
    Vec2 at{0, 0};
    if (ReadPoint(in, "at", at)) a.at = at;
  } else if (needsAt) {
    in.Fault("\"" + type + "\" needs \"at\"");
  }
  if (a.type == T::Drag) {
    if (!in.Has("from") || !in.Has("to")) {
      in.Fault("\"drag\" needs \"from\" and \"to\"");
    } else {
      ReadPoint(in, "from", a.from);
      ReadPoint(in, "to", a.to);
    }
    in.Read("hold", a.hold);
  }
  // The default depends on the type and is set before the read, so it holds when "frames" is
  // absent: 1 for a tap, 30 for a drag, 0 for the rest.
  a.frames = a.type == T::Tap ? 1 : a.type == T::Drag ? 30 : 0;
  in.Read("frames", a.frames, 0, kMaxCount);
  // The range above admits 0, which suits a move that jumps straight to its target, so a tap needs
  // this check of its own.
  if (a.type == T::Tap && a.frames < 1) in.Child("frames").Fault("a tap lasts at least 1 frame");
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name) {
  JsonFaults faults;
  InputScript script;
  if (const auto json = ParseJson(text, faults)) {
    const JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      ReadOptional(root, "desktop", script.desktop);
      ReadOptional(root, "mirrorMouse", script.mirrorMouse);
      ReadOptional(root, "dpi", script.dpi, 0.0f, 100000.0f);
      if (root.Has("screen")) {
        Vec2 size{0, 0};
        if (ReadPoint(root, "screen", size)) {
          // Both sides must pass: [540, 960] is accepted, while [0, 960] is a fault and leaves
          // screenSize unset.
          if (size.x > 0 && size.y > 0 && size.x <= 100000 && size.y <= 100000)
            script.screenSize = size;
          else
            root.Child("screen").Fault("expected a positive size up to 100000 pixels");
        }
      }
      if (!root.Has("actions"))
        root.Fault("needs an \"actions\" list");
      else
        root.ReadList("actions", script.actions, ReadAction, kMaxActions);
    }
  }
  // A single fault anywhere discards everything, including actions that were read correctly.
  if (!faults.Empty()) {
    log::Error("Input script {0}: {1}", name, faults.Summary());
    return std::nullopt;
  }
  return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path) {
  const TextFileResult read = ReadTextFile(path);
  if (!read.text) {
    log::Error("Input script {0}: cannot be read ({1})", path.string(), read.error);
    return std::nullopt;
  }
  // The path doubles as the script's name in the error that Parse logs.
  return Parse(*read.text, path.string());
}

}  // namespace engine
