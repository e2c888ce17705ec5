#pragma once
// A small playback graph: clip nodes feeding mixer nodes, with one animation output bound to an
// AnimationPlayer that plays the graph instead of its states while the graph runs. A node's time
// advances by the frame time times its speed and its parents' speeds.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationGraph {
 public:
  AnimationGraph() = default;
  ~AnimationGraph() { Destroy(); }
  AnimationGraph(const AnimationGraph&) = delete;
  AnimationGraph& operator=(const AnimationGraph&) = delete;

  // Node ids count from 0; -1 marks a failure.
  int AddClipNode(AnimationClipPtr clip);
  // With normalised weights the inputs' weights are divided by their sum.
  int AddMixerNode(int inputCount, bool normalizeWeights = true);
  // Feeds `source` into input `input` of a mixer; false for bad ids or an input in use.
  bool Connect(int source, int mixer, int input);
  // The output named `name` plays `source` on `player`.
  void SetOutput(std::string name, AnimationPlayer* player, int source);
  const std::string& OutputName() const { return outputName_; }

  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // Releases the output and every node.
  void Destroy();
  bool IsValid() const { return !destroyed_; }

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  int InputCount(int mixer) const;
  int Input(int mixer, int input) const;
  float InputWeight(int mixer, int input) const;
  void SetInputWeight(int mixer, int input, float weight);
  float Time(int node) const;
  void SetTime(int node, float seconds);
  float Speed(int node) const;
  void SetSpeed(int node, float speed);
  const AnimationClip* Clip(int node) const;

  // For the bound player: what the output shows now, then advance.
  void CollectSources(AnimationPlayer& player, std::vector<AnimationPlayer::Source>& out);
  void Advance(float deltaTime);

 private:
  struct Node {
    AnimationClipPtr clip;  // null for a mixer
    std::vector<int> inputs;
    std::vector<float> weights;
    bool normalize = true;
    bool connected = false;
    float time = 0;
    float speed = 1;
    int binding = -1;
  };
  bool ValidNode(int node) const { return node >= 0 && node < static_cast<int>(nodes_.size()); }
  void Collect(AnimationPlayer& player, int node, float weight,
               std::vector<AnimationPlayer::Source>& out, int depth);
  void AdvanceNode(int node, float deltaTime, int depth);

  std::vector<Node> nodes_;
  std::string outputName_;
  Ref<AnimationPlayer> player_;
  int outputSource_ = -1;
  bool playing_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
