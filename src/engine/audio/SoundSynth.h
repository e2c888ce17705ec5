#pragma once
// Our sound effects are not recordings: each is a small JSON recipe of layers (a tone or noise,
// an envelope, a pitch slide) rendered to PCM when loaded.
//
// {"sampleRate": 22050, "gain": 0.8, "layers": [
//   {"wave": "square", "start": 0, "length": 0.1, "freq": 880, "freqEnd": 1760, "gain": 0.5,
//    "attack": 0.005, "decay": 0.03, "sustain": 0.6, "release": 0.04}]}
//
// wave: sine, square, triangle, saw or noise. freqEnd slides the pitch exponentially over the
// layer (noise ignores both; "lowpass" 0..1 darkens it). "duty" shapes the square,
// "vibratoHz"/"vibratoDepth" (semitones) wobble the pitch.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// Null with `error` set when the recipe is broken.
AudioClipPtr SynthesizeSound(std::string name, const nlohmann::json& recipe, std::string& error);
// Where nobody can hear them (a run without an audio device) recipes are still read and
// checked and each clip keeps its length, so what plays and for how long stays the same, but
// the samples are left silent instead of rendered. Heard by default; process-wide.
void SetSoundsHeard(bool heard);
// Deferred, a recipe is read and checked at once and its clip knows its length, but its samples
// are rendered only when first asked for or by RenderDeferredSound: a page starts sooner without
// them. Off by default; for a single thread.
void SetSoundsDeferred(bool deferred);
// Renders the shortest deferred clip still waiting; false when none is.
bool RenderDeferredSound();
// Loads the recipe at a resource path (such as "Sounds/Win"). A missing or broken recipe logs an
// error naming it and gives null.
AudioClipPtr LoadSoundRecipe(std::string_view resourcePath);

}  // namespace engine
