#pragma once
// What the screens tell about the race itself: the stage number (title, race and result
// screens), the progress bar with both racers' places on the way to the goal, and the race time
// on the result screens. Reads the flow and the stage; changes neither.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/RectTransform.h"
#include "motion/ImageNo.h"

class UIRaceHud : public engine::Behaviour {
 public:
  // Authored.
  std::vector<engine::Ref<ImageNo>> m_StageNoList;
  std::vector<engine::Ref<engine::RichTextLabel>> m_TimeTextList;
  // The markers are placed along the bar by their horizontal anchor (0 start, 1 goal).
  engine::Ref<engine::RectTransform> m_PlayerMarker;
  engine::Ref<engine::RectTransform> m_RivalMarker;

  // 0 at the start line, 1 at the goal, clamped; 0 for a course without length.
  static float Progress(float startZ, float goalZ, float z);
  // "TIME 41.2 s"; whole minutes once there are any: "TIME 1:05.3".
  static std::string FormatTime(float seconds);

  // The stage this race is on (the flow moves on to the next one while the result shows).
  int StageNo() const { return m_StageNo; }
  // Seconds of racing so far; stops at the goal.
  float RaceTime() const { return m_RaceTime; }
  float PlayerProgress() const { return m_PlayerProgress; }
  float RivalProgress() const { return m_RivalProgress; }

  void Update() override;

 private:
  void ShowStage(int stage);
  void UpdateProgress();
  static void PlaceMarker(engine::RectTransform* marker, float progress);

  int m_StageNo = 0;
  float m_RaceTime = 0;
  float m_StartZ = 0;
  bool m_HasStart = false;
  bool m_TimeShown = false;
  float m_PlayerProgress = 0;
  float m_RivalProgress = 0;
};
