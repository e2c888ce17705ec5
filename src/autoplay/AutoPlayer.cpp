#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "course/IBridgeObject.h"
#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopPlayer.h"
#include "tops/SpinningTopPlayerParam.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"

namespace autoplay {
namespace {
using engine::Vec2;
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using GameState = GameManager::GameState;

constexpr float kBridgeHalfWidth = 1.2f;   // inside this the top counts as on its bridge lane
constexpr float kApproachDistance = 2.5f;  // lines up this far before the bridge start
constexpr float kArrive = 0.6f;

float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

SpinningTop::SpinningTopBase* RacerOf(const Stage& stage, BridgePasser passer) {
  const auto& tops = stage.SpinningTopDic();
  auto it = tops.find(passer);
  return it == tops.end() ? nullptr : it->second;
}

const StageBridge* OwnBridge(const StageSection& section) {
  for (const StageBridge* bridge : section.BridgeList())
    if (bridge && bridge->BridgeData().BridgePasser() == BridgePasser::Player) return bridge;
  return nullptr;
}

// The level a stock of materials stands for, as the game recomputes it after paying.
int LevelOfStock(int stock) {
  const StepDataTable* table = StepDataTable::Instance();
  const StepDataTable::Data* row = nullptr;
  int remaining = 0;
  if (!table || !table->TryGetDataFromNumOfMaterial(stock, row, remaining) || !row) return 0;
  return row->Level;
}

bool ButtonReady(const engine::Button* button) {
  return button && button->Owner().ActiveInHierarchy() && button->IsInteractable();
}
}  // namespace

AutoPlayer::AutoPlayer(engine::ScriptedInputSource& finger, AutoPlayerSettings settings)
    : m_Finger(finger), m_Settings(settings), m_Rng(settings.seed) {
  m_Settings.skill = std::clamp(m_Settings.skill, 0.0f, 1.0f);
  // Room for a section's worth of targets up front, so a race never grows it.
  m_Scratch.reserve(64);
  m_Commons.reserve(64);
}

bool AutoPlayer::Chance(float p) {
  return std::uniform_real_distribution<float>(0, 1)(m_Rng) < p;
}

float AutoPlayer::Uniform(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(m_Rng);
}

void AutoPlayer::Think(engine::World& world) {
  ++m_Frame;
  if (world.ActiveSceneId() != m_SceneId) {
    // A fresh scene: nothing of the last race carries over, not even a held finger.
    m_SceneId = world.ActiveSceneId();
    LetGo();
    m_TapPending = false;
    m_PlanSection = -1;
    m_NextDecision = 0;
    m_NextStuckCheck = 0;
    m_BoldUntil = 0;
    m_StuckFrames = 0;
    m_LapseUntil = 0;
    m_Game = nullptr;
  }
  // Looked up once per scene: the flow lives as long as its scene.
  if (!m_Game) m_Game = world.FindObjectOfType<GameManager>();
  GameManager* game = m_Game.Get();
  if (!game) return;
  switch (game->CurrentState()) {
    case GameState::TitleWait:
      if (UITitle* title = game->m_UiTitle.Get()) ThinkTitle(*title);
      break;
    case GameState::Game:
    case GameState::GameWait:
      if (Stage* stage = game->m_Stage.Get()) ThinkRace(*stage);
      break;
    case GameState::ResultWait:
      LetGo();
      if (UIResult* result = game->m_UiResult.Get()) ThinkResult(*result);
      break;
    default:
      LetGo();
      m_TapPending = false;
      break;
  }
}

void AutoPlayer::ThinkTitle(UITitle& title) {
  if (title.IsClicked()) return;
  if (!ButtonReady(title.m_Button.Get())) return;
  if (!m_TapPending) {
    // A person takes a moment to read the screen before tapping it.
    m_TapPending = true;
    m_TapNotBefore = m_Frame + 8 + static_cast<int64_t>(Uniform(0, 20));
    return;
  }
  if (m_Frame < m_TapNotBefore) return;
  const auto* rect = title.m_Button->Owner().GetComponent<engine::RectTransform>();
  TapButtonAt(rect ? rect->WorldRect().Center() : Vec2{270, 480});
  m_TapNotBefore = m_Frame + 30;  // tap again only if this one was lost
}

void AutoPlayer::ThinkResult(UIResult& result) {
  if (result.IsClicked()) return;
  engine::Button* button = nullptr;
  for (UIResultScreen* screen : {static_cast<UIResultScreen*>(result.m_UiWin.Get()),
                                 static_cast<UIResultScreen*>(result.m_UiLose.Get())}) {
    if (screen && ButtonReady(screen->m_Button.Get())) button = screen->m_Button.Get();
  }
  if (!button) return;
  if (!m_TapPending) {
    m_TapPending = true;
    m_TapNotBefore = m_Frame + 10 + static_cast<int64_t>(Uniform(0, 25));
    return;
  }
  if (m_Frame < m_TapNotBefore) return;
  const auto* rect = button->Owner().GetComponent<engine::RectTransform>();
  if (!rect) return;
  TapButtonAt(rect->WorldRect().Center());
  m_TapNotBefore = m_Frame + 30;
}

void AutoPlayer::TapButtonAt(Vec2 screen) {
  // Press and release queue as two frames: down over the button, then up over it.
  m_Finger.PressAt(screen);
  m_Finger.Release();
  ++m_Taps;
}

void AutoPlayer::ThinkRace(Stage& stage) {
  SpinningTop::SpinningTopPlayer* top = stage.Player();
  if (!top || !m_Settings.steer) return;
  if (m_Frame < m_LapseUntil) {
    LetGo();
    return;
  }
  if (m_Frame < m_NextDecision) return;  // still acting on the last decision

  const float skill = m_Settings.skill;
  // Reaction time: a sharp player looks again every couple of frames, a slow one far less often.
  m_NextDecision = m_Frame + 1 + static_cast<int64_t>((1 - skill) * Uniform(4, 14));
  // Looking away now and then.
  if (Chance((1 - skill) * 0.02f)) {
    m_LapseUntil = m_Frame + static_cast<int64_t>(Uniform(12, 45));
    LetGo();
    return;
  }

  const Vec3 pos = top->GetTransform().Position();
  std::optional<Vec3> target = ChooseTarget(stage, *top);
  if (!target) {
    LetGo();
    return;
  }
  Vec3 dir{target->x - pos.x, 0, target->z - pos.z};
  const float dist = std::hypot(dir.x, dir.z);
  if (dist < 0.05f) {
    LetGo();
    return;
  }
  dir /= dist;

  // Standing still far from where it wants to be (a rival parked in the way, say): stop giving
  // way for a while and push through, fight or not.
  if (m_Frame >= m_NextStuckCheck) {
    m_NextStuckCheck = m_Frame + 60;
    const bool stuck = FlatDistance(pos, m_LastPos) < 0.5f && dist > 1.0f;
    m_StuckFrames = stuck ? m_StuckFrames + 1 : 0;
    m_LastPos = pos;
    if (m_StuckFrames >= 2) {
      m_BoldUntil = m_Frame + 150;
      m_StuckFrames = 0;
    }
  }
  const bool bold = m_Frame < m_BoldUntil;

  // Keep clear of the rival (not on the narrow bridges, where there is no room): a fight throws
  // both tops up and away, and a lost one costs every level. A stronger rival is given a wider
  // berth; a sharp player notices it sooner.
  if (!bold && (m_Plan == Plan::Gather || m_Plan == Plan::ToBridge)) {
    if (const SpinningTop::SpinningTopBase* com = RacerOf(stage, BridgePasser::Com1)) {
      const Vec3 cp = com->GetTransform().Position();
      const float d = FlatDistance(pos, cp);
      const float radius =
          (com->CurrentStep() >= top->CurrentStep() ? 2.0f + 2.5f * skill : 1.5f + 1.5f * skill);
      if (d < radius && d > 0.01f) {
        const Vec3 away{(pos.x - cp.x) / d, 0, (pos.z - cp.z) / d};
        dir += away * (1.6f * (radius - d) / radius);
        const float len = std::hypot(dir.x, dir.z);
        if (len > 0.01f) dir /= len;
      }
    }
  }

  // Aim is never perfect.
  const float noise = Uniform(-1, 1) * (1 - skill) * 0.35f;
  const float c = std::cos(noise), s = std::sin(noise);
  dir = Vec3{dir.x * c - dir.z * s, 0, dir.x * s + dir.z * c};

  const float full = Uniform(0.8f, 1.0f) * (0.7f + 0.3f * skill);
  // Ease off near a target so the top does not sail past it.
  const float strength = std::clamp(dist / 2.0f, 0.35f, 1.0f) * full;
  const float rangeMax = top->m_PlayerParam && top->m_PlayerParam->InputRangeMax() > 0
                             ? top->m_PlayerParam->InputRangeMax()
                             : 150.0f;
  Steer(dir, strength, rangeMax);
}

int AutoPlayer::SectionIndexAt(const Stage& stage, float z) const {
  const auto& sections = stage.StageSectionList();
  for (size_t i = 0; i < sections.size(); ++i)
    if (sections[i] && z < sections[i]->Length()) return static_cast<int>(i);
  return -1;
}

bool AutoPlayer::ReadyToCross(const StageSection& section,
                              const SpinningTop::SpinningTopPlayer& top) const {
  const std::optional<int> lead =
      section.GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Player);
  if (!lead) return true;
  if (top.CurrentStep() <= *lead) return false;
  // Every obstacle still standing must fall in one run: each is paid for, and the level is
  // recomputed from what is left, so plan the whole row (plus the margin chosen for the section).
  const StageBridge* bridge = OwnBridge(section);
  if (!bridge) return true;
  int stock = top.TotalMaterialNum() - m_ExtraMaterials;
  int level = top.CurrentStep();
  bool first = true;
  for (const IBridgeObject* object : bridge->ObjectList()) {
    if (!object || object->IsDestroyed()) continue;
    const int d = object->DestructibleStep();
    if (!first) level = LevelOfStock(stock);
    if (level <= d) return false;
    stock -= SpinningTop::SpinningTopGrowth::CumulativeStock(d);
    first = false;
  }
  return true;
}

