/*
 * Reads particle tunings from data files and registers builders that turn them into effect
 * objects. Each file is read once, at registration, into an EffectTuning that the builder keeps a
 * copy of, so making an effect later reads no file. The three Register helpers differ in what they
 * put on the root: nothing more, an EffectPlayer, or a ParticlePlayer that has its emitters on
 * children. The two Add functions give an object an effect manager with its shared data attached.
 */
#include "content/EffectTemplates.h"

#include <array>
#include <string>
#include <vector>

#include "content/CourseTemplateParts.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/Effect/EffectDataList.h"
#include "feedback/Effect/EffectManager.h"
#include "feedback/Effect/EffectPlayer.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "feedback/EffectParam.h"
#include "feedback/ParticlePlayer.h"

namespace content {

namespace {

// The defaults describe a usable emitter, since a key the file leaves out keeps its value from
// here.
struct EmitterTuning {
  std::string name = "Particles";
  bool isUsed = true;
  engine::Vec3 localPosition{0};
  engine::ParticleSettings settings;
};

struct EffectTuning {
  std::vector<EmitterTuning> emitters;
};

// Only names are passed to ReadEnum, so a name's position stands for the enum value; the order
// must match the engine's enum. The same goes for kSpaceNames.
constexpr std::array<std::string_view, 6> kShapeNames{"point", "sphere", "hemisphere",
                                                      "cone",  "circle", "box"};
constexpr std::array<std::string_view, 2> kSpaceNames{"local", "world"};

constexpr int kMaxParticles = 1000;
constexpr float kMaxRate = 10000;  // particles per second
constexpr size_t kMaxBursts = 64;  // the emitter keeps one bit per burst
constexpr float kMaxSize = 100;

// Reads one entry of "emitters" over the defaults in `out`, giving each number its allowed range.
// An entry that is not an object changes nothing.
void ReadEmitter(const settings::JsonReader& in, EmitterTuning& out) {
  if (!in.ExpectObject()) return;
  using parts::kMaxLength;
  using parts::kMaxSeconds;
  auto& s = out.settings;
  in.Read("name", out.name);
  in.Read("isUsed", out.isUsed);
  in.Read("localPosition", out.localPosition, -kMaxLength, kMaxLength);
  in.Read("duration", s.duration, 0.0f, kMaxSeconds);
  in.Read("looping", s.looping);
  in.Read("playOnAwake", s.playOnAwake);
  in.Read("startDelay", s.startDelay, 0.0f, kMaxSeconds);
  in.Read("lifetimeMin", s.lifetimeMin, 0.0f, kMaxSeconds);
  in.Read("lifetimeMax", s.lifetimeMax, 0.0f, kMaxSeconds);
  in.Read("speedMin", s.speedMin, -kMaxLength, kMaxLength);
  in.Read("speedMax", s.speedMax, -kMaxLength, kMaxLength);
  in.Read("sizeMin", s.sizeMin, 0.0f, kMaxSize);
  in.Read("sizeMax", s.sizeMax, 0.0f, kMaxSize);
  parts::ReadColor(in, "startColor", s.startColorMin);
  // Copied before "startColorMax" is read, so a file that gives only "startColor" gets one fixed
  // colour instead of a range ending at the default. The order of these three lines matters.
  s.startColorMax = s.startColorMin;
  parts::ReadColor(in, "startColorMax", s.startColorMax);
  in.Read("gravityModifier", s.gravityModifier, -100.0f, 100.0f);
  in.Read("drag", s.drag, 0.0f, 100.0f);
  // Particles live in arrays of this size, made for every copy of the effect.
  in.Read("maxParticles", s.maxParticles, 1, kMaxParticles);
  in.Read("rateOverTime", s.rateOverTime, 0.0f, kMaxRate);
  in.ReadList(
      "bursts", s.bursts,
      [](const settings::JsonReader& b, engine::ParticleBurst& burst) {
        if (!b.ExpectObject()) return;
        b.Read("time", burst.time, 0.0f, kMaxSeconds);
        b.Read("count", burst.count, 0, kMaxParticles);
      },
      kMaxBursts);
  in.ReadEnum("shape", s.shape, kShapeNames);
  in.Read("radius", s.shapeRadius, 0.0f, kMaxSize);
  // Beyond a right angle the cone's spread turns round.
  in.Read("coneAngle", s.coneAngle, 0.0f, 90.0f);
  in.Read("boxSize", s.boxSize, 0.0f, kMaxSize);
  in.ReadEnum("space", s.space, kSpaceNames);
  in.Read("sizeOverLifeStart", s.sizeOverLifeStart, 0.0f, kMaxSize);
  in.Read("sizeOverLifeEnd", s.sizeOverLifeEnd, 0.0f, kMaxSize);
  parts::ReadColor(in, "colorOverLifeStart", s.colorOverLifeStart);
  parts::ReadColor(in, "colorOverLifeEnd", s.colorOverLifeEnd);
  std::string mesh;
  in.Read("mesh", mesh);
  if (!mesh.empty()) {
    // An unknown name leaves renderMesh empty and is reported at the "mesh" key; the rest of the
    // emitter is kept.
    s.renderMesh = engine::PrimitiveShapeFromName(mesh);
    if (!s.renderMesh) in.Child("mesh").Fault("unknown shape \"" + mesh + "\"");
  }
}

// A bad or missing file still gives an effect: one small default puff, so a play never fails.
EffectTuning LoadTuning(std::string_view path) {
  EffectTuning t;
  parts::ReadTuning(path, [&](const settings::JsonReader& root) {
    root.ReadList("emitters", t.emitters, ReadEmitter);
  });
  // Reached for a file without emitters as well as for an unreadable one. The puff has no steady
  // rate, just one burst of 8 particles at time 0 that live 0.4 seconds. Callers can therefore
  // count on at least one emitter.
  if (t.emitters.empty()) {
    EmitterTuning puff;
    puff.settings.duration = 0.1f;
    puff.settings.rateOverTime = 0;
    puff.settings.bursts = {{0, 8}};
    puff.settings.lifetimeMin = puff.settings.lifetimeMax = 0.4f;
    t.emitters.push_back(puff);
  }
  return t;
}

// Each call makes a new material, so copies of an effect do not share one. It is transparent and
// unlit, so the particles can fade and keep their own colours.
engine::ParticleEmitter* AddEmitter(engine::SceneObject& object, const EmitterTuning& t) {
  auto* e = object.AddComponent<engine::ParticleEmitter>(t.settings);
  auto material = std::make_shared<engine::Material>(t.name, engine::ColorF{});
  material->SetTransparent(true);
  material->SetLit(false);
  e->SetMaterial(std::move(material));
  return e;
}

// The first emitter sits on the root (it should be the longest), the others on children.
std::vector<engine::ParticleEmitter*> BuildEmitters(engine::SceneObject& root,
                                                    const EffectTuning& tuning) {
  // The result keeps the order of `tuning.emitters`, which RegisterPlayerEffect relies on to pair
  // the two by index. The first entry's localPosition is not used, because that emitter sits on
  // the root itself.
  std::vector<engine::ParticleEmitter*> emitters;
  for (size_t i = 0; i < tuning.emitters.size(); ++i) {
    const EmitterTuning& t = tuning.emitters[i];
    engine::SceneObject* host = &root;
    if (i > 0) host = parts::Child(root, t.name, t.localPosition);
    emitters.push_back(AddEmitter(*host, t));
  }
  return emitters;
}

void RegisterCommonEffect(std::string_view templatePath, std::string_view tuningPath) {
  const EffectTuning tuning = LoadTuning(tuningPath);
  // The object takes the part after the last slash. Without a slash, rfind returns npos, adding 1
  // wraps it to 0, and the whole path is used.
  const std::string name(templatePath.substr(templatePath.rfind('/') + 1));
  // Captured by value: the builder outlives this function, and its string and tuning must live as
  // long as it does.
  engine::Templates::Register(std::string(templatePath), [tuning, name](engine::World& world) {
    engine::SceneObject* root = world.CreateObject(name);
    BuildEmitters(*root, tuning);
    return root;
  });
}

// Like a common effect, but the root also gets an EffectPlayer that lists the emitters.
void RegisterPlayerEffect(std::string_view templatePath, std::string_view tuningPath) {
  const EffectTuning tuning = LoadTuning(tuningPath);
  const std::string name(templatePath.substr(templatePath.rfind('/') + 1));
  engine::Templates::Register(std::string(templatePath), [tuning, name](engine::World& world) {
    engine::SceneObject* root = world.CreateObject(name);
    const auto emitters = BuildEmitters(*root, tuning);
    auto* player = root->AddComponent<Effect::EffectPlayer>();
    for (size_t i = 0; i < emitters.size(); ++i) {
      Effect::EffectPlayer::ParticleData data;
      data.m_Particle.Reset(emitters[i]);
      // An unused emitter is still built; only its flag tells the player. The other two kinds of
      // effect do not look at isUsed.
      data.m_IsUsed = tuning.emitters[i].isUsed;
      player->m_ParticleDataList.push_back(std::move(data));
    }
    return root;
  });
}

void RegisterCelebration(std::string_view templatePath, std::string_view tuningPath) {
  EffectTuning tuning = LoadTuning(tuningPath);
  // Overrides whatever the file says, so an emitter does not start by itself when the object
  // appears and the start is left to the ParticlePlayer.
  for (auto& e : tuning.emitters) e.settings.playOnAwake = false;
  engine::Templates::Register(std::string(templatePath), [tuning](engine::World& world) {
    engine::SceneObject* root = world.CreateObject("Celebration");
    auto* player = root->AddComponent<ParticlePlayer>();
    // Here the first emitter gets a child too, so its localPosition counts, unlike in
    // BuildEmitters.
    for (const EmitterTuning& t : tuning.emitters)
      player->_particleList.emplace_back(
          AddEmitter(*parts::Child(*root, t.name, t.localPosition), t));
    return root;
  });
}

}  // namespace

// Has to run before an effect is created by one of these names. A bad tuning file costs only its
// own effect, which falls back to the default puff.
void RegisterEffectTemplates() {
  RegisterCommonEffect(kMaterialGettingEffect, "Effects/MaterialGetting");
  RegisterCommonEffect(kBridgeObjectBreakEffect, "Effects/BridgeObjectBreak");
  RegisterCommonEffect(kSpinningTopCollideEffect, "Effects/SpinningTopCollide");
  RegisterCommonEffect(kPlayerLevelUpEffect, "Effects/SpinningTopPlayerLevelUp");
  RegisterCommonEffect(kComLevelUpEffect, "Effects/SpinningTopComLevelUp");
  RegisterPlayerEffect(kWallBreakEffect, "Effects/WallBreak");
  RegisterCelebration(kCelebrationEffect, "Effects/Celebration");
}

Common::EffectManagment::EffectManager* AddEffectManager(engine::SceneObject& object) {
  // Loaded on the first call and then shared by every manager made here, so a new manager does not
  // read the file again.
  static std::shared_ptr<const EffectParam> param = EffectParam::Load("Effects/EffectParam");
  auto* manager = object.AddComponent<Common::EffectManagment::EffectManager>();
  manager->m_EffectParam = param;
  return manager;
}

// Works with the Effect namespace's manager, a different type from the one above, and fills it
// from a list of its own that is likewise loaded once.
Effect::EffectManager* AddEffectPlayerManager(engine::SceneObject& object) {
  static std::shared_ptr<const Effect::EffectDataList> list =
      Effect::EffectDataList::Load("Effects/EffectDataList");
  auto* manager = object.AddComponent<Effect::EffectManager>();
  manager->m_EffectDataList = list;
  return manager;
}

}  // namespace content
