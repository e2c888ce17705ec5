#pragma once
// The boot scene: starts the SDKs, keeps the attribution SDK's object, opens the main scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AnalyticsSdkInitialize;
class SocialSdkInitialize;

class Initialize : public engine::Behaviour {
 public:
  static constexpr const char* kMainScene = "MainStage";

  // Authored.
  engine::Ref<AnalyticsSdkInitialize> m_analyticsSdkInitialize;
  engine::Ref<SocialSdkInitialize> m_socialSdkInitialize;
  engine::Ref<engine::SceneObject> m_AttributionObject;

  void Awake() override;
  void Start() override;
};
