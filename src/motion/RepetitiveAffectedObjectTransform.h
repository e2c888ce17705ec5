#pragma once
// Plays an authored sequence of targets for one local transform property, once or in a loop
// (result titles).
#include <vector>

#include "engine/anim/EaseCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class RepetitiveAffectedObjectTransform : public engine::Behaviour {
 public:
  enum class Affected { Pos = 0, Rot = 1, Scale = 2 };

  struct ValueData {
    engine::Vec3 m_Value{0};
    // Blend factor from the segment's start value to m_Value by seconds into the segment; its
    // last key's time is the segment's duration.
    engine::EaseCurve m_TimeCurve;
    bool m_AsStartingData = false;

    const engine::Vec3& Value() const { return m_Value; }
    const engine::EaseCurve& TimeCurve() const { return m_TimeCurve; }
    bool AsStartingData() const { return m_AsStartingData; }
  };

  // Authored.
  Affected m_Affected = Affected::Pos;
  float m_StartingDataProgressRatio = 0;
  std::vector<ValueData> m_ValueDataList;
  bool m_IsLoop = false;
  bool m_ActiveOnAwake = false;

  // Rewinds to the starting entry and applies the value there; the active state is kept.
  void ResetToDefault();
  // Play or pause.
  void SetActive(bool isActive) { isActive_ = isActive; }
  bool IsActive() const { return isActive_; }

  static float GetNormalizedAngle180(float angle);

  int StartingDataIndex() const { return m_StartingDataIndex; }
  int Index() const { return m_Index; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 ReadValue() const;
  void WriteValue(const engine::Vec3& v);
  void ApplyBlend();
  // The first entry marked as the start, else 0.
  void FindStartingData();
  // Null when the list does not (or no longer) hold the current entry.
  const ValueData* CurrentValueData() const;

  int m_StartingDataIndex = 0;
  int m_Index = 0;
  // Index of the current entry (-1: none yet). An index, not a pointer or a copy: the list may
  // be re-authored after creation, and a copy would allocate on every segment.
  int m_CurrentValueData = -1;
  engine::Vec3 m_SnapValue{0};
  float m_Time = 0;
  float m_TimeCount = 0;
  bool isActive_ = false;
};
