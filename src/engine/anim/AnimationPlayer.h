#pragma once
// Plays clips on its object and children: named states in layers, each a clip with a speed;
// plays or cross-fades between them over a fixed time, blending the two by weight. A mixing graph
// bound to it (AnimationGraph) plays instead of the states while the graph runs.
//
// Each frame, after every Update, it writes the blended pose and then advances the times, so a
// state asked for in Update shows from its first key in the same frame. Values are written only
// when they change: code that moves an animated object between changes is not fought.
// Layers above 0 replace what they animate by their weight.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class AnimationGraph;

struct AnimStateInfo {
  int nameHash = 0;  // 0: no state
  float normalizedTime =
      0;  // seconds played / length; past 1 once played through (2 after two loops)
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view name) const {
    return nameHash != 0 && nameHash == AnimNameHash(name);
  }
};

class AnimationPlayer : public Behaviour {
 public:
  // The first state of a layer is its default: it plays from the start and after a reset.
  // Layers are made as needed. A second state of the same name on a layer is refused (logged).
  bool AddState(std::string name, AnimationClipPtr clip, float speed = 1, int layer = 0);
  bool HasState(int nameHash, int layer = -1) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);

  // Starts the state at once at `normalizedTime`. Layer -1: the first layer that has the state.
  void Play(std::string_view name, int layer = -1, float normalizedTime = 0);
  void Play(int nameHash, int layer = -1, float normalizedTime = 0);
  // Blends from what plays to the state over `seconds`; the state starts `offsetSeconds` in.
  // Asked during a blend, the heavier side of it goes on as the one faded from.
  void CrossFade(std::string_view name, float seconds, int layer = -1, float offsetSeconds = 0);
  void CrossFade(int nameHash, float seconds, int layer = -1, float offsetSeconds = 0);

  // During a cross-fade the current state is the one faded from, the next the one faded to.
  AnimStateInfo CurrentStateInfo(int layer = 0) const;
  AnimStateInfo NextStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // Multiplies every state's speed and the cross-fades' clocks.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Without it (the default), disabling the object sends every layer back to its default state.
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
  // Clips carry no root movement; the flag is kept for callers that set it.
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

  // Advances by `deltaTime` seconds after writing the pose; LateUpdate calls it with the frame's
  // scaled time.
  void Tick(float deltaTime);

  // Called by AnimationGraph when an output is bound or released.
  void AttachGraph(AnimationGraph* graph);
  void DetachGraph(const AnimationGraph* graph) {
    if (graph_ == graph) graph_ = nullptr;
  }
  const AnimationGraph* Graph() const { return graph_; }

  // One clip's contribution to a pose: a clip seen before (by BindingOf), its time, its weight.
  struct Source {
    int binding = -1;
    float time = 0;
    float weight = 0;
  };
  // Index of the clip's bindings, resolving its paths on first use (a missing child is logged
  // once). -1 for a null clip.
  int BindingOf(const AnimationClip* clip);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct State {
    std::string name;
    int hash = 0;
    AnimationClipPtr clip;
    float speed = 1;
    int binding = -1;
  };
  struct Playing {
    int state = -1;
    float time = 0;
  };
  struct Layer {
    std::vector<State> states;
    Playing current;
    Playing next;
    bool fading = false;
    float fadeSeconds = 0;
    float fadeElapsed = 0;
    float weight = 1;
  };
  // One animated object and what of it is animated; channel indices by AnimChannel, -1 if none.
  struct Target {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Ref<SpriteRenderer> sprite;
    Ref<Renderer> renderer;
    int channel[static_cast<int>(AnimChannel::Count)];
    // Rotation is kept as angles: reading them back from a rotation is lossy.
    Vec3 euler{0};
    float
        last[static_cast<int>(AnimChannel::Count)];  // what was last written, to write changes only
    bool written = false;
  };
  struct Channel {
    int target = 0;
    float rest = 0;  // value when the object was bound: what a state that does not animate it shows
    float value = 0;
    float layerSum = 0;
    float layerWeight = 0;
  };
  struct ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<int> channelOf;  // by curve; -1 where the path is missing
  };

  int FindLayer(int nameHash, int layer) const;
  // The layer holding the state, or null with a warning naming it.
  Layer* LayerWithState(int nameHash, int layer);
  int FindState(const Layer& l, int nameHash) const;
  AnimStateInfo Info(const Layer& l, const Playing& p) const;
  int TargetFor(SceneObject& object);
  int ChannelFor(int target, AnimChannel channel);
  float ReadChannel(const Target& t, AnimChannel channel) const;
  void Accumulate(const Source& s);
  void BlendLayer(const Source* sources, int count, float layerWeight, bool base);
  void ApplyPose();
  void Advance(float deltaTime);
  void ResetStates();

  std::vector<Layer> layers_;
  std::vector<Target> targets_;
  std::vector<Channel> channels_;
  std::vector<ClipBinding> bindings_;
  std::vector<Source> sources_;
  AnimationGraph* graph_ = nullptr;
  float speed_ = 1;
  bool keepStateOnDisable_ = false;
  bool applyRootMotion_ = false;
  bool statesBound_ = false;
};

}  // namespace engine
