#pragma once
// A debug widget bound to a getter: UpdateValue brings it in line with the getter (with
// `isForceUpdate`, it reports its value even when nothing changed).
class IDebugValueUpdatable {
 public:
  virtual ~IDebugValueUpdatable() = default;
  virtual void UpdateValue(bool isForceUpdate) = 0;
};
