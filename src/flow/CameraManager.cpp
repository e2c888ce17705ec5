/*
 * Shows one virtual camera at a time by activating its owner object and deactivating the others.
 * Awake saves the rig's default blend, replaces it with a cut and selects the starting mode; the
 * rig's first cut event then restores the saved blend for later mode changes. Update keeps the
 * title camera's offset matched to the screen's shape.
 */
#include "flow/CameraManager.h"

#include "engine/render/Screen.h"

void CameraManager::Awake() {
  SingletonComponent<CameraManager>::Awake();
  if (engine::CameraRig* rig = _cameraRig.Get()) {
    const engine::CameraBlend blend = rig->DefaultBlend();
    _defaultBlendStyle = blend.style;
    _defaultBlandTime = blend.time;
    rig->SetDefaultBlend({engine::CameraBlendStyle::Cut, 0.0f});
  }
  if (engine::VirtualCamera* title = CameraFor(CameraMode::Title))
    titleTallFollowOffset_ = title->followOffset;
  SetMode(_defaultMode);
  if (engine::CameraRig* rig = _cameraRig.Get())
    cutListener_ = rig->CameraCut.Add([this](engine::CameraRig& r) { OnFirstCut(r); });
}

void CameraManager::Update() {
  engine::VirtualCamera* title = CameraFor(CameraMode::Title);
  if (!title || _titleWideFollowOffset == engine::Vec3(0)) return;
  // Compared every frame, so a resize or rotation takes effect while running; a square screen
  // counts as tall.
  const bool wide = engine::Screen::Width() > engine::Screen::Height();
  title->followOffset = wide ? _titleWideFollowOffset : titleTallFollowOffset_;
}

void CameraManager::OnDestroy() {
  if (engine::CameraRig* rig = _cameraRig.Get(); rig && cutListener_) {
    rig->CameraCut.Remove(cutListener_);
    cutListener_ = 0;
  }
}

void CameraManager::OnFirstCut(engine::CameraRig& rig) {
  rig.SetDefaultBlend({_defaultBlendStyle, _defaultBlandTime});
  // One-shot: clearing the handle as well stops OnDestroy from removing the listener a second
  // time.
  rig.CameraCut.Remove(cutListener_);
  cutListener_ = 0;
}

void CameraManager::SetMode(CameraMode cameraMode) {
  currentCameraMode_ = cameraMode;
  const int index = static_cast<int>(cameraMode);
  // A mode past the end of the list turns every camera off and leaves currentVirtualCamera_ as it
  // was.
  for (size_t i = 0; i < _virtualCameraList.size(); ++i) {
    engine::VirtualCamera* cam = _virtualCameraList[i].Get();
    if (!cam) continue;
    const bool live = static_cast<int>(i) == index;
    cam->Owner().SetActive(live);
    if (live) currentVirtualCamera_.Reset(cam);
  }
}

engine::VirtualCamera* CameraManager::CameraFor(CameraMode mode) const {
  const auto index = static_cast<size_t>(mode);
  return index < _virtualCameraList.size() ? _virtualCameraList[index].Get() : nullptr;
}
