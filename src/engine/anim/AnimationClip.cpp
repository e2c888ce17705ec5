/*
 * Turns clip JSON into curve bindings and maps play time to clip time. Load reads and parses the
 * text, then hands it to FromJson, which checks the top-level keys first and the curves second,
 * stopping at the first fault. Load logs that fault and returns null, so a clip it does return has
 * passed every check. The channel name table serves both directions of lookup, and SampleTime
 * relies on the length that FromJson has settled.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// An entry's position is its AnimChannel value, so the order must follow the enum.
constexpr const char* kChannelNames[] = {
    "position.x", "position.y", "position.z", "euler.x", "euler.y", "euler.z", "scale.x",
    "scale.y",    "scale.z",    "color.r",    "color.g", "color.b", "color.a"};
// This checks only the count; two swapped names would still compile.
static_assert(std::size(kChannelNames) == static_cast<size_t>(AnimChannel::Count));

// Returning false lets callers report and leave in one statement; the text is dropped when error
// is null.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}
}  // namespace

bool AnimChannelFromName(std::string_view name, AnimChannel& out) {
  for (size_t i = 0; i < std::size(kChannelNames); ++i) {
    if (name == kChannelNames[i]) {
      out = static_cast<AnimChannel>(i);
      return true;
    }
  }
  return false;
}

const char* AnimChannelName(AnimChannel channel) {
  const auto i = static_cast<size_t>(channel);
  return i < std::size(kChannelNames) ? kChannelNames[i] : "?";
}

int AnimNameHash(std::string_view name) {
  // FNV-1a: stable across runs and platforms, so hashes can be kept in tables.
  uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool AnimationClip::FromJson(const nlohmann::json& j, AnimationClip& out, std::string* error) {
  if (!j.is_object()) return Fail(error, "a clip is an object with \"curves\"");
  // Filled here and moved to out as the last step, so an early return cannot leave out half
  // written.
  AnimationClip clip;
  bool lengthGiven = false;
  for (const auto& [key, value] : j.items()) {
    if (key == "name") {
      if (!value.is_string()) return Fail(error, "\"name\" is not a string");
      clip.name = value.get<std::string>();
    } else if (key == "length") {
      if (!value.is_number()) return Fail(error, "\"length\" is not a number");
      clip.length = value.get<float>();
      if (!std::isfinite(clip.length) || clip.length < 0)
        return Fail(error, "\"length\" must be a number of seconds, 0 or more");
      lengthGiven = true;
    } else if (key == "loop") {
      if (!value.is_boolean()) return Fail(error, "\"loop\" is not true or false");
      clip.loop = value.get<bool>();
    } else if (key != "curves") {
      // "curves" passes this loop unread and is handled below. A misspelt key such as "lenght" is
      // refused instead of silently falling back to the default.
      return Fail(error, "unknown key \"" + key + "\"");
    }
  }
  const auto curves = j.find("curves");
  if (curves == j.end() || !curves->is_array())
    return Fail(error, "\"curves\" is missing or not an array");
  float lastKey = 0;
  for (size_t i = 0; i < curves->size(); ++i) {
    const nlohmann::json& c = (*curves)[i];
    const std::string where = "curve " + std::to_string(i);
    if (!c.is_object()) return Fail(error, where + " is not an object");
    AnimCurveBinding b;
    // An absent path stays empty, which binds the curve to the playing object itself.
    if (const auto p = c.find("path"); p != c.end()) {
      if (!p->is_string()) return Fail(error, where + ": \"path\" is not a string");
      b.path = p->get<std::string>();
    }
    const auto prop = c.find("property");
    if (prop == c.end() || !prop->is_string() ||
        !AnimChannelFromName(prop->get<std::string>(), b.channel))
      return Fail(error, where +
                             ": \"property\" must be one of position/euler/scale .x/.y/.z or "
                             "color.r/g/b/a");
    const auto keys = c.find("keys");
    if (keys == c.end()) return Fail(error, where + ": \"keys\" is missing");
    std::string curveError;
    if (!EaseCurve::FromJson(*keys, b.curve, &curveError))
      return Fail(error, where + ": " + curveError);
    // Two curves on the same path and channel would compete for one value, so the pair must be
    // unique within a clip.
    for (const AnimCurveBinding& other : clip.curves)
      if (other.path == b.path && other.channel == b.channel)
        return Fail(error, where + " animates \"" + b.path + "\" " + AnimChannelName(b.channel) +
                               " a second time");
    lastKey = std::max(lastKey, b.curve.EndTime());
    clip.curves.push_back(std::move(b));
  }
  // Curves ending at 0.3 and 0.5 give a length of 0.5; an empty list gives 0. A length in the file
  // wins even if keys lie beyond it.
  if (!lengthGiven) clip.length = lastKey;
  if (clip.loop && clip.length <= 0) return Fail(error, "a looping clip needs a length above 0");
  out = std::move(clip);
  return true;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return nullptr;  // Resources has said why
  // With exceptions turned off, bad text gives a discarded value that is tested next.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    log::Error("Animation clip {0}: not valid JSON", path);
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  std::string error;
  if (!FromJson(j, *clip, &error)) {
    log::Error("Animation clip {0}: {1}", path, error);
    return nullptr;
  }
  if (clip->name.empty()) {
    // "Anim/TitlePop" becomes "TitlePop"; a path without a slash is used whole.
    const size_t slash = path.rfind('/');
    clip->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  return clip;
}

float AnimationClip::SampleTime(float time) const {
  // Written as a negation so that a NaN length also ends here, before it can reach fmod.
  if (!(length > 0)) return 0;
  if (loop) {
    float t = std::fmod(time, length);
    // fmod keeps the sign of the time: with length 0.5, 1.2 gives 0.2, while -0.2 stays -0.2 and
    // is shifted to 0.3.
    if (t < 0) t += length;
    return t;
  }
  return time < 0 ? 0 : (time > length ? length : time);
}

}  // namespace engine
