#pragma once
// Base of every manager component that exists once and is reached through a class-wide Instance.
// The first copy registered wins; a later copy destroys its whole scene object on creation.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

template <typename T>
class SingletonComponent : public engine::Behaviour {
 public:
  // Authored: the carrying object survives scene loads.
  bool m_IsDontDestory = false;

  // Searches the loaded scenes when the slot is empty or its object was destroyed.
  static T* Instance() {
    if (!slot_) {
      engine::World* world = engine::World::Current();
      slot_.Reset(world ? world->FindObjectOfType<T>() : nullptr);
    }
    if (!slot_) {
      engine::log::Warning("Instance Access Failed");
      return nullptr;
    }
    return slot_.Get();
  }
  // Slot read without the search or the warning; for code that must not create noise.
  static T* InstanceOrNull() { return slot_.Get(); }

 protected:
  // Derived classes that add creation work call this first.
  void Awake() override {
    CheckInstance();
    DontDestroyCheck();
  }

  bool CheckInstance() {
    if (!slot_) {
      slot_.Reset(static_cast<T*>(this));
      return true;
    }
    if (Instance() == static_cast<T*>(this)) return true;
    engine::log::Info("dest {0}", Owner().Name());
    GetWorld().Destroy(&Owner());
    return false;
  }

 private:
  void DontDestroyCheck() {
    if (m_IsDontDestory) GetWorld().DontDestroyOnLoad(&Owner());
  }

  static inline engine::Ref<T> slot_;
};
