#include "analytics/SocialSdkInitialize.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/SocialSdk.h"

void SocialSdkInitialize::_Awake() {
  GetWorld().DontDestroyOnLoad(&Owner());
  if (engine::SocialSdk::IsInitialized()) {
    engine::SocialSdk::ActivateApp();
    return;
  }
  // The callbacks hold nothing of this component: the SDK may call them after it is gone.
  engine::SocialSdk::Init(&SocialSdkInitialize::InitCallback, &SocialSdkInitialize::OnHideUnity);
}

void SocialSdkInitialize::InitCallback() {
  if (engine::SocialSdk::IsInitialized())
    engine::SocialSdk::ActivateApp();
  else
    engine::log::Info("Failed to Initialize the Social SDK");
}

void SocialSdkInitialize::OnHideUnity(bool isGameShown) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  world->GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
