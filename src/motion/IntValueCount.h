#pragma once
// Integer counter with an optional clamp range and a change callback.
#include "engine/core/Event.h"

class IntValueCount {
 public:
  engine::Event<int> ChangeValue;

  void InitValue(int value) { Change(value); }
  void SetValue(int value) { Change(value); }
  void AddValue(int value);
  // Clamps the current value into the range silently.
  void IdoClamp(int min, int max, bool isClampOverCall);
  void DontDoClamp() {
    _isClamp = false;
    _min = 0;
    _max = 0;
  }

  int BeforeValue() const { return _beforeValue; }
  int Value() const { return _value; }
  int Min() const { return _min; }
  int Max() const { return _max; }
  bool IsClamp() const { return _isClamp; }

 private:
  void Change(int value);
  int Clamped(int value) const;

  int _beforeValue = 0;
  int _value = 0;
  int _min = 0;
  int _max = 0;
  bool _isClamp = false;
  bool _isClampOverCall = false;
  bool _isChangeValueCalling = false;
};
