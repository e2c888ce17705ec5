#pragma once
// Base of every manager component that exists once and is reached through a class-wide Instance.
// The first copy registered wins; a later copy destroys its whole scene object on creation.
// Each world keeps its own slot per type, so two live worlds have a manager each; the class-wide
// Instance reads the slot of the world that is current.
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
    engine::World* world = engine::World::Current();
    if (!world) {
      engine::log::Warning("Instance Access Failed");
      return nullptr;
    }
    return InstanceIn(*world);
  }
  // The same for a given world.
  static T* InstanceIn(engine::World& world) {
    engine::Ref<T>& slot = SlotIn(world);
    // One handle check on the common path: managers are asked for many times a frame.
    T* found = slot.Get();
    if (!found) {
      slot.Reset(world.FindObjectOfType<T>());
      found = slot.Get();
    }
    if (!found) engine::log::Warning("Instance Access Failed");
    return found;
  }
  // Slot read without the search or the warning; for code that must not create noise.
  static T* InstanceOrNull() {
    engine::World* world = engine::World::Current();
    return world ? SlotIn(*world).Get() : nullptr;
  }

 protected:
  // Derived classes that add creation work call this first.
  void Awake() override {
    CheckInstance();
    DontDestroyCheck();
  }

  bool CheckInstance() {
    engine::Ref<T>& slot = SlotIn(GetWorld());
    if (!slot) {
      slot.Reset(static_cast<T*>(this));
      return true;
    }
    if (InstanceIn(GetWorld()) == static_cast<T*>(this)) return true;
    engine::log::Info("dest {0}", Owner().Name());
    GetWorld().Destroy(&Owner());
    return false;
  }

 private:
  void DontDestroyCheck() {
    if (m_IsDontDestory) GetWorld().DontDestroyOnLoad(&Owner());
  }

  struct Slot {
    engine::Ref<T> ref;
  };
  static engine::Ref<T>& SlotIn(engine::World& world) { return world.Local<Slot>().ref; }
};
