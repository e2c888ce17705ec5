#pragma once
// The weight of a hit on screen: a short hold of the drawn picture (the simulation runs on) and
// a mild shake of the main camera. Looks only, so a race plays the same with or without it.
namespace ImpactFeel {

struct Kick {
  float shake = 0;      // world units across the view
  float shakeTime = 0;  // seconds of game time
  int holdFrames = 0;   // frames drawn as the hit's frame
};

// The player's top smashed a wall or an enemy.
inline constexpr Kick kSmash{0.10f, 0.22f, 3};
// The player's top met the rival's; losing the fight hits harder.
inline constexpr Kick kFight{0.14f, 0.28f, 3};
inline constexpr Kick kFightLost{0.20f, 0.36f, 3};

// Through the current world's main camera; nothing without one.
void Play(const Kick& kick);

}  // namespace ImpactFeel
