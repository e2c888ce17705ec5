/*
 * Builds a graph in which each clip of the list feeds one input of a single mixer, so a clip's
 * index and its mixer input are the same number. Play selects a clip by giving its input weight 1
 * and the others 0; SetSpeed and IsFinished then work on that same input. The mixer is made in
 * Start, so the other calls belong after it.
 */
#include "motion/SimpleAnim.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

void SimpleAnim::Start() {
  const int count = static_cast<int>(_clipList.size());
  _mixer = _graph.AddMixerNode(count, true);
  for (int i = 0; i < count; ++i) _graph.Connect(_graph.AddClipNode(_clipList[i]), _mixer, i);
  auto* player = GetComponent<engine::AnimationPlayer>();
  if (!player)
    engine::log::Warning("SimpleAnim on {0}: no animation player on the object; nothing shows",
                         Owner().Name());
  _graph.SetOutput("output", player, _mixer);
  // A default index past the end falls back to the first clip: with 3 clips, 5 plays clip 0.
  if (_playOnAwake)
    Play(_defaultClipIndex < _clipList.size() ? static_cast<int>(_defaultClipIndex) : 0);
}

void SimpleAnim::OnDestroy() {
  _graph.Destroy();
}

void SimpleAnim::Play(int index) {
  if (!_graph.IsPlaying()) _graph.Play();
  if (index >= 0 && index < static_cast<int>(_clipList.size())) {
    _clipIndex = index;
    _clip = _clipList[static_cast<size_t>(index)];
  }
  const int inputs = _graph.InputCount(_mixer);
  for (int i = 0; i < inputs; ++i) {
    const int node = _graph.Input(_mixer, i);
    const bool selected = i == _clipIndex;
    if (selected) _graph.SetTime(node, 0);
    // Puts every input back to speed 1, so a speed given to SetSpeed lasts only until the next
    // Play.
    _graph.SetSpeed(node, 1);
    _graph.SetInputWeight(_mixer, i, selected ? 1.0f : 0.0f);
  }
}

void SimpleAnim::SetSpeed(float speed) {
  if (_clipIndex < _graph.InputCount(_mixer))
    _graph.SetSpeed(_graph.Input(_mixer, _clipIndex), speed);
}

void SimpleAnim::SetAnimationRandSpeed() {
  SetSpeed(engine::Random::Range(ANIM_SPEED_RAND_RANGE_MIN, ANIM_SPEED_RAND_RANGE_MAX));
}

void SimpleAnim::Stop() {
  if (_graph.IsPlaying()) _graph.Stop();
}

bool SimpleAnim::IsFinished() const {
  if (!_clip || _clip->loop || _clipIndex >= _graph.InputCount(_mixer)) return false;
  return _graph.Time(_graph.Input(_mixer, _clipIndex)) >= _clip->length;
}
