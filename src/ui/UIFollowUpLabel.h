#pragma once
// A screen label hanging over a point of the 3D world (a top's or an enemy's level). At each of
// its update steps it projects the anchor through the game camera and eases its own screen
// position toward it; its texts are refreshed from functions its owner supplies.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedBody.h"
#include "engine/text/RichTextLabel.h"

class UIFollowUpLabel : public engine::Behaviour {
 public:
  enum class UpdateType : int { Frame = 0, LateFrame = 1, PhysicsStep = 2 };

  // How one text of the label is filled: defaults set by Init, and optional per-update functions
  // that UpdateValue consults (a function that gives no value falls back to the default).
  class TextSettingsData {
   public:
    using TextFunc = std::function<std::string()>;
    using FloatFunc = std::function<std::optional<float>()>;
    using ColorFunc = std::function<std::optional<engine::Rgba32>()>;

    TextSettingsData(float defaultFontSize, engine::Rgba32 defaultColor, float defaultOutLineWidth,
                     engine::Rgba32 defaultOutlineColor, TextFunc getValue,
                     FloatFunc getFontSize = nullptr, ColorFunc getColor = nullptr,
                     FloatFunc getOutlineWidth = nullptr, ColorFunc getOutlineColor = nullptr)
        : defaultFontSize_(defaultFontSize),
          defaultColor_(defaultColor),
          defaultOutlineWidth_(defaultOutLineWidth),
          defaultOutlineColor_(defaultOutlineColor),
          getValue_(std::move(getValue)),
          getFontSize_(std::move(getFontSize)),
          getColor_(std::move(getColor)),
          getOutlineWidth_(std::move(getOutlineWidth)),
          getOutlineColor_(std::move(getOutlineColor)) {}

    float DefaultFontSize() const { return defaultFontSize_; }
    engine::Rgba32 DefaultColor() const { return defaultColor_; }
    float DefaultOutlineWidth() const { return defaultOutlineWidth_; }
    engine::Rgba32 DefaultOutlineColor() const { return defaultOutlineColor_; }
    const TextFunc& GetValue() const { return getValue_; }
    const FloatFunc& GetFontSize() const { return getFontSize_; }
    const ColorFunc& GetColor() const { return getColor_; }
    const FloatFunc& GetOutlineWidth() const { return getOutlineWidth_; }
    const ColorFunc& GetOutlineColor() const { return getOutlineColor_; }

   private:
    float defaultFontSize_;
    engine::Rgba32 defaultColor_;
    float defaultOutlineWidth_;
    engine::Rgba32 defaultOutlineColor_;
    TextFunc getValue_;
    FloatFunc getFontSize_;
    ColorFunc getColor_;
    FloatFunc getOutlineWidth_;
    ColorFunc getOutlineColor_;
  };

  // Authored on the template.
  UpdateType m_UpdateType = UpdateType::Frame;
  float m_MoveTime = 0.0f;
  std::vector<engine::Ref<engine::RichTextLabel>> m_TextList;
  // Optional: a line that names the label's owner, set apart from the texts above.
  engine::Ref<engine::RichTextLabel> m_CaptionText;
  // Optional: an arrow (pointing up when unrotated) shown while the label is pinned to the
  // screen's edge, pointing toward its anchor off screen.
  engine::Ref<engine::RichTextLabel> m_ArrowText;
  // Least distance from the label's centre to the arrow, in label units; further when the
  // texts reach further toward the anchor.
  float m_ArrowDistance = 56.0f;

  // Sets up a label just obtained from the manager and snaps it onto its target; the caller
  // then turns following on. Without a move time the template's stays.
  void Init(engine::Camera* camera, engine::Transform* target,
            std::vector<TextSettingsData> textSettingsDataList,
            std::optional<float> moveTime = std::nullopt);
  // Refreshes the texts from their functions and rebuilds their geometry at once.
  void UpdateValue();
  // Onto the projected target (plus the screen offset, or onto the edge pin), depth included,
  // at rest.
  void ForceFollowUp();
  // Shows `caption` on the caption line (empty hides it). Init clears it.
  void SetCaption(std::string_view caption);
  // Screen pixels added to the projected target while following: set by the label layout so
  // that labels stay apart and on screen. Init clears it.
  engine::Vec2 ScreenOffset() const { return m_ScreenOffset; }
  void SetScreenOffset(const engine::Vec2& offset) { m_ScreenOffset = offset; }
  // Whether the label turns into an edge marker while its anchor is off screen (the rival's).
  // Init clears it.
  bool PinsToEdge() const { return m_PinsToEdge; }
  void SetPinsToEdge(bool pins) { m_PinsToEdge = pins; }
  // Set by the label layout: follow `point` on the screen's edge instead of the anchor, the
  // arrow pointing along `direction` (screen pixels). Cleared by ClearEdgePin and Init.
  void SetEdgePin(const engine::Vec2& point, const engine::Vec2& direction);
  void ClearEdgePin();
  bool IsPinnedToEdge() const { return m_EdgePin.has_value(); }
  // How far the shown texts reach from the label's centre along the unit `direction`, in label
  // units.
  float TextReach(const engine::Vec2& direction) const;

  bool IsFollowUpActive() const { return isFollowUpActive_; }
  void SetIsFollowUpActive(bool active) { isFollowUpActive_ = active; }
  engine::Camera* Camera() const { return m_Camera.Get(); }
  engine::Transform* Target() const { return m_TargetObject ? m_Target : nullptr; }
  engine::Vec3 CurrentVelocity() const { return m_CurrentVelocity; }
  // The target's position as drawn this frame (between physics states when it rides on a
  // moving body); the origin without a target.
  engine::Vec3 TargetDrawnPosition() const;

  // One step of a critically damped spring toward `target` with no speed limit; never
  // overshoots (landing past the target snaps onto it and stops).
  static engine::Vec3 SmoothDamp(const engine::Vec3& current, const engine::Vec3& target,
                                 engine::Vec3& velocity, float smoothTime, float deltaTime);

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  void UpdateFollowUp(float deltaTime);
  static void ApplyDefaults(engine::RichTextLabel& text, const TextSettingsData& settings);

  engine::Ref<engine::Camera> m_Camera;
  engine::Transform* m_Target = nullptr;
  // The target's object, so that a destroyed anchor reads as gone instead of dangling.
  engine::Ref<engine::SceneObject> m_TargetObject;
  engine::Vec3 m_CurrentVelocity{0.0f};
  std::vector<TextSettingsData> m_TextSettingsDataList;
  bool isFollowUpActive_ = false;
  engine::Vec2 m_ScreenOffset{0.0f};
  bool m_PinsToEdge = false;
  std::optional<engine::Vec2> m_EdgePin;
  // Where the label aims this step: the projected anchor or the edge pin, plus the offset.
  engine::Vec3 AimPoint(const engine::Camera& camera) const;
  // The moving body the target rides on, if any: the label follows where it is drawn.
  engine::Ref<engine::InterpolatedBody> m_TargetBody;
};
