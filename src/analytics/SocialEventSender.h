#pragma once
// The level event as a social network app event; ready once that SDK has initialised.
#include "analytics/ISendableEvent.h"

namespace Analytics {

class SocialEventSender : public ISendableEvent {
 public:
  bool IsReady() const override;
  void SendLevelClear(int level, int score) override;
};

}  // namespace Analytics
