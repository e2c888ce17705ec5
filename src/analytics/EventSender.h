#pragma once
// The game's one door to the analytics services: an event goes to every receiver or to none.
#include <memory>
#include <vector>

#include "analytics/ISendableEvent.h"
#include "framework/Singleton.h"

namespace Analytics {

class EventSender : public Common::Singleton::Singleton<EventSender> {
 public:
  // Every receiver is ready (true when there are none).
  bool IsReady() const;
  // False, with an error and nothing sent or queued, unless every receiver is ready.
  bool SendLevelClear(int level, int score);

 private:
  friend class Common::Singleton::Singleton<EventSender>;
  EventSender();

  // Social first, attribution second.
  std::vector<std::unique_ptr<ISendableEvent>> m_EventSenders;
};

}  // namespace Analytics
