/*
 * Keeps a group of labels over a world object by projecting its drawn position to the screen and
 * easing toward it. Init binds the camera, target and text settings and places the label at once;
 * afterwards UpdateValue refreshes the texts and styles, while one of the per-frame hooks, picked
 * by the update type, moves the label. The smoothing velocity is carried between steps and is
 * cleared when the label is placed directly.
 */
#include "ui/UIFollowUpLabel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// A critically damped spring step, where k approximates exp(-x) to stay stable on long frames.
// From 0 to 100 at rest, with smoothTime 0.2 and deltaTime 0.02: omega is 10, x is 0.2, k is about
// 0.819, so the output is about 1.7 and the velocity about 164. A deltaTime of 0 changes neither
// position nor velocity.
engine::Vec3 UIFollowUpLabel::SmoothDamp(const engine::Vec3& current, const engine::Vec3& target,
                                         engine::Vec3& velocity, float smoothTime,
                                         float deltaTime) {
  // Keeps the division below finite for a zero or negative time.
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec3 change = current - target;
  const engine::Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  engine::Vec3 output = target + (change + temp) * k;
  // A positive dot product means the step went past the target, so it lands there and stops
  // instead of swinging back.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = engine::Vec3(0.0f);
  }
  return output;
}

void UIFollowUpLabel::ApplyDefaults(engine::RichTextLabel& text, const TextSettingsData& settings) {
  text.SetFontSize(settings.DefaultFontSize());
  text.SetColor(settings.DefaultColor().ToColorF());
  text.SetOutlineWidth(settings.DefaultOutlineWidth());
  text.SetOutlineColor(settings.DefaultOutlineColor().ToColorF());
}

// Rebinds the label completely, so it can be reused for another target. Without a moveTime the
// earlier one stays in force.
void UIFollowUpLabel::Init(engine::Camera* camera, engine::Transform* target,
                           std::vector<TextSettingsData> textSettingsDataList,
                           std::optional<float> moveTime) {
  m_Camera.Reset(camera);
  m_Target = target;
  // The raw target pointer cannot tell when its object is gone; this reference can, and Update
  // relies on it.
  m_TargetObject.Reset(target ? &target->Object() : nullptr);
  m_TargetBody.Reset(target ? target->Object().GetComponentInParent<engine::InterpolatedBody>()
                            : nullptr);
  m_TextSettingsDataList = std::move(textSettingsDataList);
  if (moveTime) m_MoveTime = *moveTime;
  m_ScreenOffset = engine::Vec2(0.0f);
  SetCaption({});

  // Labels and settings pair up by index; extra entries on either side are ignored.
  const size_t n = std::min(m_TextList.size(), m_TextSettingsDataList.size());
  for (size_t i = 0; i < n; ++i) {
    engine::RichTextLabel* text = m_TextList[i].Get();
    if (!text) continue;
    const TextSettingsData& settings = m_TextSettingsDataList[i];
    text->SetText(settings.GetValue() ? settings.GetValue()() : std::string());
    ApplyDefaults(*text, settings);
  }
  ForceFollowUp();
}

// A property without a getter keeps its present value, while a getter that returns nothing selects
// the default. With a default size of 24, a getter returning 30 gives 30 and one returning no
// value gives 24.
void UIFollowUpLabel::UpdateValue() {
  const size_t n = std::min(m_TextList.size(), m_TextSettingsDataList.size());
  for (size_t i = 0; i < n; ++i) {
    engine::RichTextLabel* text = m_TextList[i].Get();
    if (!text) continue;
    const TextSettingsData& s = m_TextSettingsDataList[i];
    text->SetText(s.GetValue() ? s.GetValue()() : std::string());
    if (s.GetFontSize()) text->SetFontSize(s.GetFontSize()().value_or(s.DefaultFontSize()));
    if (s.GetColor()) text->SetColor(s.GetColor()().value_or(s.DefaultColor()).ToColorF());
    if (s.GetOutlineWidth())
      text->SetOutlineWidth(s.GetOutlineWidth()().value_or(s.DefaultOutlineWidth()));
    if (s.GetOutlineColor())
      text->SetOutlineColor(s.GetOutlineColor()().value_or(s.DefaultOutlineColor()).ToColorF());
    // Size and placement must be right in this same frame.
    text->ForceMeshUpdate();
  }
}

engine::Vec3 UIFollowUpLabel::TargetDrawnPosition() const {
  const engine::Transform* target = Target();
  if (!target) return engine::Vec3(0.0f);
  const engine::InterpolatedBody* body = m_TargetBody.Get();
  if (!body) return target->Position();
  // Shifts the target by the gap between the body's drawn and actual positions, so the label
  // matches what is on screen. With the body at 10 but drawn at 9.6, a target at 12 yields 11.6.
  return target->Position() + (body->DrawnPosition() - body->GetTransform().Position());
}

void UIFollowUpLabel::SetCaption(std::string_view caption) {
  engine::RichTextLabel* text = m_CaptionText.Get();
  if (!text) return;
  // Skips setting an unchanged text. An empty caption also deactivates the caption's object.
  if (text->Text() != caption) text->SetText(caption);
  text->Owner().SetActive(!caption.empty());
}

void UIFollowUpLabel::ForceFollowUp() {
  // Otherwise the next smoothed step would carry on with the speed of the old motion.
  m_CurrentVelocity = engine::Vec3(0.0f);
  const engine::Camera* camera = m_Camera.Get();
  const engine::Transform* target = Target();
  if (!camera || !target) return;
  GetTransform().SetPosition(camera->WorldToScreenPoint(TargetDrawnPosition()));
}

void UIFollowUpLabel::UpdateFollowUp(float deltaTime) {
  if (!isFollowUpActive_) return;
  const engine::Camera* camera = m_Camera.Get();
  const engine::Transform* target = Target();
  if (!camera || !target) return;
  const engine::Vec3 p = camera->WorldToScreenPoint(TargetDrawnPosition());
  engine::Transform& self = GetTransform();
  // The offset is added after projection, so it is in screen units and does not shrink with
  // distance.
  self.SetPosition(SmoothDamp(self.Position(),
                              {p.x + m_ScreenOffset.x, p.y + m_ScreenOffset.y, 0.0f},
                              m_CurrentVelocity, m_MoveTime, deltaTime));
}

void UIFollowUpLabel::Update() {
  // A label left over a destroyed anchor would show stale text over nothing: hide it until the
  // manager hands it out again.
  if (m_Target && !m_TargetObject) {
    // Forgetting the target makes this branch run once per target, so a later activation is not
    // undone here.
    m_Target = nullptr;
    Owner().SetActive(false);
    return;
  }
  if (m_UpdateType == UpdateType::Frame) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}

// Each hook checks the update type, so at most one of the three moves the label; a second would
// advance the smoothing twice.
void UIFollowUpLabel::LateUpdate() {
  if (m_UpdateType == UpdateType::LateFrame) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}

void UIFollowUpLabel::FixedUpdate() {
  if (m_UpdateType == UpdateType::PhysicsStep) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}
