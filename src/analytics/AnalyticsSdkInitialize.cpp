/*
 * The boot call and the four tracking answers all end in the same Initialize call; nothing here
 * remembers an earlier one, so it can run more than once.
 */
#include "analytics/AnalyticsSdkInitialize.h"

#include "engine/sdk/GameAnalyticsSdk.h"

void AnalyticsSdkInitialize::_Start() {
  engine::GameAnalyticsSdk::Initialize();
}

void AnalyticsSdkInitialize::OnTrackingNotDetermined() {
  engine::GameAnalyticsSdk::Initialize();
}
void AnalyticsSdkInitialize::OnTrackingRestricted() {
  engine::GameAnalyticsSdk::Initialize();
}
void AnalyticsSdkInitialize::OnTrackingDenied() {
  engine::GameAnalyticsSdk::Initialize();
}
void AnalyticsSdkInitialize::OnTrackingAuthorized() {
  engine::GameAnalyticsSdk::Initialize();
}
