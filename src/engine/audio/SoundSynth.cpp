/*
 * Turns a JSON recipe into a 16-bit mono clip. LoadSoundRecipe fetches and parses the text,
 * SynthesizeSound checks it into layers, Render adds each layer to a float buffer, and Mix scales
 * the sum to PCM. Two process-wide flags, read as each clip is made, choose between silence,
 * rendering at once and rendering later, so they must be set before the recipes are loaded. A
 * deferred clip carries its own layers and waits in a shared list that RenderDeferredSound works
 * through.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Bounds a clip's memory: 10 s at the highest rate, 48000 Hz, is 480000 samples.
constexpr float kMaxSeconds = 10.0f;
constexpr size_t kMaxLayers = 64;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Layer {
  Wave wave = Wave::Sine;
  float start = 0, length = 0, freq = 440, freqEnd = 0, gain = 1;
  float attack = 0.005f, decay = 0, sustain = 1, release = 0.01f;
  float duty = 0.5f, lowpass = 0, vibratoHz = 0, vibratoDepth = 0;
};

// In the order of Wave, because ReadLayer casts the index of the name found here to the enum.
constexpr std::array<std::string_view, 5> kWaveNames{"sine", "square", "triangle", "saw", "noise"};

// Every bound keeps the rendering finite and short; faults are collected with their place.
void ReadLayer(const JsonReader& in, Layer& l) {
  if (!in.ExpectObject()) return;
  if (!in.Has("wave")) {
    in.Fault("\"wave\" missing");
  } else if (!in.Child("wave").Value().is_string()) {
    in.Child("wave").Fault(JsonReader::TypeFault("a wave name", in.Child("wave").Value()));
  } else {
    std::string wave;
    in.Read("wave", wave);
    size_t index = kWaveNames.size();
    for (size_t i = 0; i < kWaveNames.size(); ++i)
      if (kWaveNames[i] == wave) index = i;
    if (index == kWaveNames.size())
      in.Child("wave").Fault("unknown wave \"" + Printable(wave) + "\"");
    else
      l.wave = static_cast<Wave>(index);
  }
  in.Read("start", l.start, 0.0f, kMaxSeconds);
  in.Read("length", l.length, 0.0f, kMaxSeconds);
  in.Read("freq", l.freq, 0.0f, 20000.0f);
  in.Read("freqEnd", l.freqEnd, 0.0f, 20000.0f);
  in.Read("gain", l.gain, 0.0f, 16.0f);
  in.Read("attack", l.attack, 0.0f, kMaxSeconds);
  in.Read("decay", l.decay, 0.0f, kMaxSeconds);
  in.Read("sustain", l.sustain, 0.0f, 1.0f);
  in.Read("release", l.release, 0.0f, kMaxSeconds);
  in.Read("duty", l.duty, 0.0f, 1.0f);
  in.Read("lowpass", l.lowpass, 0.0f, 1.0f);
  in.Read("vibratoHz", l.vibratoHz, 0.0f, 1000.0f);
  in.Read("vibratoDepth", l.vibratoDepth, 0.0f, 48.0f);
  // Without a slide both ends are equal, which makes the ratio in Render 1.
  if (l.freqEnd <= 0) l.freqEnd = l.freq;
  if (l.length <= 0 || l.start + l.length > kMaxSeconds)
    in.Fault("start and length must lie within 0.." + std::to_string(int(kMaxSeconds)) +
             " s with a positive length");
  // The slide of a tone divides by freq; noise never uses that result.
  if (l.wave != Wave::Noise && l.freq <= 0) in.Child("freq").Fault("\"freq\" must be above 0 Hz");
  // A duty of 0 or 1 would hold the square wave at one level, with no tone left.
  l.duty = std::clamp(l.duty, 0.05f, 0.95f);
  // At 1 the filter in Render would take in nothing of the new noise and stay at 0.
  l.lowpass = std::clamp(l.lowpass, 0.0f, 0.99f);
}

float Envelope(const Layer& l, float t) {
  float a;
  if (t < l.attack)
    a = t / l.attack;
  else if (t < l.attack + l.decay)
    a = 1.0f - (1.0f - l.sustain) * (t - l.attack) / l.decay;
  else
    a = l.sustain;
  const float left = l.length - t;
  if (left < l.release) a *= std::max(left, 0.0f) / l.release;
  return a;
}

void Render(const Layer& l, int rate, std::vector<float>& mix) {
  const size_t first = static_cast<size_t>(l.start * rate);
  const size_t count = static_cast<size_t>(l.length * rate);
  double phase = 0;
  // The fixed seed makes a recipe give the same noise on each rendering.
  uint32_t noise = 0x9E3779B9u;
  float smooth = 0;
  const float ratio = l.freqEnd / l.freq;
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float s;
    if (l.wave == Wave::Noise) {
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits, 0 to 16777215, are mapped to -1 up to just below 1.
      const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      // With lowpass 0.9 the output moves only a tenth of the way to each new value, which dulls
      // the fast changes; 0 leaves the noise as it is.
      smooth = smooth * l.lowpass + white * (1.0f - l.lowpass);
      s = smooth;
    } else {
      // Equal times give equal musical steps: from 880 to 1760 Hz the halfway pitch is about 1245
      // Hz, not 1320.
      float f = l.freq * std::pow(ratio, t / l.length);
      if (l.vibratoHz > 0)
        f *= std::pow(2.0f, l.vibratoDepth / 12.0f * std::sin(kTwoPi * l.vibratoHz * t));
      // The phase is summed step by step rather than taken from f x t, so a changing pitch bends
      // the wave without jumps. Wrapping it to 0..1 keeps it precise.
      phase += static_cast<double>(f) / rate;
      phase -= std::floor(phase);
      const float p = static_cast<float>(phase);
      switch (l.wave) {
        case Wave::Sine:
          s = std::sin(kTwoPi * p);
          break;
        case Wave::Square:
          s = p < l.duty ? 1.0f : -1.0f;
          break;
        case Wave::Triangle:
          s = 4.0f * std::abs(p - 0.5f) - 1.0f;
          break;
        default:
          s = 2.0f * p - 1.0f;
          break;
      }
    }
    mix[first + i] += s * l.gain * Envelope(l, t);
  }
}

}  // namespace

namespace {
std::atomic<bool> soundsHeard{true};
bool soundsDeferred = false;
// Deferred clips not yet rendered; expired ones are dropped as they are met.
std::vector<std::weak_ptr<const AudioClip>>& Pending() {
  static std::vector<std::weak_ptr<const AudioClip>> pending;
  return pending;
}

std::vector<int16_t> Mix(const std::vector<Layer>& layers, size_t samples, int sampleRate,
                         float gain) {
  std::vector<float> mix(samples, 0.0f);
  for (const Layer& l : layers) Render(l, sampleRate, mix);
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767));
  return pcm;
}
}  // namespace

void SetSoundsHeard(bool heard) {
  soundsHeard = heard;
}

void SetSoundsDeferred(bool deferred) {
  soundsDeferred = deferred;
}

// Does one clip a call, so that the caller can spread the work. The list holds weak pointers, so a
// clip nobody owns any more is dropped unrendered; the one rendered here leaves the list on a
// later call, once it reports Rendered(). Of equally short clips the earliest goes first.
bool RenderDeferredSound() {
  auto& pending = Pending();
  std::shared_ptr<const AudioClip> shortest;
  for (size_t i = 0; i < pending.size();) {
    std::shared_ptr<const AudioClip> clip = pending[i].lock();
    if (!clip || clip->Rendered()) {
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!shortest || clip->Length() < shortest->Length()) shortest = clip;
    ++i;
  }
  if (!shortest) return false;
  shortest->Render();
  return true;
}

AudioClipPtr SynthesizeSound(std::string name, const nlohmann::json& recipe, std::string& error) {
  error.clear();
  JsonFaults faults;
  const JsonReader root(recipe, faults);
  float rate = 22050, gain = 1;
  std::vector<Layer> parsed;
  if (root.ExpectObject()) {
    root.Read("sampleRate", rate, 8000.0f, 48000.0f);
    root.Read("gain", gain, 0.0f, 16.0f);
    if (!root.Child("layers").Value().is_array() || root.Child("layers").Value().empty())
      root.Child("layers").Fault("\"layers\" must be a non-empty array");
    else
      root.ReadList("layers", parsed, ReadLayer, kMaxLayers);
  }
  // Checked only after the whole recipe is read, so the summary covers the faults of all layers at
  // once.
  if (!faults.Empty()) {
    error = faults.Summary();
    return nullptr;
  }
  float end = 0;
  for (const Layer& l : parsed) end = std::max(end, l.start + l.length);
  const int sampleRate = static_cast<int>(rate);
  // Rounded up so that the last part of a sample is kept: 0.15 s at 22050 Hz is 3307.5, so 3308
  // samples.
  const size_t samples = static_cast<size_t>(std::ceil(end * sampleRate));
  // Tested before the deferral: a silent clip has nothing to render later.
  if (!soundsHeard)
    return std::make_shared<AudioClip>(std::move(name), sampleRate,
                                       std::vector<int16_t>(samples, 0));
  if (soundsDeferred) {
    // The closure owns the layers, since parsed is gone when it runs, and uses the same sample
    // count that the clip is given now.
    auto clip =
        std::make_shared<const AudioClip>(std::move(name), sampleRate, samples,
                                          [layers = std::move(parsed), samples, sampleRate, gain] {
                                            return Mix(layers, samples, sampleRate, gain);
                                          });
    Pending().push_back(clip);
    return clip;
  }
  return std::make_shared<AudioClip>(std::move(name), sampleRate,
                                     Mix(parsed, samples, sampleRate, gain));
}

// The path also becomes the clip's name. Each call makes a new clip, so callers that want to share
// one must keep it.
AudioClipPtr LoadSoundRecipe(std::string_view resourcePath) {
  const std::string path(resourcePath);
  auto text = Resources::LoadText(path);
  if (!text) {
    log::Error("Sound recipe \"{0}\": missing", path);
    return nullptr;
  }
  JsonFaults faults;
  const auto json = ParseJson(*text, faults);
  if (!json) {
    log::Error("Sound recipe \"{0}\": {1}", path, faults.Summary());
    return nullptr;
  }
  std::string error;
  auto clip = SynthesizeSound(path, *json, error);
  if (!clip) log::Error("Sound recipe \"{0}\": {1}", path, error);
  return clip;
}

}  // namespace engine
