#pragma once
// Plays a colour sequence: per entry a straight transition from the previous colour, then a
// hold; once or in a loop. Each colour goes to the overridable hooks and the events. The
// sequence runs as a routine, one step per frame on scaled time.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"
#include "ui/ColorChangerSettingAsset.h"

class UIColorChanger : public engine::Behaviour {
 public:
  // Authored.
  bool IsLoop = false;
  ColorChangerSettingAssetPtr _colorInfoList;

  engine::Event<engine::Rgba32> StartEvent;
  engine::Event<engine::Rgba32> UpdateEvent;
  engine::Event<engine::Rgba32> EndEvent;

  // Restarts from entry 0 and from the current colour; the first step runs inside this call.
  void ChangeStart();
  // Halts the sequence and rewinds to entry 0; IsChanging is left as it is.
  void ChangeStop();
  void DefaultColorReset();
  // Ignored for a missing or empty sequence.
  void SetColorInfo(ColorChangerSettingAssetPtr colorChangerSettingAsset);

  const ColorChangerSettingAsset* ColorInfoList() const { return _colorInfoList.get(); }
  engine::Rgba32 CurrentColor() const { return _currentColor; }
  bool IsChanging() const { return _isChanging; }

  void Start() override { DefaultColorReset(); }

  // Each 8-bit channel moves by (to - from) * t, truncated toward zero.
  static engine::Rgba32 Blend(engine::Rgba32 from, engine::Rgba32 to, float t);

 protected:
  virtual void OnStartColor(engine::Rgba32) {}
  virtual void OnUpdateColor(engine::Rgba32) {}
  virtual void OnEndColor(engine::Rgba32) {}

 private:
  engine::Routine UpdateColor(engine::Rgba32 before);
  void Produce(engine::Rgba32 color);

  engine::RoutineId _updateColorRoutine = 0;
  // Bumped by every stop, so a run can tell that it has been replaced.
  uint32_t _sequenceGeneration = 0;
  int _index = 0;
  engine::Rgba32 _currentColor{0, 0, 0, 0};
  bool _isChanging = false;
};
