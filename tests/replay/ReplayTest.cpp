// The same seed and the same finger give the same race, frame for frame: two runs in fresh
// worlds, with the heap stirred in between so that nothing can lean on where objects landed.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#if defined(__unix__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow_e2e/RaceWorld.h"

namespace {
using namespace race_test;

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f) { Int(std::bit_cast<uint32_t>(f)); }
  void V(const engine::Vec3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Q(const engine::Quat& q) {
    Float(q.w);
    Float(q.x);
    Float(q.y);
    Float(q.z);
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size()); }
};

// What one frame looks like: every rigid body, every object's placement and activity, every
// emitter's particles (the shards of a smashed wall among them), and the flow's state.
struct Frame {
  uint64_t bodies = 0, objects = 0, particles = 0;
  int state = -1;
  bool operator==(const Frame&) const = default;
};

void Walk(const engine::Transform& t, Digest& objects, Digest& particles) {
  const engine::SceneObject& o = t.Object();
  objects.Text(o.Name());
  objects.Int(o.ActiveInHierarchy());
  objects.V(t.Position());
  objects.Q(t.Rotation());
  objects.V(t.LossyScale());
  for (const auto& c : o.Components()) {
    const auto* emitter = dynamic_cast<const engine::ParticleEmitter*>(c.get());
    if (!emitter) continue;
    particles.Int(emitter->ParticleCount());
    for (const engine::Vec3& p : emitter->Positions()) particles.V(p);
  }
  for (const engine::Transform* child : t.Children()) Walk(*child, objects, particles);
}

Frame Capture(Game& game) {
  Frame f;
  Digest bodies;
  std::vector<engine::Rigidbody*> list;
  game.world.FindObjectsOfType(list);
  for (const engine::Rigidbody* rb : list) {
    bodies.Text(rb->Owner().Name());
    bodies.V(rb->Position());
    bodies.Q(rb->Rotation());
    bodies.V(rb->Velocity());
    bodies.V(rb->AngularVelocity());
    bodies.Int(rb->IsSleeping());
  }
  f.bodies = bodies.h;
  Digest objects, particles;
  objects.Text(game.world.ActiveSceneName());
  for (const engine::Transform* root : game.world.Roots()) Walk(*root, objects, particles);
  f.objects = objects.h;
  f.particles = particles.h;
  if (GameManager* flow = game.runner->Game()) f.state = static_cast<int>(flow->CurrentState());
  return f;
}

// Three races of the winning bot and the reloads between them.
constexpr int kFrames = 6400;

struct Playthrough {
  std::vector<Frame> frames;
  int shardFrames = 0;  // frames with a wall's shards in the air
  int stageReached = 0;
};

Playthrough Play() {
  Game game(Winner(3));
  Playthrough run;
  game.runner->Boot();
  for (int i = 0; i < kFrames; ++i) {
    game.runner->Step();
    run.frames.push_back(Capture(game));
    std::vector<engine::ParticleEmitter*> emitters;
    game.world.FindObjectsOfType(emitters);
    for (const engine::ParticleEmitter* e : emitters)
      if (e->Owner().Name().starts_with("WallBreak") && e->ParticleCount() > 0) {
        ++run.shardFrames;
        break;
      }
  }
  if (const GameParam* param = GameParam::Instance()) run.stageReached = param->CurrentStage();
  return run;
}

// Live allocations of scattered sizes, half of them freed again in shuffled order, so the next
// run's objects land elsewhere and in another order of addresses.
std::vector<std::unique_ptr<char[]>> StirHeap() {
  std::mt19937 gen(7);
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 6000; ++i) blocks.push_back(std::make_unique<char[]>(16 + gen() % 600));
  std::shuffle(blocks.begin(), blocks.end(), gen);
  blocks.resize(blocks.size() / 2);
  return blocks;
}

