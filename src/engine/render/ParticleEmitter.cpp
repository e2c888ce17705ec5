/*
 * Runs one particle effect. OnEnable or Play leads to PlaySelf, which resets the clocks and
 * carries; each Update then calls Simulate, which ages and moves the live particles before
 * emission adds new ones. Emission by time and by distance both end in Emit, which fills the slots
 * from count_ upward, while Kill closes holes so that the live particles stay in the first count_
 * slots of the parallel arrays. Once emission is over and count_ reaches zero, Simulate clears
 * playing_ and calls NotifyStopped.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
constexpr float kMinDuration = 0.001f;

ColorF Lerp(const ColorF& a, const ColorF& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
ColorF Mul(const ColorF& a, const ColorF& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Walks this object and every descendant, active or not, without building a list.
template <typename Fn>
void ForEachEmitter(SceneObject& object, bool withChildren, Fn&& fn) {
  for (const auto& c : object.Components())
    if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) fn(*e);
  if (!withChildren) return;
  for (Transform* child : object.GetTransform().Children())
    ForEachEmitter(child->Object(), true, fn);
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
  // Covers an emitter destroyed while still listed; after OnDisable its index is already -1 and
  // this does nothing.
  RenderList<ParticleEmitter>::Remove(this);
}

float ParticleEmitter::NextFloat() {
  // xorshift32: the emitter's own stream, so effects never disturb the game's seeded random.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  // Rounding all 32 bits could give 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::Seed() {
  const int64_t id = InstanceId() - GetWorld().FirstInstanceId();
  // Zero marks an unseeded stream, and xorshift would stay at zero for good, so the lowest bit is
  // forced on. Seeding happens once: a replay carries on the stream rather than repeating it.
  rng_ = settings_.randomSeed ? settings_.randomSeed : static_cast<uint32_t>(id * 2654435761u) | 1u;
}

void ParticleEmitter::Awake() {
  if (rng_ == 0) Seed();
  EnsureCapacity();
}

void ParticleEmitter::EnsureCapacity() {
  const size_t n = static_cast<size_t>(std::max(settings_.maxParticles, 0));
  if (positions_.size() == n) return;
  // Clamped before the arrays shrink, so count_ never passes their size; the particles in the
  // cut-off tail are dropped.
  count_ = std::min(count_, static_cast<int>(n));
  positions_.resize(n);
  velocities_.resize(n);
  ages_.resize(n);
  lifetimes_.resize(n);
  startSizes_.resize(n);
  startColors_.resize(n);
  sizes_.resize(n);
  colors_.resize(n);
}

void ParticleEmitter::OnEnable() {
  RenderList<ParticleEmitter>::Add(this);
  if (settings_.playOnAwake) PlaySelf();
}

void ParticleEmitter::OnDisable() {
  RenderList<ParticleEmitter>::Remove(this);
  // An emitter switched off forgets its run; switched on again it starts over.
  playing_ = emitting_ = false;
  count_ = 0;
}

void ParticleEmitter::Play(bool withChildren) {
  ForEachEmitter(Owner(), withChildren, [](ParticleEmitter& e) { e.PlaySelf(); });
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  ForEachEmitter(Owner(), withChildren, [clear](ParticleEmitter& e) { e.StopSelf(clear); });
}

void ParticleEmitter::Clear(bool withChildren) {
  ForEachEmitter(Owner(), withChildren, [](ParticleEmitter& e) { e.count_ = 0; });
}

void ParticleEmitter::PlaySelf() {
  // Only emission blocks a restart. An emitter that has stopped emitting but still has live
  // particles starts a new run, and the old particles live on beside the new.
  if (emitting_) return;
  // Played by a builder before it woke: still a proper random stream.
  if (rng_ == 0) Seed();
  EnsureCapacity();
  playing_ = emitting_ = true;
  time_ = 0;
  cycleTime_ = 0;
  delayLeft_ = std::max(settings_.startDelay, 0.0f);
  rateCarry_ = 0;
  distanceCarry_ = 0;
  hasLastPosition_ = false;
  burstsFired_ = 0;
}

void ParticleEmitter::StopSelf(bool clear) {
  emitting_ = false;
  // playing_ stays true until the next Simulate finds nothing alive, so the stop action runs from
  // there and not inside Stop.
  if (clear) count_ = 0;
}

float ParticleEmitter::MaxDuration() const {
  if (settings_.looping) return INFINITY;
  // With a delay of 0.5, a duration of 2 and lifetimes of 1 to 3 this gives 5.5. The larger
  // lifetime is taken because the pair may be authored in either order.
  return std::max(settings_.startDelay, 0.0f) + std::max(settings_.duration, kMinDuration) +
         std::max(settings_.lifetimeMin, settings_.lifetimeMax);
}

void ParticleEmitter::Update() {
  Simulate(GetWorld().GetTime().DeltaTime());
}

void ParticleEmitter::Simulate(float dt) {
  if (!playing_) return;
  if (dt < 0) dt = 0;

  // Age, move and retire the live particles first; the new ones start at age 0.
  const bool world = settings_.space == ParticleSpace::World;
  Vec3 gravity(0, -kGravity * settings_.gravityModifier, 0);
  // Local particles store velocities in the object's axes, so world down has to be turned into
  // them; otherwise a tilted emitter's particles would fall sideways.
  if (!world && gravity.y != 0) gravity = GetTransform().InverseTransformDirection(gravity);
  // A drag of 0.5 over 0.1 s keeps 0.95 of the speed. The clamp makes a long step stop a particle
  // instead of reversing it.
  const float damp = std::max(0.0f, 1.0f - settings_.drag * dt);
  const Vec3 fall = gravity * dt;
  for (int i = 0; i < count_;) {
    ages_[i] += dt;
    if (ages_[i] >= lifetimes_[i]) {
      // Kill moves the last particle into slot i, and that one has not been aged yet, so i must
      // not advance.
      Kill(i);
      continue;
    }
    velocities_[i] = (velocities_[i] + fall) * damp;
    positions_[i] += velocities_[i] * dt;
    ++i;
  }

  if (emitting_) {
    time_ += dt;
    float left = dt;
    if (delayLeft_ > 0) {
      // Only what remains of the step after the delay emits: with 0.1 s of delay left and a step
      // of 0.25 s, EmitOver gets 0.15 s.
      const float used = std::min(delayLeft_, left);
      delayLeft_ -= used;
      left -= used;
    }
    if (delayLeft_ <= 0) {
      EmitOver(left);
      EmitOverDistance();
    }
  }

  looksStale_ = true;

  // Tested after emission, so a run whose last cycle just ended with nothing alive stops in this
  // same step. playing_ is cleared before the notice, so a handler may call Play again.
  if (!emitting_ && count_ == 0) {
    playing_ = false;
    NotifyStopped();
  }
}

void ParticleEmitter::RefreshLooks() const {
  looksStale_ = false;
  for (int i = 0; i < count_; ++i) {
    // The fallback avoids dividing by zero for a particle born with no lifetime, which is shown at
    // its end look until the next step retires it.
    const float t = lifetimes_[i] > 0 ? ages_[i] / lifetimes_[i] : 1.0f;
    sizes_[i] = startSizes_[i] * (settings_.sizeOverLifeStart +
                                  (settings_.sizeOverLifeEnd - settings_.sizeOverLifeStart) * t);
    colors_[i] =
        Mul(startColors_[i], Lerp(settings_.colorOverLifeStart, settings_.colorOverLifeEnd, t));
  }
}

void ParticleEmitter::EmitOver(float dt) {
  // The minimum keeps the loop below finite: a looping cycle of zero length would take steps of
  // zero and never use up dt.
  const float duration = std::max(settings_.duration, kMinDuration);
  // A cycle boundary inside this step: bursts of the new cycle fire too.
  while (emitting_) {
    // With a duration of 1, cycleTime_ at 0.9 and dt at 0.25, the first pass covers 0.1 and, if
    // looping, the second covers 0.15 of the next cycle.
    const float step = std::min(dt, duration - cycleTime_);
    const float end = cycleTime_ + step;
    for (size_t b = 0; b < settings_.bursts.size() && b < 64; ++b) {
      const uint64_t bit = uint64_t{1} << b;
      // Each burst has one bit in burstsFired_, so it fires once per cycle even though its time
      // stays behind `end` in later steps. A burst timed after the duration does not fire.
      if (!(burstsFired_ & bit) && settings_.bursts[b].time <= end) {
        burstsFired_ |= bit;
        Emit(settings_.bursts[b].count);
      }
    }
    // The fraction is carried over so that low rates still emit: 10 per second over 0.25 s gives
    // 2.5, so 2 now and 0.5 kept.
    rateCarry_ += std::max(settings_.rateOverTime, 0.0f) * step;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ = end;
    dt -= step;
    if (cycleTime_ >= duration) {
      if (!settings_.looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      burstsFired_ = 0;
    }
    if (dt <= 0) break;
  }
}

void ParticleEmitter::EmitOverDistance() {
  if (settings_.rateOverDistance <= 0) return;
  constexpr float kJump = 4.0f;
  const Vec3 at = GetTransform().Position();
  // The first call of a run only records the position, so travel before Play does not count.
  const float moved = hasLastPosition_ ? glm::length(at - lastPosition_) : 0.0f;
  lastPosition_ = at;
  hasLastPosition_ = true;
  // The new position is already stored, so the jump is not counted in the next step either.
  if (moved > kJump) return;
  distanceCarry_ += settings_.rateOverDistance * moved;
  const int n = static_cast<int>(distanceCarry_);
  distanceCarry_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleEmitter::Emit(int n) {
  const int room = static_cast<int>(positions_.size()) - count_;
  // What does not fit is dropped, not queued: with 95 of 100 slots taken, a burst of 20 adds 5.
  n = std::min(n, room);
  if (n <= 0) return;
  const Transform& t = GetTransform();
  const bool world = settings_.space == ParticleSpace::World;
  const float r = settings_.shapeRadius;
  for (int k = 0; k < n; ++k) {
    Vec3 pos(0), dir(0, 1, 0);
    switch (settings_.shape) {
      case ParticleShape::Point:
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // A uniform height with a uniform angle spreads directions evenly over the sphere. The
        // hemisphere takes heights from 0 up, and Point uses the full sphere but starts at the
        // origin.
        const float z =
            settings_.shape == ParticleShape::Hemisphere ? NextFloat() : Between(-1.0f, 1.0f);
        const float a = Between(0.0f, 2 * kPi);
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = Vec3(s * std::cos(a), z, s * std::sin(a));
        if (settings_.shape != ParticleShape::Point) pos = dir * (r * NextFloat());
        break;
      }
      case ParticleShape::Cone: {
        const float a = Between(0.0f, 2 * kPi);
        // The tilt lies between 0 and coneAngle: at 25 degrees the sideways part reaches about
        // 0.47 of the upward part.
        const float spread = std::tan(settings_.coneAngle * kDeg2Rad) * NextFloat();
        const Vec3 radial(std::cos(a), 0, std::sin(a));
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // them at the centre. The shared `radial` makes particles lean away from the axis on the
        // side they start from.
        pos = radial * (r * std::sqrt(NextFloat()));
        dir = glm::normalize(Vec3(0, 1, 0) + radial * spread);
        break;
      }
      case ParticleShape::Circle: {
        const float a = Between(0.0f, 2 * kPi);
        dir = Vec3(std::cos(a), 0, std::sin(a));
        pos = dir * (r * std::sqrt(NextFloat()));
        break;
      }
      case ParticleShape::Box: {
        pos = Vec3(Between(-0.5f, 0.5f), Between(-0.5f, 0.5f), Between(-0.5f, 0.5f)) *
              settings_.boxSize;
        dir = Vec3(0, 1, 0);
        break;
      }
    }
    const float speed = Between(settings_.speedMin, settings_.speedMax);
    const int i = count_++;
    // World particles are placed by the transform once, at birth, and then no longer follow the
    // object; local ones are transformed when WorldPosition is asked.
    if (world) {
      positions_[i] = t.TransformPoint(pos);
      velocities_[i] = t.TransformDirection(dir) * speed;
    } else {
      positions_[i] = pos;
      velocities_[i] = dir * speed;
    }
    ages_[i] = 0;
    lifetimes_[i] = std::max(Between(settings_.lifetimeMin, settings_.lifetimeMax), 0.0f);
    startSizes_[i] = Between(settings_.sizeMin, settings_.sizeMax);
    startColors_[i] = Lerp(settings_.startColorMin, settings_.startColorMax, NextFloat());
    sizes_[i] = startSizes_[i] * settings_.sizeOverLifeStart;
    colors_[i] = Mul(startColors_[i], settings_.colorOverLifeStart);
  }
}

void ParticleEmitter::Kill(int i) {
  const int last = --count_;
  // The last particle fills the hole, so removal costs the same at any count but does not keep the
  // order. Every per-particle array must be copied here.
  if (i == last) return;
  positions_[i] = positions_[last];
  velocities_[i] = velocities_[last];
  ages_[i] = ages_[last];
  lifetimes_[i] = lifetimes_[last];
  startSizes_[i] = startSizes_[last];
  startColors_[i] = startColors_[last];
  sizes_[i] = sizes_[last];
  colors_[i] = colors_[last];
}

Vec3 ParticleEmitter::WorldPosition(int i) const {
  if (settings_.space == ParticleSpace::World) return positions_[i];
  return GetTransform().TransformPoint(positions_[i]);
}

void ParticleEmitter::NotifyStopped() {
  if (stopAction_ == ParticleStopAction::Disable) {
    Owner().SetActive(false);
    return;
  }
  if (stopAction_ != ParticleStopAction::Callback) return;
  // By index: a handler may add components to this object.
  SceneObject& owner = Owner();
  // The size is read again on each pass, so components added by a handler are called too.
  for (size_t i = 0; i < owner.Components().size(); ++i) {
    Component* c = owner.Components()[i].get();
    if (!c->IsDestroyRequested()) c->OnParticleSystemStopped();
  }
}

}  // namespace engine
