/*
 * Steps through a list of target values, blending one local transform property from a snapped
 * start value to each target by that entry's curve. ResetToDefault picks the entry and time to
 * begin from, Update advances the clock and moves to the next entry, and ApplyBlend writes the
 * result. The current index, snap value and clock must be set before ApplyBlend runs.
 */
#include "motion/RepetitiveAffectedObjectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "motion/EaseCurveExtension.h"

// Result lies in [-180, 180): 350 gives -10 and 180 gives -180. fmod keeps the sign of its input,
// so -190 first comes out as -190 and needs the extra turn to reach 170.
float RepetitiveAffectedObjectTransform::GetNormalizedAngle180(float angle) {
  float r = std::fmod(angle + 180.0f, 360.0f) - 180.0f;
  if (r < -180.0f) r += 360.0f;
  return r;
}

void RepetitiveAffectedObjectTransform::Awake() {
  FindStartingData();
  ResetToDefault();
  isActive_ = m_ActiveOnAwake;
}

void RepetitiveAffectedObjectTransform::FindStartingData() {
  m_StartingDataIndex = 0;
  for (size_t i = 0; i < m_ValueDataList.size(); ++i) {
    if (m_ValueDataList[i].m_AsStartingData) {
      m_StartingDataIndex = static_cast<int>(i);
      break;
    }
  }
}

void RepetitiveAffectedObjectTransform::ResetToDefault() {
  // Nothing to play without entries; stay put rather than read past the list.
  if (m_ValueDataList.empty()) {
    m_CurrentValueData = -1;
    return;
  }
  const int count = static_cast<int>(m_ValueDataList.size());
  const int start = std::clamp(m_StartingDataIndex, 0, count - 1);
  m_CurrentValueData = start;
  m_Time = EaseCurveExtension::EndTime(m_ValueDataList[start].m_TimeCurve);
  // A ratio of 0.25 on a two-second curve begins half a second in.
  m_TimeCount = m_Time * std::clamp(m_StartingDataProgressRatio, 0.0f, 1.0f);
  // Blends as if the preceding entry had just finished; the first entry follows the last, as in a
  // loop. A lone entry has no predecessor and starts from the object's present value.
  if (start > 0) {
    m_SnapValue = m_ValueDataList[start - 1].m_Value;
  } else if (count > 1) {
    m_SnapValue = m_ValueDataList.back().m_Value;
  } else {
    m_SnapValue = ReadValue();
  }
  ApplyBlend();
  m_Index = start;
}

void RepetitiveAffectedObjectTransform::Update() {
  if (!isActive_ || m_ValueDataList.empty()) return;
  // Entries authored after creation, or a list that shrank under the current one: start over.
  if (!CurrentValueData()) {
    FindStartingData();
    ResetToDefault();
  }
  // The next entry starts on the frame after the clock passes the duration, and the excess time is
  // dropped.
  if (m_Index < 0 || m_TimeCount > m_Time) {
    int next = m_Index + 1;
    if (next >= static_cast<int>(m_ValueDataList.size())) {
      if (!m_IsLoop) {
        // Index and clock stay at the end, so activating again stops at once unless ResetToDefault
        // is called first.
        isActive_ = false;
        return;
      }
      next = 0;
    }
    m_Index = next;
    m_CurrentValueData = next;
    // Starts from what the transform holds now, so the motion stays continuous even if the
    // previous blend stopped short of its target.
    m_SnapValue = ReadValue();
    m_Time = EaseCurveExtension::EndTime(m_ValueDataList[next].m_TimeCurve);
    m_TimeCount = 0;
  }
  m_TimeCount += GetWorld().GetTime().DeltaTime();
  ApplyBlend();
}

const RepetitiveAffectedObjectTransform::ValueData*
RepetitiveAffectedObjectTransform::CurrentValueData() const {
  if (m_CurrentValueData < 0 || m_CurrentValueData >= static_cast<int>(m_ValueDataList.size()))
    return nullptr;
  return &m_ValueDataList[static_cast<size_t>(m_CurrentValueData)];
}

// Needs a valid current index, as it does no check itself. From 2 to 6 with a blend of 0.25 it
// writes 3; the clamp keeps a curve from overshooting either end.
void RepetitiveAffectedObjectTransform::ApplyBlend() {
  const ValueData& data = m_ValueDataList[static_cast<size_t>(m_CurrentValueData)];
  const float b = std::clamp(data.m_TimeCurve.Evaluate(m_TimeCount), 0.0f, 1.0f);
  WriteValue(m_SnapValue + (data.m_Value - m_SnapValue) * b);
}

engine::Vec3 RepetitiveAffectedObjectTransform::ReadValue() const {
  const engine::Transform& t = GetTransform();
  switch (m_Affected) {
    case Affected::Pos:
      return t.LocalPosition();
    case Affected::Rot: {
      const engine::Vec3 e = t.LocalEulerAngles();
      return {GetNormalizedAngle180(e.x), GetNormalizedAngle180(e.y), GetNormalizedAngle180(e.z)};
    }
    case Affected::Scale:
      return t.LocalScale();
  }
  return engine::Vec3(0);
}

void RepetitiveAffectedObjectTransform::WriteValue(const engine::Vec3& v) {
  engine::Transform& t = GetTransform();
  switch (m_Affected) {
    case Affected::Pos:
      t.SetLocalPosition(v);
      break;
    case Affected::Rot:
      t.SetLocalEulerAngles(v);
      break;
    case Affected::Scale:
      t.SetLocalScale(v);
      break;
  }
}