// The first frame where each part of the digest parts ways, so a failure says where to look.
void ExpectSame(const Playthrough& first, const Playthrough& second) {
  ASSERT_GE(first.stageReached, 4) << "three races should have been won";
  ASSERT_GT(first.shardFrames, 0) << "no wall was smashed";
  EXPECT_EQ(second.stageReached, first.stageReached);
  EXPECT_EQ(second.shardFrames, first.shardFrames);
  ASSERT_EQ(first.frames.size(), second.frames.size());
  struct Part {
    const char* name;
    bool (*same)(const Frame&, const Frame&);
  };
  const Part parts[] = {
      {"rigid bodies", [](const Frame& a, const Frame& b) { return a.bodies == b.bodies; }},
      {"object placements", [](const Frame& a, const Frame& b) { return a.objects == b.objects; }},
      {"particles", [](const Frame& a, const Frame& b) { return a.particles == b.particles; }},
      {"flow states", [](const Frame& a, const Frame& b) { return a.state == b.state; }},
  };
  for (const Part& part : parts) {
    for (size_t i = 0; i < first.frames.size(); ++i) {
      if (part.same(first.frames[i], second.frames[i])) continue;
      ADD_FAILURE() << part.name << " differ from frame " << i;
      break;
    }
  }
}

class ReplayTest : public FreshDataDir {
 protected:
  void FreshSave() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
};

TEST_F(ReplayTest, SameSeedPlaysTheSameRacesInAFreshWorld) {
  const Playthrough first = Play();
  const auto stirred = StirHeap();
  FreshSave();
  ExpectSame(first, Play());
}

// Two games alive in one process, stepped in turn with the same seed: each plays exactly the
// race the other plays (nothing of one world leaks into the other), and after the second has
// ended the first wins its next race too, through the scene reload and its templates.
TEST_F(ReplayTest, TwoGamesSideBySidePlayTheSameRace) {
  auto first = std::make_unique<Game>(Winner(3));
  auto second = std::make_unique<Game>(Winner(3));
  first->runner->Boot();
  second->runner->Boot();
  auto stage = [](Game& game) {
    const GameParam* param = GameParam::InstanceIn(game.world);
    return param ? param->CurrentStage() : 0;
  };
  const int startStage = stage(*first);
  int differFrom = -1;
  int frame = 0;
  for (; frame < kFrames / 2 && stage(*first) == startStage; ++frame) {
    first->runner->Step();
    second->runner->Step();
    if (differFrom < 0 && !(Capture(*first) == Capture(*second))) differFrom = frame;
  }
  EXPECT_EQ(differFrom, -1) << "the two games part ways at frame " << differFrom;
  ASSERT_EQ(stage(*first), startStage + 1) << "the first race was not won";
  EXPECT_EQ(stage(*second), stage(*first));

  second.reset();
  for (int more = 0; more < kFrames / 2 && stage(*first) == startStage + 1; ++more)
    first->runner->Step();
  EXPECT_EQ(stage(*first), startStage + 2) << "the first game stopped after the second ended";
}

#if defined(__unix__)
// One playthrough in a child process, sent back whole through a pipe.
Playthrough PlayInChild(bool stir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    std::vector<std::unique_ptr<char[]>> stirred;
    if (stir) stirred = StirHeap();
    const Playthrough run = Play();
    const int header[3] = {static_cast<int>(run.frames.size()), run.shardFrames, run.stageReached};
    auto put = [&](const void* p, size_t n) {
      for (auto* b = static_cast<const char*>(p); n > 0;) {
        const ssize_t w = write(fds[1], b, n);
        if (w <= 0) _exit(2);
        b += w;
        n -= static_cast<size_t>(w);
      }
    };
    put(header, sizeof header);
    put(run.frames.data(), run.frames.size() * sizeof(Frame));
    _exit(0);
  }
  close(fds[1]);
  Playthrough run;
  std::string bytes;
  char buf[65536];
  for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) > 0;)
    bytes.append(buf, static_cast<size_t>(r));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  int header[3] = {};
  if (bytes.size() < sizeof header) return run;
  std::memcpy(header, bytes.data(), sizeof header);
  run.shardFrames = header[1];
  run.stageReached = header[2];
  run.frames.resize(static_cast<size_t>(header[0]));
  if (bytes.size() == sizeof header + run.frames.size() * sizeof(Frame))
    std::memcpy(run.frames.data(), bytes.data() + sizeof header, run.frames.size() * sizeof(Frame));
  else
    run.frames.clear();
  return run;
}

// As two program runs: each child starts from the same process state, one of them on a stirred
// heap, and nothing of either run is left for the other to see.
TEST_F(ReplayTest, SameSeedPlaysTheSameRacesInAnotherProcess) {
  const Playthrough first = PlayInChild(false);
  FreshSave();
  ExpectSame(first, PlayInChild(true));
}
#endif

}  // namespace