std::optional<Vec3> AutoPlayer::NearestMaterial(engine::World& world, StageSection& section,
                                                const Vec3& from) const {
  const float startZ = section.GetTransform().Position().z;
  const std::optional<Vec3> bridge = section.GetBridgeStartPoint(BridgePasser::Player);
  const float endZ = bridge ? bridge->z - 0.5f : section.Length();
  m_Scratch.clear();
  if (section.m_StageMaterialGenerator) {
    const auto& lists = section.m_StageMaterialGenerator->StageMaterialListDic();
    if (auto it = lists.find(BridgePasser::Player); it != lists.end()) {
      for (const StageMaterial* m : it->second)
        if (m && m->Owner().ActiveInHierarchy()) m_Scratch.push_back(m->GetTransform().Position());
    }
  }
  // In creation order, so that equally near ones are chosen as they always were.
  const auto& registered = world.Registered<StageCommonMaterial>();
  m_Commons.assign(registered.begin(), registered.end());
  std::sort(m_Commons.begin(), m_Commons.end(),
            [](const StageCommonMaterial* a, const StageCommonMaterial* b) {
              return a->InstanceId() < b->InstanceId();
            });
  for (const StageCommonMaterial* m : m_Commons) {
    const Vec3 p = m->GetTransform().Position();
    if (p.z >= startZ && p.z <= endZ) m_Scratch.push_back(p);
  }
  std::optional<Vec3> best;
  float bestCost = 0;
  for (const Vec3& p : m_Scratch) {
    // Nearest first, with a pull toward the bridge so the gathering drifts forward.
    float cost = FlatDistance(from, p);
    if (bridge) cost += 0.25f * FlatDistance(p, *bridge);
    if (!best || cost < bestCost) {
      best = p;
      bestCost = cost;
    }
  }
  return best;
}

