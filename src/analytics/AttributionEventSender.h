#pragma once
// The level event as an attribution in-app event; ready while that SDK is not stopped.
#include "analytics/ISendableEvent.h"

namespace Analytics {

class AttributionEventSender : public ISendableEvent {
 public:
  bool IsReady() const override;
  void SendLevelClear(int level, int score) override;
};

}  // namespace Analytics
