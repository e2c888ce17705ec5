#pragma once
// A quick kick of the object's scale that settles back to its resting scale: a size change that
// starts at `from` times the rest and springs back with an overshoot, and a bump that swells and
// returns. Both play together; a new punch restarts from where the scale is now.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class ScalePunch : public engine::Behaviour {
 public:
  // Authored.
  float m_Time = 0.35f;

  // Starts at `from` times the resting scale (1: no jump) and swells by `bump` at mid-time.
  void Punch(float from, float bump);
  bool IsPlaying() const { return playing_; }
  // The magnification of the resting scale `elapsed` seconds into a punch of `time` seconds.
  static float Magnification(float from, float bump, float elapsed, float time);

  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 rest_{1};
  float from_ = 1;
  float bump_ = 0;
  float elapsed_ = 0;
  bool playing_ = false;
};