std::optional<Vec3> AutoPlayer::ChooseTarget(Stage& stage, SpinningTop::SpinningTopPlayer& top) {
  const Vec3 pos = top.GetTransform().Position();
  const int index = SectionIndexAt(stage, pos.z);
  if (index < 0) {
    m_Plan = Plan::Goal;
    const StageSectionGoal* goal = stage.StageSectionGoal();
    if (goal && goal->Point()) {
      const Vec3 p = goal->Point()->Position();
      return Vec3{p.x, pos.y, std::max(p.z, pos.z + 3)};
    }
    return Vec3{pos.x, pos.y, pos.z + 10};
  }
  StageSection& section = *stage.StageSectionList()[static_cast<size_t>(index)];
  if (index != m_PlanSection) {
    m_PlanSection = index;
    // Some races the player is impatient, others cautious.
    m_ExtraMaterials = Chance(0.5f * (1 - m_Settings.skill))
                           ? -1000  // plans only for the first obstacle
                           : static_cast<int>(Uniform(0, 2.99f) * (1 - m_Settings.skill));
  }
  const std::optional<Vec3> start = section.GetBridgeStartPoint(BridgePasser::Player);
  if (!start) {
    m_Plan = Plan::Cross;
    return Vec3{pos.x, pos.y, section.Length() + 2};
  }
  const float endZ = start->z + section.GetBridgeLength(BridgePasser::Player);
  const Vec3 beyond{start->x, pos.y, endZ + 3};
  const bool onBridge =
      pos.z > start->z - 0.5f && std::abs(pos.x - start->x) < kBridgeHalfWidth + 0.8f;
  if (onBridge) {
    const std::optional<int> lead =
        section.GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Player);
    if (lead && top.CurrentStep() <= *lead) {
      // Blocked by something it cannot break: back off the bridge and gather again.
      m_Plan = Plan::Gather;
      return Vec3{start->x, pos.y, start->z - kApproachDistance - 1};
    }
    m_Plan = Plan::Cross;
    return beyond;
  }
  const std::optional<Vec3> material = NearestMaterial(stage.GetWorld(), section, pos);
  // With nothing left to gather, anything that beats the first obstacle is worth a try: what it
  // pays comes back onto this section.
  const bool beatsLead =
      top.CurrentStep() >
      section.GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Player).value_or(0);
  if (ReadyToCross(section, top) || (!material && beatsLead)) {
    m_Plan = Plan::ToBridge;
    const Vec3 approach{start->x, pos.y, start->z - kApproachDistance};
    const bool lined =
        std::abs(pos.x - start->x) < kArrive && pos.z > start->z - kApproachDistance - kArrive;
    return lined ? beyond : approach;
  }
  if (material) {
    m_Plan = Plan::Gather;
    return Vec3{material->x, pos.y, material->z};
  }
  // Nothing left to take and not strong enough: wait by the bridge for materials to come back.
  m_Plan = Plan::Hold;
  const Vec3 wait{start->x, pos.y, start->z - kApproachDistance - 1};
  return FlatDistance(pos, wait) < kArrive ? std::nullopt : std::optional<Vec3>(wait);
}

void AutoPlayer::Steer(Vec3 direction, float strength, float rangeMax) {
  Vec2 anchor = m_Settings.dragAnchor.value_or(Vec2{0, 0});
  if (!m_Settings.dragAnchor) {
    const engine::InputService* input = engine::InputService::Find();
    const Vec2 size = input ? input->ScreenSize() : Vec2{540, 960};
    anchor = size * 0.5f;
  }
  // Screen x drives world x and screen y drives world z.
  const Vec2 at = anchor + Vec2{direction.x, direction.z} * (strength * rangeMax);
  if (!m_Steering) {
    m_Finger.PressAt(anchor);
    m_Steering = true;
  }
  m_Finger.MoveTo(at);
}

void AutoPlayer::LetGo() {
  if (!m_Steering) return;
  m_Finger.Release();
  m_Steering = false;
}

}  // namespace autoplay
