/*
 * Starts the social SDK in Awake and the analytics in Start, then leaves for the main scene; the
 * attribution object is marked persistent before that load.
 */
#include "flow/Initialize.h"

#include "analytics/AnalyticsSdkInitialize.h"
#include "analytics/SocialSdkInitialize.h"
#include "engine/core/World.h"

void Initialize::Awake() {
  if (auto* social = m_socialSdkInitialize.Get()) social->_Awake();
}

void Initialize::Start() {
  if (auto* attribution = m_AttributionObject.Get()) GetWorld().DontDestroyOnLoad(attribution);
  if (auto* analytics = m_analyticsSdkInitialize.Get()) analytics->_Start();
  GetWorld().LoadScene(kMainScene);
}
