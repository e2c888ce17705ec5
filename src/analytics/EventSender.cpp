/*
 * Owns the receivers and handles an event in two passes, readiness first and sending second, so
 * one unready receiver stops it before another has it.
 */
#include "analytics/EventSender.h"

#include "analytics/AttributionEventSender.h"
#include "analytics/SocialEventSender.h"
#include "engine/core/Log.h"

namespace Analytics {

EventSender::EventSender() {
  m_EventSenders.push_back(std::make_unique<SocialEventSender>());
  m_EventSenders.push_back(std::make_unique<AttributionEventSender>());
}

bool EventSender::IsReady() const {
  for (const auto& sender : m_EventSenders)
    if (!sender->IsReady()) return false;
  return true;
}

bool EventSender::SendLevelClear(int level, int score) {
  if (!IsReady()) {
    engine::log::Error("Faild to SendLevelClear(), Not ready to send an event.");
    return false;
  }
  // Receivers return nothing, so true means each was called, not that its service accepted the
  // event.
  for (const auto& sender : m_EventSenders) sender->SendLevelClear(level, score);
  return true;
}

}  // namespace Analytics
