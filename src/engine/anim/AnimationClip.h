#pragma once
// A clip: ease curves bound to properties of the object that plays it or of its children, with a
// length and a loop flag. Authored as JSON in assets/Anim/:
//
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "Text", "property": "scale.x", "keys": [[0, 0], [0.3, 1.2], [0.5, 1]]}]}
//
// "path" names children by "/" from the playing object ("" is the object itself); "property" is
// one of position/euler/scale with .x/.y/.z, or color.r/g/b/a of a UI graphic or renderer; "keys"
// as EaseCurve reads them. "length" defaults to the last key's time, "loop" to false.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/EaseCurve.h"

namespace engine {

enum class AnimChannel : uint8_t {
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Count
};

// "scale.y" and the like; false for an unknown name.
bool AnimChannelFromName(std::string_view name, AnimChannel& out);
const char* AnimChannelName(AnimChannel channel);

// The 32-bit hash that states are looked up by.
int AnimNameHash(std::string_view name);

struct AnimCurveBinding {
  std::string path;
  AnimChannel channel = AnimChannel::PositionX;
  EaseCurve curve;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimCurveBinding> curves;

  // On bad input returns false, leaves `out` unchanged and says why in `error`.
  static bool FromJson(const nlohmann::json& j, AnimationClip& out, std::string* error = nullptr);
  // Reads the clip at a resource path ("Anim/TitlePop"). A missing or bad file logs
  // "Animation clip <path>: <fault>" and gives null.
  static std::shared_ptr<const AnimationClip> Load(std::string_view path);

  // Clip time for `time` seconds of play: wrapped when looping, held at the ends otherwise.
  float SampleTime(float time) const;
  // Seconds played in units of the length; 1 for a clip without length.
  float NormalizedTime(float time) const { return length > 0 ? time / length : 1.0f; }
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
