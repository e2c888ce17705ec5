/*
 * Eases a label's screen position toward a projected world point and fills its texts from
 * functions the caller supplies. Init stores the camera, target and settings, clears the offset,
 * edge pin and caption, then snaps through ForceFollowUp. After that the callback chosen by
 * m_UpdateType runs UpdateFollowUp, which takes its goal from AimPoint and steps SmoothDamp, with
 * m_CurrentVelocity carrying the motion between steps. UpdateValue refreshes the texts separately
 * and does not move the label.
 */
#include "ui/UIFollowUpLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

engine::Vec3 UIFollowUpLabel::SmoothDamp(const engine::Vec3& current, const engine::Vec3& target,
                                         engine::Vec3& velocity, float smoothTime,
                                         float deltaTime) {
  // The floor keeps a move time of 0 from dividing by zero; the label then lands practically on
  // its target in one ordinary frame.
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it. With smoothTime 0.2 and deltaTime 0.02, omega is 10,
  // x is 0.2 and k about 0.819; a label at rest 100 pixels away gets temp 20 and ends about 98.3
  // away, already moving at about -164 pixels per second.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec3 change = current - target;
  const engine::Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  engine::Vec3 output = target + (change + temp) * k;
  // Positive only when the step landed beyond the target, seen from where it started.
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

void UIFollowUpLabel::Init(engine::Camera* camera, engine::Transform* target,
                           std::vector<TextSettingsData> textSettingsDataList,
                           std::optional<float> moveTime) {
  m_Camera.Reset(camera);
  m_Target = target;
  m_TargetObject.Reset(target ? &target->Object() : nullptr);
  m_TargetBody.Reset(target ? target->Object().GetComponentInParent<engine::InterpolatedBody>()
                            : nullptr);
  m_TextSettingsDataList = std::move(textSettingsDataList);
  if (moveTime) m_MoveTime = *moveTime;
  m_ScreenOffset = engine::Vec2(0.0f);
  m_PinsToEdge = false;
  ClearEdgePin();
  SetCaption({});

  // Texts and settings pair up by index; a surplus on either side is ignored, so extra texts keep
  // what they held.
  const size_t n = std::min(m_TextList.size(), m_TextSettingsDataList.size());
  for (size_t i = 0; i < n; ++i) {
    engine::RichTextLabel* text = m_TextList[i].Get();
    if (!text) continue;
    const TextSettingsData& settings = m_TextSettingsDataList[i];
    text->SetText(settings.GetValue() ? settings.GetValue()() : std::string());
    ApplyDefaults(*text, settings);
  }
  // Comes last because the aim depends on the camera, target, offset and pin set above.
  ForceFollowUp();
}

void UIFollowUpLabel::UpdateValue() {
  const size_t n = std::min(m_TextList.size(), m_TextSettingsDataList.size());
  for (size_t i = 0; i < n; ++i) {
    engine::RichTextLabel* text = m_TextList[i].Get();
    if (!text) continue;
    const TextSettingsData& s = m_TextSettingsDataList[i];
    text->SetText(s.GetValue() ? s.GetValue()() : std::string());
    // A missing function leaves the attribute as it is, whereas one that returns no value puts the
    // default back. The same holds for the three attributes below.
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
  // The target may be a child of the body, so it gets the body's shift between physics and drawn
  // position: a body at x 10 drawn at 9.5 moves the target by -0.5. Only translation is carried
  // over.
  return target->Position() + (body->DrawnPosition() - body->GetTransform().Position());
}

void UIFollowUpLabel::SetCaption(std::string_view caption) {
  engine::RichTextLabel* text = m_CaptionText.Get();
  if (!text) return;
  if (text->Text() != caption) text->SetText(caption);
  text->Owner().SetActive(!caption.empty());
}

namespace {
// Label units between the texts and the arrow.
constexpr float kArrowGap = 6.0f;

// Half the longer side, because the arrow can be turned to any angle.
float ArrowRadius(const engine::RichTextLabel& arrow) {
  const engine::Vec2 size = arrow.Geometry().size;
  return 0.5f * std::max(size.x, size.y);
}
}  // namespace

float UIFollowUpLabel::TextReach(const engine::Vec2& direction) const {
  const engine::Mat4 toLabel = glm::inverse(GetTransform().LocalToWorld());
  // Starting at 0 keeps the reach from going negative when the texts lie wholly on the other side.
  float reach = 0.0f;
  const auto add = [&](const engine::RichTextLabel* text) {
    if (!text || text->Text().empty() || !text->Owner().ActiveInHierarchy()) return;
    const engine::Vec2 half = text->Geometry().size * 0.5f;
    const engine::Mat4 m = toLabel * text->GetTransform().LocalToWorld();
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f}) {
        const engine::Vec2 p(m * engine::Vec4(sx * half.x, sy * half.y, 0.0f, 1.0f));
        reach = std::max(reach, glm::dot(p, direction));
      }
  };
  for (const auto& text : m_TextList) add(text.Get());
  add(m_CaptionText.Get());
  return reach;
}

