/*
 * Turns named states, or a running graph, into a pose written once per tick. Clips are bound
 * first: each curve's path is resolved to a target object and a channel, and clips that animate
 * the same property of the same object share that channel. A tick sets every channel to its rest
 * value, blends weighted clip samples into it layer by layer, writes the changed groups to the
 * objects, and only then advances the clocks. States, targets, channels and bindings refer to each
 * other by index, because their vectors grow; entries are appended and not removed, so an index
 * stays good.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationGraph.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Relies on the colour channels being the last ones in the enum, after position, rotation and
// scale.
bool IsColor(AnimChannel c) {
  return c >= AnimChannel::ColorR;
}

// Walks "A/B" down from `root`; null when a step is missing.
SceneObject* FindPath(SceneObject& root, std::string_view path) {
  Transform* t = &root.GetTransform();
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    // Empty steps are skipped, so "A//B" and "A/B/" lead to the same places as "A/B" and "A", and
    // an empty path gives the root itself.
    if (!step.empty()) {
      Transform* found = nullptr;
      for (Transform* child : t->Children()) {
        // Among siblings of the same name the first one wins.
        if (child->Object().Name() == step) {
          found = child;
          break;
        }
      }
      if (!found) return nullptr;
      t = found;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return &t->Object();
}
}  // namespace

// --- states ------------------------------------------------------------------------------------

bool AnimationPlayer::AddState(std::string name, AnimationClipPtr clip, float speed, int layer) {
  // A negative layer means layer 0 here, unlike in the lookups, where it means any layer. Asking
  // for layer 2 on a new player also makes layers 0 and 1; they stay empty and Tick passes over
  // them.
  if (layer < 0) layer = 0;
  if (static_cast<int>(layers_.size()) <= layer) layers_.resize(static_cast<size_t>(layer) + 1);
  Layer& l = layers_[static_cast<size_t>(layer)];
  const int hash = AnimNameHash(name);
  // States are told apart by hash alone, so a different name with an equal hash is refused as
  // well.
  if (FindState(l, hash) >= 0) {
    log::Warning("Animation player on {0}: layer {1} already has a state \"{2}\"", Owner().Name(),
                 layer, name);
    return false;
  }
  l.states.push_back(State{std::move(name), hash, std::move(clip), speed, -1});
  // Makes the next Tick bind the new state's clip.
  statesBound_ = false;
  if (l.current.state < 0) l.current = Playing{0, 0};
  return true;
}

int AnimationPlayer::FindState(const Layer& l, int nameHash) const {
  for (size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].hash == nameHash) return static_cast<int>(i);
  return -1;
}

// A layer of 0 or more is the only one looked at; a negative one searches from layer 0 up and
// takes the first match.
int AnimationPlayer::FindLayer(int nameHash, int layer) const {
  if (layer >= 0) {
    if (layer < LayerCount() && FindState(layers_[static_cast<size_t>(layer)], nameHash) >= 0)
      return layer;
    return -1;
  }
  for (int i = 0; i < LayerCount(); ++i)
    if (FindState(layers_[static_cast<size_t>(i)], nameHash) >= 0) return i;
  return -1;
}

bool AnimationPlayer::HasState(int nameHash, int layer) const {
  return FindLayer(nameHash, layer) >= 0;
}

// The weight of layer 0 is stored but has no effect on the pose: Tick blends that layer in full.
void AnimationPlayer::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= LayerCount()) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void AnimationPlayer::Play(std::string_view name, int layer, float normalizedTime) {
  const int hash = AnimNameHash(name);
  // Looked up here first so that the warning can show the name; the overload below knows only the
  // hash.
  if (FindLayer(hash, layer) < 0) {
    log::Warning("Animation player on {0}: no state \"{1}\"", Owner().Name(), name);
    return;
  }
  Play(hash, layer, normalizedTime);
}

// The pointer goes into `layers_`, so it must not be kept across an AddState that makes new
// layers. When it is not null, FindState on that layer with the same hash is sure to succeed,
// which is why callers use the index unchecked.
AnimationPlayer::Layer* AnimationPlayer::LayerWithState(int nameHash, int layer) {
  const int li = FindLayer(nameHash, layer);
  if (li < 0) {
    log::Warning("Animation player on {0}: no state with hash {1}", Owner().Name(), nameHash);
    return nullptr;
  }
  return &layers_[static_cast<size_t>(li)];
}

void AnimationPlayer::Play(int nameHash, int layer, float normalizedTime) {
  Layer* found = LayerWithState(nameHash, layer);
  if (!found) return;
  Layer& l = *found;
  const int s = FindState(l, nameHash);
  const State& state = l.states[static_cast<size_t>(s)];
  // The start is a fraction of the clip's length, turned into seconds: 0.5 of a 2 s clip starts at
  // 1 s. Without a clip the length is 0 and so is the start.
  const float length = state.clip ? state.clip->length : 0.0f;
  l.current = Playing{s, std::isfinite(normalizedTime) ? normalizedTime * length : 0.0f};
  l.next = Playing{};
  l.fading = false;
}

void AnimationPlayer::CrossFade(std::string_view name, float seconds, int layer,
                                float offsetSeconds) {
  const int hash = AnimNameHash(name);
  if (FindLayer(hash, layer) < 0) {
    log::Warning("Animation player on {0}: no state \"{1}\"", Owner().Name(), name);
    return;
  }
  CrossFade(hash, seconds, layer, offsetSeconds);
}

void AnimationPlayer::CrossFade(int nameHash, float seconds, int layer, float offsetSeconds) {
  Layer* found = LayerWithState(nameHash, layer);
  if (!found) return;
  Layer& l = *found;
  const int s = FindState(l, nameHash);
  const float offset = std::isfinite(offsetSeconds) ? offsetSeconds : 0.0f;
  // Written as a negation so that NaN also takes this path. With no fade time, or nothing to fade
  // from, the state simply starts, dropping any blend under way.
  if (!(seconds > 0) || l.current.state < 0) {
    l.current = Playing{s, offset};
    l.next = Playing{};
    l.fading = false;
    return;
  }
  // Interrupting a blend: keep the side that shows most, so the pose jumps least.
  if (l.fading && l.fadeElapsed * 2 >= l.fadeSeconds) l.current = l.next;
  l.next = Playing{s, offset};
  // `fading` is set only together with a valid `next`; Tick and Advance index the states by
  // `next.state` on the strength of that.
  l.fading = true;
  l.fadeSeconds = seconds;
  l.fadeElapsed = 0;
}

AnimStateInfo AnimationPlayer::Info(const Layer& l, const Playing& p) const {
  AnimStateInfo info;
  if (p.state < 0) return info;
  const State& s = l.states[static_cast<size_t>(p.state)];
  info.nameHash = s.hash;
  info.speed = s.speed;
  if (s.clip) {
    info.length = s.clip->length;
    info.loop = s.clip->loop;
    info.normalizedTime = s.clip->NormalizedTime(p.time);
  } else {
    // A state without a clip reports itself as played through, so code waiting for its end does
    // not wait forever.
    info.normalizedTime = 1;
  }
  return info;
}

AnimStateInfo AnimationPlayer::CurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(l, l.current);
}

AnimStateInfo AnimationPlayer::NextStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return l.fading ? Info(l, l.next) : AnimStateInfo{};
}

bool AnimationPlayer::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].fading;
}

// Changes only what plays; the objects keep their last pose until the next Tick writes one.
void AnimationPlayer::ResetStates() {
  for (Layer& l : layers_) {
    l.current = l.states.empty() ? Playing{} : Playing{0, 0};
    l.next = Playing{};
    l.fading = false;
  }
}

void AnimationPlayer::OnDisable() {
  if (!keepStateOnDisable_) ResetStates();
}

void AnimationPlayer::LateUpdate() {
  Tick(GetWorld().GetTime().DeltaTime());
}

void AnimationPlayer::AttachGraph(AnimationGraph* graph) {
  // The pointer is not owned, and Tick follows it, so a graph has to be detached before it goes
  // away.
  graph_ = graph;
  // Room for every clip of the graph, so that its first play mid-race allocates nothing.
  if (graph) sources_.reserve(static_cast<size_t>(graph->NodeCount()));
}

// --- bindings ----------------------------------------------------------------------------------

int AnimationPlayer::TargetFor(SceneObject& object) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].object.Get() == &object) return static_cast<int>(i);
  Target t;
  t.object = &object;
  std::fill(std::begin(t.channel), std::end(t.channel), -1);
  // The angles are read from the transform only here. From then on ReadChannel and ApplyPose use
  // this copy.
  t.euler = object.GetTransform().LocalEulerAngles();
  targets_.push_back(std::move(t));
  return static_cast<int>(targets_.size()) - 1;
}

int AnimationPlayer::ChannelFor(int target, AnimChannel channel) {
  Target& t = targets_[static_cast<size_t>(target)];
  // This reference stays valid below because only `channels_` grows here, not `targets_`.
  int& index = t.channel[static_cast<int>(channel)];
  if (index >= 0) return index;
  // The component to tint is looked up once per target, in a fixed order: Graphic, then
  // SpriteRenderer, then Renderer. If there is none, the curve gets no channel and BindingOf logs
  // it.
  if (IsColor(channel) && !t.graphic && !t.sprite && !t.renderer) {
    SceneObject& o = *t.object.Get();
    if (auto* g = o.GetComponent<Graphic>()) {
      t.graphic = g;
    } else if (auto* s = o.GetComponent<SpriteRenderer>()) {
      t.sprite = s;
    } else if (auto* r = o.GetComponent<Renderer>()) {
      r->GetMaterial();  // its own copy now, so tinting it later allocates nothing
      t.renderer = r;
    } else {
      return -1;
    }
  }
  Channel c;
  c.target = target;
  // Rest is whatever the object shows at this moment, so binding after something has moved the
  // object records the moved value.
  c.rest = ReadChannel(t, channel);
  c.value = c.rest;
  channels_.push_back(c);
  index = static_cast<int>(channels_.size()) - 1;
  return index;
}

float AnimationPlayer::ReadChannel(const Target& t, AnimChannel channel) const {
  const SceneObject* o = t.object.Get();
  if (!o) return 0;
  const Transform& tr = o->GetTransform();
  switch (channel) {
    case AnimChannel::PositionX:
      return tr.LocalPosition().x;
    case AnimChannel::PositionY:
      return tr.LocalPosition().y;
    case AnimChannel::PositionZ:
      return tr.LocalPosition().z;
    case AnimChannel::EulerX:
      return t.euler.x;
    case AnimChannel::EulerY:
      return t.euler.y;
    case AnimChannel::EulerZ:
      return t.euler.z;
    case AnimChannel::ScaleX:
      return tr.LocalScale().x;
    case AnimChannel::ScaleY:
      return tr.LocalScale().y;
    case AnimChannel::ScaleZ:
      return tr.LocalScale().z;
    default:
      break;
  }
  ColorF c{1, 1, 1, 1};
  if (const Graphic* g = t.graphic.Get()) {
    c = g->Color();
  } else if (const SpriteRenderer* s = t.sprite.Get()) {
    c = s->Color();
  } else if (Renderer* r = t.renderer.Get()) {
    c = r->GetMaterial().Color();
  }
  switch (channel) {
    case AnimChannel::ColorR:
      return c.r;
    case AnimChannel::ColorG:
      return c.g;
    case AnimChannel::ColorB:
      return c.b;
    default:
      return c.a;
  }
}

int AnimationPlayer::BindingOf(const AnimationClip* clip) {
  if (!clip) return -1;
  // Clips are matched by address and their paths resolved once: a child added or renamed
  // afterwards is not picked up by a clip already bound.
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].clip == clip) return static_cast<int>(i);
  ClipBinding b;
  b.clip = clip;
  b.channelOf.reserve(clip->curves.size());
  for (const AnimCurveBinding& curve : clip->curves) {
    SceneObject* object = FindPath(Owner(), curve.path);
    int channel = -1;
    if (object) channel = ChannelFor(TargetFor(*object), curve.channel);
    if (channel < 0)
      log::Warning("Animation clip {0} on {1}: nothing to animate at \"{2}\" for {3}", clip->name,
                   Owner().Name(), curve.path, AnimChannelName(curve.channel));
    // Pushed even when it is -1, because Accumulate pairs entry i with curve i of the clip.
    b.channelOf.push_back(channel);
  }
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size()) - 1;
}

// --- evaluation --------------------------------------------------------------------------------

void AnimationPlayer::Tick(float deltaTime) {
  sources_.clear();
  // While the graph plays, the states' clocks and fades stand still, and they go on from there
  // once it stops. The graph is given the plain `deltaTime`, without this player's speed.
  if (graph_ && graph_->IsPlaying()) {
    graph_->CollectSources(*this, sources_);
    float total = 0;
    for (const Source& s : sources_) total += s.weight;
    for (Channel& c : channels_) c.value = c.rest;
    if (total > 0) BlendLayer(sources_.data(), static_cast<int>(sources_.size()), 1, true);
    ApplyPose();
    graph_->Advance(deltaTime);
    return;
  }
  // A player with no states writes nothing here, so the last pose of a stopped graph stays on the
  // objects.
  if (layers_.empty()) return;
  if (!statesBound_) {
    // Every state at once, so that the first cross-fade to one allocates nothing.
    for (Layer& l : layers_)
      for (State& st : l.states)
        if (st.binding < 0) st.binding = BindingOf(st.clip.get());
    statesBound_ = true;
  }
  // Without this a channel would keep last frame's value when no playing clip animates it; this
  // way it returns to rest.
  for (Channel& c : channels_) c.value = c.rest;
  for (size_t li = 0; li < layers_.size(); ++li) {
    Layer& l = layers_[li];
    if (l.current.state < 0) continue;
    Source pair[2];
    int count = 0;
    // With 0.1 s of a 0.4 s fade gone, `blend` is 0.25: the current state weighs 0.75 and the next
    // 0.25.
    const float blend = l.fading && l.fadeSeconds > 0
                            ? std::clamp(l.fadeElapsed / l.fadeSeconds, 0.0f, 1.0f)
                            : 0.0f;
    State& cur = l.states[static_cast<size_t>(l.current.state)];
    if (cur.binding < 0) cur.binding = BindingOf(cur.clip.get());
    pair[count++] = Source{cur.binding, l.current.time, l.fading ? 1 - blend : 1};
    if (l.fading) {
      State& nxt = l.states[static_cast<size_t>(l.next.state)];
      if (nxt.binding < 0) nxt.binding = BindingOf(nxt.clip.get());
      pair[count++] = Source{nxt.binding, l.next.time, blend};
    }
    BlendLayer(pair, count, li == 0 ? 1 : l.weight, li == 0);
  }
  ApplyPose();
  Advance(deltaTime);
}

// Adds weighted samples to the channels' running sums. A null clip (binding -1) adds nothing here,
// yet BlendLayer still counts its weight, so fading to it leads to rest.
void AnimationPlayer::Accumulate(const Source& s) {
  if (s.binding < 0 || s.weight <= 0) return;
  const ClipBinding& b = bindings_[static_cast<size_t>(s.binding)];
  const float t = b.clip->SampleTime(s.time);
  for (size_t i = 0; i < b.channelOf.size(); ++i) {
    const int ci = b.channelOf[i];
    if (ci < 0) continue;
    Channel& c = channels_[static_cast<size_t>(ci)];
    c.layerSum += s.weight * b.clip->curves[i].curve.Evaluate(t);
    c.layerWeight += s.weight;
  }
}

void AnimationPlayer::BlendLayer(const Source* sources, int count, float layerWeight, bool base) {
  float total = 0;
  for (int i = 0; i < count; ++i) {
    if (sources[i].weight > 0) total += sources[i].weight;
    Accumulate(sources[i]);
  }
  // Nothing was accumulated in this case, so no sums are left behind for the next layer.
  if (total <= 0) return;
  for (Channel& c : channels_) {
    // No source of this layer animates the channel, so it keeps what the layers below gave it.
    if (c.layerWeight <= 0) continue;
    // Sources that do not animate a channel pull it toward where it was bound.
    const float blended = (c.layerSum + c.rest * (total - c.layerWeight)) / total;
    // An upper layer moves the value part of the way: from 5 toward 9 at weight 0.5 gives 7.
    c.value = base ? blended : c.value + (blended - c.value) * layerWeight;
    // The next layer adds into the same two fields, so they must be back at 0.
    c.layerSum = 0;
    c.layerWeight = 0;
  }
}

void AnimationPlayer::ApplyPose() {
  for (Target& t : targets_) {
    SceneObject* o = t.object.Get();
    if (!o) continue;
    Transform& tr = o->GetTransform();
    // Takes the animated channels of a group of `count` into `v` (the others keep what `v`
    // holds); true when one differs from what was last written there.
    const auto take = [&](AnimChannel first, int count, auto& v) {
      bool changed = false;
      for (int k = 0; k < count; ++k) {
        // Steps through the enum from `first`, so X, Y, Z and R, G, B, A must stay consecutive and
        // in that order.
        const int ch = static_cast<int>(first) + k;
        const int i = t.channel[ch];
        if (i < 0) continue;
        v[k] = channels_[static_cast<size_t>(i)].value;
        // Compared with the last written value, not with what the object holds now; this is what
        // leaves changes made by other code alone while the clip's value stands still.
        if (!t.written || v[k] != t.last[ch]) changed = true;
        t.last[ch] = v[k];
      }
      return changed;
    };
    Vec3 position = tr.LocalPosition();
    if (take(AnimChannel::PositionX, 3, position)) tr.SetLocalPosition(position);
    // Works on the kept angles themselves. An angle that no clip animates is therefore written
    // back as it was at binding, while position and scale take such components fresh from the
    // transform.
    if (take(AnimChannel::EulerX, 3, t.euler)) tr.SetLocalEulerAngles(t.euler);
    Vec3 scale = tr.LocalScale();
    if (take(AnimChannel::ScaleX, 3, scale)) tr.SetLocalScale(scale);
    Graphic* g = t.graphic.Get();
    SpriteRenderer* s = g ? nullptr : t.sprite.Get();
    Renderer* r = g || s ? nullptr : t.renderer.Get();
    if (g || s || r) {
      const ColorF now = g ? g->Color() : (s ? s->Color() : r->GetMaterial().Color());
      // Starts from the present colour, so a clip that animates only alpha leaves red, green and
      // blue as they are.
      float rgba[4] = {now.r, now.g, now.b, now.a};
      if (take(AnimChannel::ColorR, 4, rgba)) {
        const ColorF color{rgba[0], rgba[1], rgba[2], rgba[3]};
        if (g) {
          g->SetColor(color);
        } else if (s) {
          s->SetColor(color);
        } else {
          r->GetMaterial().SetColor(color);
        }
      }
    }
    t.written = true;
  }
}

void AnimationPlayer::Advance(float deltaTime) {
  // With `speed_` 2, a 0.1 s frame and a state speed of 0.5, the state moves on 0.1 s but the fade
  // 0.2 s, as a state's own speed does not touch the fade.
  const float dt = deltaTime * speed_;
  for (Layer& l : layers_) {
    if (l.current.state < 0) continue;
    l.current.time += dt * l.states[static_cast<size_t>(l.current.state)].speed;
    if (!l.fading) continue;
    l.next.time += dt * l.states[static_cast<size_t>(l.next.state)].speed;
    // The absolute value lets a fade finish even when the player runs backwards; at speed 0 it
    // holds.
    l.fadeElapsed += std::fabs(dt);
    if (l.fadeElapsed >= l.fadeSeconds) {
      // The incoming state takes over with the time it has reached, so it does not restart when
      // the fade ends.
      l.current = l.next;
      l.next = Playing{};
      l.fading = false;
    }
  }
}

}  // namespace engine
