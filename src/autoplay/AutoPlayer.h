#pragma once
// A bot that plays the game through the same touch path as a person: a virtual finger on the
// scripted input source taps the title and result buttons and drags to steer the player's top.
// It gathers its own materials, crosses its bridges once it is strong enough, dodges a rival it
// cannot beat and rams one it can. It plays to win, but like a person: it reacts late, steers
// with a little noise, does not always drag to full speed and sometimes looks away, so the
// computer wins some races.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {
class ScriptedInputSource;
class World;
}  // namespace engine
class GameManager;
class Stage;
class StageCommonMaterial;
class StageSection;
class UIResult;
class UITitle;
namespace SpinningTop {
class SpinningTopPlayer;
}

namespace autoplay {

struct AutoPlayerSettings {
  // 1: reacts every frame, full drag, no lapses; 0: slow, noisy and distracted.
  float skill = 0.65f;
  uint64_t seed = 1;
  // False: taps the buttons but never steers, so the top stays where it starts.
  bool steer = true;
  // Screen point the steering drag starts from; unset: the middle of the screen.
  std::optional<engine::Vec2> dragAnchor;
};

class AutoPlayer {
 public:
  AutoPlayer(engine::ScriptedInputSource& finger, AutoPlayerSettings settings = {});

  // Looks at the running scene and puts the finger where the next frame should see it. Call
  // once before every frame.
  void Think(engine::World& world);

  // Taps handed to the buttons so far (title and result screens).
  int Taps() const { return m_Taps; }

 private:
  enum class Plan { Gather, ToBridge, Cross, Goal, Hold };

  void ThinkTitle(UITitle& title);
  void ThinkResult(UIResult& result);
  void ThinkRace(Stage& stage);
  // Where to go now, or none to keep still.
  std::optional<engine::Vec3> ChooseTarget(Stage& stage, SpinningTop::SpinningTopPlayer& top);
  std::optional<engine::Vec3> NearestMaterial(engine::World& world, StageSection& section,
                                              const engine::Vec3& from) const;
  bool ReadyToCross(const StageSection& section, const SpinningTop::SpinningTopPlayer& top) const;
  int SectionIndexAt(const Stage& stage, float z) const;

  void TapButtonAt(engine::Vec2 screen);
  // Drags from the anchor toward the world direction (x, z), `strength` of a full drag.
  void Steer(engine::Vec3 direction, float strength, float rangeMax);
  void LetGo();
  bool Chance(float p);
  float Uniform(float min, float max);

  engine::ScriptedInputSource& m_Finger;
  AutoPlayerSettings m_Settings;
  std::mt19937_64 m_Rng;

  int64_t m_Frame = 0;
  int64_t m_SceneId = -1;
  engine::Ref<GameManager> m_Game;
  int m_Taps = 0;
  int64_t m_TapNotBefore = 0;  // a human pause before each tap
  bool m_TapPending = false;

  // Steering.
  bool m_Steering = false;
  int64_t m_NextDecision = 0;
  int64_t m_LapseUntil = 0;
  int m_ExtraMaterials = 0;  // gathered beyond the bare need, chosen per section
  int m_PlanSection = -1;
  Plan m_Plan = Plan::Gather;
  engine::Vec3 m_LastPos{0};
  int m_StuckFrames = 0;  // checks in a row that found it standing still
  int64_t m_NextStuckCheck = 0;
  int64_t m_BoldUntil = 0;
  // Reused by every look for materials.
  mutable std::vector<engine::Vec3> m_Scratch;
  mutable std::vector<StageCommonMaterial*> m_Commons;
};

}  // namespace autoplay
