#pragma once
// Plays one clip out of an authored list on its object's animation player, through a small
// mixing graph, with speed control. With _playOnAwake it starts its default clip by itself.
// The game plays it too: a screen's pop-in as it shows (UICanvasBase::m_ShowAnims), a top's
// level-up squash, and the result title's pop, which the title waits for before it ends.
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/core/Component.h"

class SimpleAnim : public engine::Behaviour {
 public:
  static constexpr float ANIM_SPEED_RAND_RANGE_MIN = 0.95f;
  static constexpr float ANIM_SPEED_RAND_RANGE_MAX = 1.05f;

  // Authored.
  unsigned int _defaultClipIndex = 0;
  bool _playOnAwake = false;
  std::vector<engine::AnimationClipPtr> _clipList;

  // Restarts clip `index` from its beginning; an index outside the list replays the last one.
  void Play(int index);
  // Speed of the current clip's input.
  void SetSpeed(float speed);
  void SetAnimationRandSpeed();
  void Stop();

  const engine::AnimationClip* CurrentClip() const { return _clip.get(); }
  int ClipIndex() const { return _clipIndex; }
  const engine::AnimationGraph& Graph() const { return _graph; }
  int Mixer() const { return _mixer; }
  // The selected clip has played to its end (never for a looping one).
  bool IsFinished() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AnimationClipPtr _clip;
  int _clipIndex = 0;
  engine::AnimationGraph _graph;  // made with the component, destroyed with it
  int _mixer = -1;
};
