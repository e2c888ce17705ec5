/*
 * Passes a level clear to the social SDK as one app event.
 */
#include "analytics/SocialEventSender.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/SocialSdk.h"

namespace Analytics {

bool SocialEventSender::IsReady() const {
  return engine::SocialSdk::IsInitialized();
}

// The score is unnamed because only the level is sent: level 3 goes out as fb_level "3".
void SocialEventSender::SendLevelClear(int level, int) {
  engine::SocialSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt,
                                 {{"fb_level", std::to_string(level)}});
  engine::log::Info("SocialSdk.LogAppEvent(fb_mobile_level_achieved)");
}

}  // namespace Analytics
