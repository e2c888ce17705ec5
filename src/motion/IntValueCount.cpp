/*
 * Keeps an integer whose changes go through one path that records the previous value, clamps when
 * a range is set and then decides whether listeners hear of it.
 */
#include "motion/IntValueCount.h"

#include <climits>

void IntValueCount::AddValue(int value) {
  // Saturate instead of wrapping around.
  long long sum = static_cast<long long>(_value) + value;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  Change(static_cast<int>(sum));
}

void IntValueCount::IdoClamp(int min, int max, bool isClampOverCall) {
  _min = min;
  _max = max;
  _isClamp = true;
  _isClampOverCall = isClampOverCall;
  _value = Clamped(_value);
}

int IntValueCount::Clamped(int value) const {
  if (value < _min) return _min;
  if (value > _max) return _max;
  return value;
}

// With range 0 to 10 and over-calls off, adding 5 to 7 raises 10; adding 5 again is silent, as the
// old value already sits on the limit. A value inside the range notifies even when unchanged.
void IntValueCount::Change(int value) {
  _isChangeValueCalling = true;
  const int old = _value;
  _beforeValue = old;
  _value = value;
  if (!_isClamp) {
    if (ChangeValue.HasListeners()) ChangeValue.Raise(value);
    return;
  }
  if (!_isClampOverCall) {
    const bool inside = value >= _min && value <= _max;
    // Pushing against a limit notifies once, when the value first reaches it from inside.
    const bool oldStrictlyInside = old > _min && old < _max;
    _isChangeValueCalling = inside || oldStrictlyInside;
  }
  _value = Clamped(value);
  if (_isChangeValueCalling && ChangeValue.HasListeners()) ChangeValue.Raise(_value);
}
