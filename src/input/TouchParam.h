#pragma once
// Thresholds that tell a tap from a swipe and a flick. Authored as a JSON asset whose keys are
// the field names, e.g. assets/Input/TouchParam.json:
//   {"m_FlickMaxTime": 0.3, "m_FlickMinRange": {"x": 30, "y": 30},
//    "m_SwipeMinRange": {"x": 50, "y": 50}}
// Missing keys keep the defaults below.
#include <memory>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace Common::TouchManagment {

class TouchParam {
 public:
  TouchParam() = default;
  TouchParam(float flickMaxTime, engine::Vec2 flickMinRange, engine::Vec2 swipeMinRange)
      : m_FlickMaxTime(flickMaxTime),
        m_FlickMinRange(flickMinRange),
        m_SwipeMinRange(swipeMinRange) {}

  // Reads the asset at a resource path ("Input/TouchParam"). A missing or malformed asset logs
  // an error naming it and gives the defaults; a malformed field keeps its default.
  static std::shared_ptr<const TouchParam> Load(std::string_view resourcePath);
  // The same from text; `name` is used in log lines.
  static std::shared_ptr<const TouchParam> FromJson(std::string_view text, std::string_view name);

  // Longest hold, in seconds, that can still end in a flick.
  float FlickMaxTime() const { return m_FlickMaxTime; }
  // Per-axis pixels a release must reach on at least one axis to be a flick.
  engine::Vec2 FlickMinRange() const { return m_FlickMinRange; }
  // Per-axis pixels a held touch must reach on at least one axis to be a swipe.
  engine::Vec2 SwipeMinRange() const { return m_SwipeMinRange; }

 private:
  float m_FlickMaxTime = 0.3f;
  engine::Vec2 m_FlickMinRange{30, 30};
  engine::Vec2 m_SwipeMinRange{50, 50};
};

}  // namespace Common::TouchManagment
