#pragma once
// Starts the social network SDK when the boot scene is created, and lets that SDK's own
// screens pause the game: while they cover it, the global time scale is 0.
#include "engine/core/Component.h"

class SocialSdkInitialize : public engine::Behaviour {
 public:
  // Called by the boot scene when it is created.
  void _Awake();

 private:
  static void InitCallback();
  static void OnHideUnity(bool isGameShown);
};
