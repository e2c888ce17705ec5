#pragma once
// One receiver of the game's analytics events: an outside service behind its SDK.
namespace Analytics {

class ISendableEvent {
 public:
  virtual ~ISendableEvent() = default;
  // The receiver can take an event now.
  virtual bool IsReady() const = 0;
  virtual void SendLevelClear(int level, int score) = 0;
};

}  // namespace Analytics
