#include "engine/input/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
using nlohmann::json;

// Thrown inside the parser only; Parse turns it into one log line.
struct Fault {
  std::string text;
};

Vec2 ReadPoint(const json& j, const char* key, const std::string& where) {
  const json& v = j.at(key);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw Fault{where + "\"" + key + "\" must be [x, y]"};
  return {v[0].get<float>(), v[1].get<float>()};
}

int ReadCount(const json& j, const char* key, int fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000)
    throw Fault{where + "\"" + key + "\" must be a whole number >= 0"};
  return v.get<int>();
}

InputScriptAction ReadAction(const json& j, size_t index) {
  const std::string where = "action " + std::to_string(index) + ": ";
  if (!j.is_object()) throw Fault{where + "must be an object"};
  InputScriptAction a;

  const bool hasFrame = j.contains("frame"), hasTime = j.contains("time");
  if (hasFrame == hasTime) throw Fault{where + "needs exactly one of \"frame\" and \"time\""};
  if (hasFrame) {
    const json& f = j["frame"];
    if (!f.is_number_integer() || f.get<int64_t>() < 0)
      throw Fault{where + "\"frame\" must be a whole number >= 0"};
    a.frame = f.get<int64_t>();
  } else {
    const json& t = j["time"];
    if (!t.is_number() || !(t.get<double>() >= 0))
      throw Fault{where + "\"time\" must be a number of seconds >= 0"};
    a.time = t.get<double>();
  }

  if (!j.contains("action") || !j["action"].is_string()) throw Fault{where + "needs an \"action\""};
  const std::string type = j["action"].get<std::string>();
  if (type == "press")
    a.type = InputScriptAction::Type::Press;
  else if (type == "move")
    a.type = InputScriptAction::Type::Move;
  else if (type == "release")
    a.type = InputScriptAction::Type::Release;
  else if (type == "cancel")
    a.type = InputScriptAction::Type::Cancel;
  else if (type == "tap")
    a.type = InputScriptAction::Type::Tap;
  else if (type == "drag")
    a.type = InputScriptAction::Type::Drag;
  else if (type == "text")
    a.type = InputScriptAction::Type::Text;
  else if (type == "key")
    a.type = InputScriptAction::Type::Key;
  else
    throw Fault{where + "unknown action \"" + type + "\""};

  if (j.contains("device")) {
    const json& d = j["device"];
    if (d == "touch")
      a.device = InputScriptAction::Device::Touch;
    else if (d == "mouse")
      a.device = InputScriptAction::Device::Mouse;
    else
      throw Fault{where + "\"device\" must be \"touch\" or \"mouse\""};
  }
  a.finger = ReadCount(j, "finger", 0, where);
  if (a.device == InputScriptAction::Device::Mouse && a.type == InputScriptAction::Type::Cancel)
    throw Fault{where + "the mouse cannot be cancelled"};

  using T = InputScriptAction::Type;
  if (a.type == T::Text) {
    if (!j.contains("text") || !j["text"].is_string())
      throw Fault{where + "\"text\" needs \"text\""};
    a.text = j["text"].get<std::string>();
    return a;
  }
  if (a.type == T::Key) {
    const json k = j.contains("key") ? j["key"] : json();
    if (k == "backspace")
      a.key = InputScriptAction::Key::Backspace;
    else if (k == "enter")
      a.key = InputScriptAction::Key::Enter;
    else
      throw Fault{where + "\"key\" must be \"backspace\" or \"enter\""};
    return a;
  }
  const bool needsAt = a.type == T::Press || a.type == T::Move || a.type == T::Tap;
  if (j.contains("at"))
    a.at = ReadPoint(j, "at", where);
  else if (needsAt)
    throw Fault{where + "\"" + type + "\" needs \"at\""};
  if (a.type == T::Drag) {
    if (!j.contains("from") || !j.contains("to"))
      throw Fault{where + "\"drag\" needs \"from\" and \"to\""};
    a.from = ReadPoint(j, "from", where);
    a.to = ReadPoint(j, "to", where);
    if (j.contains("hold")) {
      if (!j["hold"].is_boolean()) throw Fault{where + "\"hold\" must be true or false"};
      a.hold = j["hold"].get<bool>();
    }
  }
  const int defaultFrames = a.type == T::Tap ? 1 : a.type == T::Drag ? 30 : 0;
  a.frames = ReadCount(j, "frames", defaultFrames, where);
  if (a.type == T::Tap && a.frames < 1) throw Fault{where + "a tap lasts at least 1 frame"};
  return a;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    log::Error("Input script {0}: not valid JSON", name);
    return std::nullopt;
  }
  try {
    if (!root.is_object()) throw Fault{"the top level must be an object"};
    InputScript script;
    if (root.contains("desktop")) {
      if (!root["desktop"].is_boolean()) throw Fault{"\"desktop\" must be true or false"};
      script.desktop = root["desktop"].get<bool>();
    }
    if (root.contains("mirrorMouse")) {
      if (!root["mirrorMouse"].is_boolean()) throw Fault{"\"mirrorMouse\" must be true or false"};
      script.mirrorMouse = root["mirrorMouse"].get<bool>();
    }
    if (root.contains("dpi")) {
      if (!root["dpi"].is_number() || root["dpi"].get<double>() < 0)
        throw Fault{"\"dpi\" must be a number >= 0"};
      script.dpi = root["dpi"].get<float>();
    }
    if (root.contains("screen")) {
      const Vec2 size = ReadPoint(root, "screen", "");
      if (!(size.x > 0 && size.y > 0)) throw Fault{"\"screen\" must be a positive size"};
      script.screenSize = size;
    }
    if (!root.contains("actions") || !root["actions"].is_array())
      throw Fault{"needs an \"actions\" list"};
    const json& actions = root["actions"];
    script.actions.reserve(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) script.actions.push_back(ReadAction(actions[i], i));
    return script;
  } catch (const Fault& f) {
    log::Error("Input script {0}: {1}", name, f.text);
  } catch (const json::exception& e) {
    log::Error("Input script {0}: {1}", name, e.what());
  }
  return std::nullopt;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("Input script {0}: cannot be read", path.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

}  // namespace engine
