#pragma once
// Short "+N" pops of what the player's top has just collected: each rises from where the pickup
// was seen and fades out. The pops are made once, at set-up; when all of them are showing, the
// oldest is taken again, so the pool never grows and a pickup never allocates.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/SingletonComponent.h"

class UIGainPopups : public SingletonComponent<UIGainPopups> {
 public:
  struct Pop {
    engine::Ref<engine::RichTextLabel> text;
    engine::Ref<engine::CanvasGroup> group;
  };

  // Authored. Each pop's text sits in its group's object, which is moved and scaled.
  std::vector<Pop> m_Pops;
  // Their common parent, hidden with SetShown.
  engine::Ref<engine::RectTransform> m_Root;
  engine::Ref<engine::Camera> m_Camera;
  float m_Time = 0.75f;
  // How far a pop rises over its life, in canvas units.
  float m_Rise = 70.0f;
  // Canvas units above the pickup's point on screen where a pop starts.
  float m_StartHeight = 40.0f;
  // Canvas units to the right of it, clear of the top's own label.
  float m_SideOffset = 0.0f;
  engine::ColorF m_Color{1, 1, 1, 1};

  // A pop of "+amount" where `world` is on screen; nothing for an amount below 1 or a point
  // behind the camera.
  void Show(const engine::Vec3& world, int amount);
  int ShowingCount() const;
  // Hides every pop at once (under the pause screen); the pops keep their place.
  void SetShown(bool shown);

  void Awake() override;
  void Update() override;

 private:
  struct Slot {
    engine::Vec2 start{0.0f};
    float elapsed = 0;
    int amount = 0;  // what the text says now (0: nothing yet)
    bool showing = false;
  };
  // The text of an amount: made at set-up for the usual amounts.
  const std::string& Text(int amount);
  void Place(size_t index);

  std::vector<Slot> slots_;
  std::vector<std::string> texts_;
  std::string rare_;
};