// The pin is stored before the arrow is looked up, so a label without an arrow still pins. The
// arrow's distance is measured from the texts shown now; longer texts set later need another call.
void UIFollowUpLabel::SetEdgePin(const engine::Vec2& point, const engine::Vec2& direction) {
  m_EdgePin = point;
  engine::RichTextLabel* arrow = m_ArrowText.Get();
  if (!arrow) return;
  arrow->Owner().SetActive(true);
  const float length = glm::length(direction);
  const engine::Vec2 d = length > 0.0f ? direction / length : engine::Vec2(0.0f, -1.0f);
  // Beside the texts on the anchor's side, pointing at it, and never on them: a long word
  // reaches further than the authored distance.
  const float distance = std::max(m_ArrowDistance, TextReach(d) + ArrowRadius(*arrow) + kArrowGap);
  engine::Transform& t = arrow->GetTransform();
  t.SetLocalPosition({d.x * distance, d.y * distance, 0.0f});
  // The arrow points up at 0 degrees and positive angles turn counterclockwise: direction (1, 0)
  // gives -90, which points right.
  t.SetLocalEulerAngles({0.0f, 0.0f, std::atan2(-d.x, d.y) / engine::kDeg2Rad});
}

void UIFollowUpLabel::ClearEdgePin() {
  m_EdgePin.reset();
  if (engine::RichTextLabel* arrow = m_ArrowText.Get()) arrow->Owner().SetActive(false);
}

// A pin replaces only x and y; depth still comes from the projected target, and the offset applies
// either way.
engine::Vec3 UIFollowUpLabel::AimPoint(const engine::Camera& camera) const {
  const engine::Vec3 p = camera.WorldToScreenPoint(TargetDrawnPosition());
  const engine::Vec2 at = m_EdgePin ? *m_EdgePin : engine::Vec2(p.x, p.y);
  return {at.x + m_ScreenOffset.x, at.y + m_ScreenOffset.y, p.z};
}

void UIFollowUpLabel::ForceFollowUp() {
  m_CurrentVelocity = engine::Vec3(0.0f);
  const engine::Camera* camera = m_Camera.Get();
  if (!camera || !Target()) return;
  GetTransform().SetPosition(AimPoint(*camera));
}

void UIFollowUpLabel::UpdateFollowUp(float deltaTime) {
  if (!isFollowUpActive_) return;
  const engine::Camera* camera = m_Camera.Get();
  if (!camera || !Target()) return;
  engine::Vec3 aim = AimPoint(*camera);
  // Following eases depth toward 0, while ForceFollowUp places the label at the projected depth.
  aim.z = 0.0f;
  engine::Transform& self = GetTransform();
  self.SetPosition(SmoothDamp(self.Position(), aim, m_CurrentVelocity, m_MoveTime, deltaTime));
}

void UIFollowUpLabel::Update() {
  // A label left over a destroyed anchor would show stale text over nothing: hide it until the
  // manager hands it out again.
  if (m_Target && !m_TargetObject) {
    // Forgetting the pointer makes this branch run once per lost target, so a later activation is
    // not undone here.
    m_Target = nullptr;
    Owner().SetActive(false);
    return;
  }
  if (m_UpdateType == UpdateType::Frame) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}

void UIFollowUpLabel::LateUpdate() {
  if (m_UpdateType == UpdateType::LateFrame) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}

// Each callback tests a different m_UpdateType, so just one drives the spring; a second would
// advance it twice and shorten the move.
void UIFollowUpLabel::FixedUpdate() {
  if (m_UpdateType == UpdateType::PhysicsStep) UpdateFollowUp(GetWorld().GetTime().DeltaTime());
}
