/*
 * Keeps a playback tree as a flat vector of nodes that refer to each other by index. Nodes are
 * added and joined first, then SetOutput picks the root and registers the graph with a player.
 * While the graph plays, that player drives it from its tick: CollectSources walks down from the
 * root and flattens the tree into weighted clips, then Advance walks the same tree to move the
 * clocks. Destroy is final: afterwards nodes can no longer be added, bound or played.
 */
#include "engine/anim/AnimationGraph.h"

#include <cmath>

namespace engine {

namespace {
// Deeper than any graph a component builds; stops a loop of connections from recursing forever.
constexpr int kMaxDepth = 16;
}  // namespace

// A null clip is accepted and yields a valid id, but the node then counts as a mixer without
// inputs and contributes nothing.
int AnimationGraph::AddClipNode(AnimationClipPtr clip) {
  if (destroyed_) return -1;
  Node n;
  n.clip = std::move(clip);
  nodes_.push_back(std::move(n));
  return NodeCount() - 1;
}

int AnimationGraph::AddMixerNode(int inputCount, bool normalizeWeights) {
  if (destroyed_ || inputCount < 0) return -1;
  Node n;
  n.inputs.assign(static_cast<size_t>(inputCount), -1);
  n.weights.assign(static_cast<size_t>(inputCount), 0.0f);
  n.normalize = normalizeWeights;
  nodes_.push_back(std::move(n));
  return NodeCount() - 1;
}

// A node may feed one input at most, so a tree walk does not advance its clock twice in a frame.
// Two mixers feeding each other still pass these checks, which is why both walks carry a depth.
bool AnimationGraph::Connect(int source, int mixer, int input) {
  if (!ValidNode(source) || !ValidNode(mixer) || source == mixer) return false;
  Node& m = nodes_[static_cast<size_t>(mixer)];
  if (m.clip || input < 0 || input >= static_cast<int>(m.inputs.size())) return false;
  if (m.inputs[static_cast<size_t>(input)] >= 0 || nodes_[static_cast<size_t>(source)].connected)
    return false;
  m.inputs[static_cast<size_t>(input)] = source;
  nodes_[static_cast<size_t>(source)].connected = true;
  return true;
}

void AnimationGraph::SetOutput(std::string name, AnimationPlayer* player, int source) {
  if (destroyed_) return;
  // Detach before attaching: when the same player is bound again, the reverse order would clear
  // the pointer just set.
  if (AnimationPlayer* old = player_.Get()) old->DetachGraph(this);
  outputName_ = std::move(name);
  player_.Reset(player);
  outputSource_ = source;
  // Bound now, not at the first play: a clip first played mid-race allocates nothing then.
  for (Node& n : nodes_) n.binding = player && n.clip ? player->BindingOf(n.clip.get()) : -1;
  if (player) player->AttachGraph(this);
}

void AnimationGraph::Play() {
  if (!destroyed_) playing_ = true;
}

void AnimationGraph::Destroy() {
  if (destroyed_) return;
  // The player holds a plain pointer to this graph, so it must let go before the graph dies.
  if (AnimationPlayer* p = player_.Get()) p->DetachGraph(this);
  player_.Reset();
  nodes_.clear();
  outputSource_ = -1;
  playing_ = false;
  destroyed_ = true;
}

int AnimationGraph::InputCount(int mixer) const {
  return ValidNode(mixer) ? static_cast<int>(nodes_[static_cast<size_t>(mixer)].inputs.size()) : 0;
}

int AnimationGraph::Input(int mixer, int input) const {
  if (input < 0 || input >= InputCount(mixer)) return -1;
  return nodes_[static_cast<size_t>(mixer)].inputs[static_cast<size_t>(input)];
}

float AnimationGraph::InputWeight(int mixer, int input) const {
  if (input < 0 || input >= InputCount(mixer)) return 0;
  return nodes_[static_cast<size_t>(mixer)].weights[static_cast<size_t>(input)];
}

void AnimationGraph::SetInputWeight(int mixer, int input, float weight) {
  if (input < 0 || input >= InputCount(mixer)) return;
  // Negative, infinite and NaN weights become 0, which keeps NaN out of the sum in Collect.
  nodes_[static_cast<size_t>(mixer)].weights[static_cast<size_t>(input)] =
      std::isfinite(weight) && weight > 0 ? weight : 0.0f;
}

float AnimationGraph::Time(int node) const {
  return ValidNode(node) ? nodes_[static_cast<size_t>(node)].time : 0.0f;
}

void AnimationGraph::SetTime(int node, float seconds) {
  if (ValidNode(node))
    nodes_[static_cast<size_t>(node)].time = std::isfinite(seconds) ? seconds : 0;
}

float AnimationGraph::Speed(int node) const {
  return ValidNode(node) ? nodes_[static_cast<size_t>(node)].speed : 0.0f;
}

void AnimationGraph::SetSpeed(int node, float speed) {
  if (ValidNode(node)) nodes_[static_cast<size_t>(node)].speed = std::isfinite(speed) ? speed : 0;
}

const AnimationClip* AnimationGraph::Clip(int node) const {
  return ValidNode(node) ? nodes_[static_cast<size_t>(node)].clip.get() : nullptr;
}

void AnimationGraph::CollectSources(AnimationPlayer& player,
                                    std::vector<AnimationPlayer::Source>& out) {
  if (ValidNode(outputSource_)) Collect(player, outputSource_, 1, out, 0);
}

// Multiplies weights on the way down and emits one source per clip reached. A normalising mixer
// with weights 1 and 3 passes on 0.25 and 0.75 of its own weight.
void AnimationGraph::Collect(AnimationPlayer& player, int node, float weight,
                             std::vector<AnimationPlayer::Source>& out, int depth) {
  if (depth > kMaxDepth || weight <= 0) return;
  Node& n = nodes_[static_cast<size_t>(node)];
  if (n.clip) {
    // Catches clips added after SetOutput, which are not bound yet.
    if (n.binding < 0) n.binding = player.BindingOf(n.clip.get());
    out.push_back(AnimationPlayer::Source{n.binding, n.time, weight});
    return;
  }
  float sum = 0;
  for (float w : n.weights) sum += w;
  // Also keeps the division below from dividing by zero.
  if (sum <= 0) return;
  const float scale = n.normalize ? 1.0f / sum : 1.0f;
  for (size_t i = 0; i < n.inputs.size(); ++i)
    if (n.inputs[i] >= 0)
      Collect(player, n.inputs[i], weight * n.weights[i] * scale, out, depth + 1);
}

void AnimationGraph::Advance(float deltaTime) {
  if (playing_ && ValidNode(outputSource_)) AdvanceNode(outputSource_, deltaTime, 0);
}

// Ignores weights, so a clip faded to 0 keeps in step with the others. Speeds multiply downwards:
// in a 0.1 s frame a mixer at speed 2 moves 0.2 s, and its clip at speed 0.5 moves 0.1 s.
void AnimationGraph::AdvanceNode(int node, float deltaTime, int depth) {
  if (depth > kMaxDepth) return;
  Node& n = nodes_[static_cast<size_t>(node)];
  const float dt = deltaTime * n.speed;
  n.time += dt;
  for (int input : n.inputs)
    if (input >= 0) AdvanceNode(input, dt, depth + 1);
}

}  // namespace engine
