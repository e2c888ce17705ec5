/*
 * Turns a level clear into one attribution SDK call, with both numbers sent as decimal text.
 */
#include "analytics/AttributionEventSender.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/AttributionSdk.h"

namespace Analytics {

bool AttributionEventSender::IsReady() const {
  return !engine::AttributionSdk::IsStopped();
}

// Does not check IsReady itself; EventSender asks every receiver before calling this.
void AttributionEventSender::SendLevelClear(int level, int score) {
  engine::AttributionSdk::SendEvent("af_level_achieved", {{"af_level", std::to_string(level)},
                                                          {"af_score", std::to_string(score)}});
  engine::log::Info("AttributionSdk.SendEvent(af_level_achieved)");
}

}  // namespace Analytics
