/*
 * Steps through a colour sequence in a coroutine and reports each colour through a hook and then
 * an event. SetColorInfo installs a sequence and shows its default colour, and ChangeStart plays
 * it from there. Since callbacks run in the middle of a step and may stop or restart playback, a
 * generation counter tells an old run to quit without touching shared state.
 */
#include "ui/UIColorChanger.h"

#include <algorithm>

#include "engine/core/World.h"

// Clamping t absorbs the overshoot of a transition's last frames. Going from 200 to 100 at t =
// 0.333 gives 166.7, stored as 166.
engine::Rgba32 UIColorChanger::Blend(engine::Rgba32 from, engine::Rgba32 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto channel = [t](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * t);
  };
  return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
          channel(from.a, to.a)};
}

void UIColorChanger::ChangeStop() {
  if (_updateColorRoutine != 0) StopRoutine(_updateColorRoutine);
  // Stopping the routine is not enough when the call comes from one of its own callbacks: that run
  // is still executing and sees the new number when the callback returns.
  ++_sequenceGeneration;
  _index = 0;
}

void UIColorChanger::ChangeStart() {
  ChangeStop();
  if (!_colorInfoList || _colorInfoList->Length() == 0) return;
  _updateColorRoutine = StartRoutine(UpdateColor(_currentColor));
}

// Raises StartEvent, not UpdateEvent, and starts no playback.
void UIColorChanger::DefaultColorReset() {
  if (!_colorInfoList) return;
  const engine::Rgba32 color = _colorInfoList->DefaultColor();
  _currentColor = color;
  OnStartColor(color);
  StartEvent.Raise(color);
}

void UIColorChanger::SetColorInfo(ColorChangerSettingAssetPtr colorChangerSettingAsset) {
  if (!colorChangerSettingAsset || colorChangerSettingAsset->Length() == 0) return;
  // Stops first, so the old run cannot paint over the new default colour and the index is back at
  // 0.
  ChangeStop();
  _colorInfoList = std::move(colorChangerSettingAsset);
  DefaultColorReset();
}

void UIColorChanger::Produce(engine::Rgba32 color) {
  _currentColor = color;
  OnUpdateColor(color);
  UpdateEvent.Raise(color);
}

engine::Routine UIColorChanger::UpdateColor(engine::Rgba32 before) {
  // Holds the sequence it started with, even if SetColorInfo swaps the asset meanwhile.
  const ColorChangerSettingAssetPtr sequence = _colorInfoList;
  const engine::Time& time = GetWorld().GetTime();
  // A listener may stop or restart the sequence from inside a colour callback; from then on
  // this run must not touch the index or IsChanging, which belong to the new run.
  const uint32_t generation = _sequenceGeneration;
  auto superseded = [this, generation] { return generation != _sequenceGeneration; };
  _isChanging = true;
  const ColorInfo* entry = &sequence->Item(_index);
  float transitionCount = 0.0f;
  float holdCount = 0.0f;
  Produce(before);
  if (superseded()) co_return;
  while (true) {
    const float delta = time.DeltaTime();
    // The time is tested before it is advanced, so even a zero-length transition takes one frame.
    // With a transition of 1 second and frames of 0.5, the counts 0, 0.5 and 1.0 all pass, giving
    // t = 0.5, 1.0 and 1.5, the last clamped to 1.
    if (transitionCount <= entry->TransitionTime()) {
      transitionCount += delta;
      // A zero-length transition lands on the target at once.
      const float t =
          entry->TransitionTime() > 0.0f ? transitionCount / entry->TransitionTime() : 1.0f;
      Produce(Blend(before, entry->Color(), t));
      if (superseded()) co_return;
    } else {
      Produce(entry->Color());
      if (superseded()) co_return;
      // Tested the same way, so a display time of 0 still holds the colour for a frame.
      if (holdCount <= entry->DisplayTime()) {
        holdCount += delta;
      } else {
        if (_index + 1 < sequence->Length()) {
          // Read before entry moves on: the colour just held is where the next transition begins.
          before = entry->Color();
          ++_index;
        } else if (!IsLoop) {
          _currentColor = entry->Color();
          OnEndColor(entry->Color());
          EndEvent.Raise(entry->Color());
          if (superseded()) co_return;
          // Cleared after the end callbacks, so IsChanging is still true inside them.
          _isChanging = false;
          co_return;
        } else {
          _index = 0;
          // The loop blends from the last colour back to the first entry instead of jumping.
          before = entry->Color();
        }
        entry = &sequence->Item(_index);
        transitionCount = 0.0f;
        holdCount = 0.0f;
        Produce(before);
        if (superseded()) co_return;
      }
    }
    co_await engine::NextFrame{};
  }
}
