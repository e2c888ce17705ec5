#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kMaxSeconds = 10.0f;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Layer {
  Wave wave = Wave::Sine;
  float start = 0, length = 0, freq = 440, freqEnd = 0, gain = 1;
  float attack = 0.005f, decay = 0, sustain = 1, release = 0.01f;
  float duty = 0.5f, lowpass = 0, vibratoHz = 0, vibratoDepth = 0;
};

// Reads an optional number; a present key that is not a number is an error.
bool Number(const nlohmann::json& obj, const char* key, float& out, std::string& error,
            const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) {
    error = where + "\"" + key + "\" is not a number";
    return false;
  }
  out = it->get<float>();
  if (!std::isfinite(out)) {
    error = where + "\"" + key + "\" is not finite";
    return false;
  }
  return true;
}

bool ParseLayer(const nlohmann::json& j, size_t index, Layer& l, std::string& error) {
  const std::string where = "layer " + std::to_string(index) + ": ";
  if (!j.is_object()) {
    error = where + "not an object";
    return false;
  }
  auto w = j.find("wave");
  if (w == j.end() || !w->is_string()) {
    error = where + "\"wave\" missing";
    return false;
  }
  const std::string wave = w->get<std::string>();
  if (wave == "sine")
    l.wave = Wave::Sine;
  else if (wave == "square")
    l.wave = Wave::Square;
  else if (wave == "triangle")
    l.wave = Wave::Triangle;
  else if (wave == "saw")
    l.wave = Wave::Saw;
  else if (wave == "noise")
    l.wave = Wave::Noise;
  else {
    error = where + "unknown wave \"" + wave + "\"";
    return false;
  }
  for (auto [key, field] : {std::pair{"start", &l.start},
                            {"length", &l.length},
                            {"freq", &l.freq},
                            {"freqEnd", &l.freqEnd},
                            {"gain", &l.gain},
                            {"attack", &l.attack},
                            {"decay", &l.decay},
                            {"sustain", &l.sustain},
                            {"release", &l.release},
                            {"duty", &l.duty},
                            {"lowpass", &l.lowpass},
                            {"vibratoHz", &l.vibratoHz},
                            {"vibratoDepth", &l.vibratoDepth}}) {
    if (!Number(j, key, *field, error, where)) return false;
  }
  if (l.freqEnd <= 0) l.freqEnd = l.freq;
  if (l.length <= 0 || l.start < 0 || l.start + l.length > kMaxSeconds) {
    error = where + "start and length must lie within 0.." + std::to_string(int(kMaxSeconds)) +
            " s with a positive length";
    return false;
  }
  if (l.wave != Wave::Noise && (l.freq <= 0 || l.freq > 20000 || l.freqEnd > 20000)) {
    error = where + "\"freq\" must be in (0, 20000] Hz";
    return false;
  }
  if (l.attack < 0 || l.decay < 0 || l.release < 0) {
    error = where + "envelope times must not be negative";
    return false;
  }
  l.duty = std::clamp(l.duty, 0.05f, 0.95f);
  l.lowpass = std::clamp(l.lowpass, 0.0f, 0.99f);
  l.sustain = std::clamp(l.sustain, 0.0f, 1.0f);
  return true;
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
  uint32_t noise = 0x9E3779B9u;
  float smooth = 0;
  const float ratio = l.freqEnd / l.freq;
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float s;
    if (l.wave == Wave::Noise) {
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      smooth = smooth * l.lowpass + white * (1.0f - l.lowpass);
      s = smooth;
    } else {
      float f = l.freq * std::pow(ratio, t / l.length);
      if (l.vibratoHz > 0)
        f *= std::pow(2.0f, l.vibratoDepth / 12.0f * std::sin(kTwoPi * l.vibratoHz * t));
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

AudioClipPtr SynthesizeSound(std::string name, const nlohmann::json& recipe, std::string& error) {
  error.clear();
  if (!recipe.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  float rate = 22050, gain = 1;
  if (!Number(recipe, "sampleRate", rate, error, "") || !Number(recipe, "gain", gain, error, ""))
    return nullptr;
  if (rate < 8000 || rate > 48000) {
    error = "\"sampleRate\" must be in 8000..48000";
    return nullptr;
  }
  auto layers = recipe.find("layers");
  if (layers == recipe.end() || !layers->is_array() || layers->empty()) {
    error = "\"layers\" must be a non-empty array";
    return nullptr;
  }
  std::vector<Layer> parsed(layers->size());
  float end = 0;
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (!ParseLayer((*layers)[i], i, parsed[i], error)) return nullptr;
    end = std::max(end, parsed[i].start + parsed[i].length);
  }
  const int sampleRate = static_cast<int>(rate);
  std::vector<float> mix(static_cast<size_t>(std::ceil(end * sampleRate)), 0.0f);
  for (const Layer& l : parsed) Render(l, sampleRate, mix);
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767));
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(pcm));
}

AudioClipPtr LoadSoundRecipe(std::string_view resourcePath) {
  const std::string path(resourcePath);
  auto text = Resources::LoadText(path);
  if (!text) {
    log::Error("Sound recipe \"{0}\": missing", path);
    return nullptr;
  }
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    log::Error("Sound recipe \"{0}\": not valid JSON", path);
    return nullptr;
  }
  std::string error;
  auto clip = SynthesizeSound(path, json, error);
  if (!clip) log::Error("Sound recipe \"{0}\": {1}", path, error);
  return clip;
}

}  // namespace engine
