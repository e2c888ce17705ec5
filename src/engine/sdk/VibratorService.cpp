/*
 * Sends vibration requests to a replaceable device, on Android one that calls the system service
 * through JNI. The service counts a request, asks the device whether it can vibrate, and only then
 * passes it on. The Android device looks up the service object and its method IDs once, when it is
 * made, and reuses them.
 */
#include "engine/sdk/VibratorService.h"

#include "engine/core/Log.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>
#endif

namespace engine {

#ifdef __ANDROID__
namespace {

// The activity's system vibrator, held as a global reference for the whole run.
class AndroidVibrator : public VibratorDevice {
 public:
  AndroidVibrator() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getService = env->GetMethodID(activityClass, "getSystemService",
                                            "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("vibrator");
    jobject service = getService ? env->CallObjectMethod(activity, getService, name) : nullptr;
    // Cleared before further JNI calls; after an exception the returned reference is not to be
    // used.
    if (Swallow(env)) service = nullptr;
    if (service) {
      // A local reference is valid only in this native call and thread; the global one can be kept
      // in the field.
      vibrator_ = env->NewGlobalRef(service);
      jclass cls = env->GetObjectClass(service);
      hasVibrator_ = env->GetMethodID(cls, "hasVibrator", "()Z");
      vibrate_ = env->GetMethodID(cls, "vibrate", "(J)V");
      // A method that is not found gives a null ID and a pending exception.
      Swallow(env);
      env->DeleteLocalRef(cls);
      env->DeleteLocalRef(service);
    }
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
  }

  bool HasVibrator() const override {
    if (!vibrator_ || !vibrate_) return false;
    // The query method is missing but vibrate exists, so a motor is assumed.
    if (!hasVibrator_) return true;
    // A JNIEnv belongs to one thread, so it is fetched for each call rather than stored.
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return false;
    const bool has = env->CallBooleanMethod(vibrator_, hasVibrator_);
    // Swallow comes first so that the exception is cleared whatever the call returned.
    return !Swallow(env) && has;
  }

  void Vibrate(int64_t milliseconds) override {
    if (!vibrator_ || !vibrate_) return;
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return;
    env->CallVoidMethod(vibrator_, vibrate_, static_cast<jlong>(milliseconds));
    Swallow(env);
  }

 private:
  // A Java exception left pending would abort the next JNI call; the game ignores the failure.
  static bool Swallow(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
  }

  jobject vibrator_ = nullptr;
  jmethodID hasVibrator_ = nullptr;
  jmethodID vibrate_ = nullptr;
};

}  // namespace
#endif

VibratorService::VibratorService() {
#ifdef __ANDROID__
  device_ = std::make_unique<AndroidVibrator>();
#endif
  // Said once, when the game starts, rather than at every buzz in the race.
  if (!HasVibrator()) log::Info("Vibration: no vibrator on this device; requests do nothing");
}

VibratorService& VibratorService::Get() {
  static VibratorService service;
  return service;
}

void VibratorService::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  // Non-positive lengths are not counted; requests without a motor are.
  ++requests_;
  if (!HasVibrator()) return;
  device_->Vibrate(milliseconds);
}

}  // namespace engine
