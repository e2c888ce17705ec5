#pragma once
// A particle emitter simulated on the CPU. Particles live in arrays sized once to the maximum
// count, so a running effect allocates nothing per frame. The emitter plays when its object is
// activated (if authored so), stops emitting after its duration unless it loops, and is stopped
// once emission has ended and the last particle has died; then, if asked to, it calls
// OnParticleSystemStopped() on the components of its object.
//
// Axes: the cone and hemisphere shapes emit along the object's local +y (up).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class RenderList;

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 0;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
enum class ParticleSpace { Local, World };
enum class ParticleStopAction { None, Callback, Disable };

// The authored look and timing of an emitter.
struct ParticleSettings {
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  float startDelay = 0;
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
  float speedMin = 1.0f, speedMax = 1.0f;
  float sizeMin = 0.1f, sizeMax = 0.1f;
  // Each particle's start colour is picked between the two (equal: one constant colour).
  ColorF startColorMin{}, startColorMax{};
  // Times the standard 9.81 m/s² downward.
  float gravityModifier = 0;
  // Fraction of speed lost per second.
  float drag = 0;
  int maxParticles = 100;
  float rateOverTime = 10;
  // Particles per world unit the emitter's object travels (dust behind a racer): none while it
  // stands, more the faster it goes. A jump of more than a few units (a respawn) emits nothing.
  float rateOverDistance = 0;
  std::vector<ParticleBurst> bursts;  // at most 64
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees from the axis
  Vec3 boxSize{1};
  ParticleSpace space = ParticleSpace::World;
  // Size and colour multipliers from birth to death, linear between the two.
  float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
  ColorF colorOverLifeStart{}, colorOverLifeEnd{};
  // Drawn as camera-facing quads, or as small meshes of this shape.
  std::optional<PrimitiveShape> renderMesh;
  // 0: seeded from the object's instance id within its world, so two emitters do not look alike
  // and a world built the same way shows the same particles.
  uint32_t randomSeed = 0;
};

class ParticleEmitter : public Behaviour {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)) {}
  ~ParticleEmitter() override;

  // Edit before playing; a changed maximum takes effect at the next Play.
  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  ParticleStopAction StopAction() const { return stopAction_; }
  void SetStopAction(ParticleStopAction a) { stopAction_ = a; }
  // One constant start colour for every new particle.
  void SetStartColor(const ColorF& c) { settings_.startColorMin = settings_.startColorMax = c; }
  ColorF StartColor() const { return settings_.startColorMin; }
  const MaterialPtr& GetMaterial() const { return material_; }
  void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

  // Starts from the beginning unless already emitting. Emitters on child objects too.
  void Play(bool withChildren = true);
  // Stops emitting; live particles run out their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle.
  void Clear(bool withChildren = true);

  // Emitting, or particles still alive.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsStopped() const { return !playing_; }
  // Seconds since Play (scaled time).
  float Time() const { return time_; }
  int ParticleCount() const { return count_; }
  // Live particles: positions in the simulation space, current sizes and colours.
  std::span<const Vec3> Positions() const { return {positions_.data(), size_t(count_)}; }
  std::span<const float> Sizes() const {
    if (looksStale_) RefreshLooks();
    return {sizes_.data(), size_t(count_)};
  }
  std::span<const ColorF> Colors() const {
    if (looksStale_) RefreshLooks();
    return {colors_.data(), size_t(count_)};
  }
  Vec3 WorldPosition(int i) const;
  // The time a non-looping emitter takes from Play to stopped at most.
  float MaxDuration() const;

  // Advances by `dt` seconds; Update calls it with the frame's scaled time.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class RenderList<ParticleEmitter>;
  int renderListIndex_ = -1;  // place in the world's list, -1 while out
  void Seed();
  void PlaySelf();
  void StopSelf(bool clear);
  void EnsureCapacity();
  void Emit(int count);
  void EmitOver(float dt);
  void EmitOverDistance();
  void Kill(int i);
  // Sizes and colours follow from the ages alone: worked out when asked (drawn), not every step.
  void RefreshLooks() const;
  void NotifyStopped();
  float NextFloat();
  float Between(float a, float b) { return a + (b - a) * NextFloat(); }

  ParticleSettings settings_;
  ParticleStopAction stopAction_ = ParticleStopAction::None;
  MaterialPtr material_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float cycleTime_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  float distanceCarry_ = 0;
  Vec3 lastPosition_{0};
  bool hasLastPosition_ = false;
  uint64_t burstsFired_ = 0;
  uint32_t rng_ = 0;
  int count_ = 0;
  std::vector<Vec3> positions_;
  std::vector<Vec3> velocities_;
  std::vector<float> ages_;
  std::vector<float> lifetimes_;
  std::vector<float> startSizes_;
  std::vector<ColorF> startColors_;
  mutable std::vector<float> sizes_;
  mutable std::vector<ColorF> colors_;
  mutable bool looksStale_ = false;
};

}  // namespace engine
