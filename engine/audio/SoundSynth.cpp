#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// xorshift32: the same noise on every platform, unlike the standard distributions.
struct NoiseSource {
  std::uint32_t state;

  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Sweep(float from, float to, float u, SoundRecipe::Sweep sweep) {
  if (sweep == SoundRecipe::Sweep::Linear) return from + (to - from) * u;
  return from * std::pow(to / from, u);
}

// Softens the jump of a square or saw wave over one sample on each side, which keeps
// high notes from folding back as harsh aliases.
float PolyBlep(float phase, float step) {
  if (step <= 0.0f || step >= 0.5f) return 0.0f;
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float t = (phase - 1.0f) / step;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float EnvelopeAt(const SoundRecipe::Envelope& envelope, float t, float length) {
  float level = envelope.sustain;
  if (t < envelope.attack) {
    level = t / envelope.attack;
  } else if (t < envelope.attack + envelope.decay) {
    level = 1.0f - (1.0f - envelope.sustain) * (t - envelope.attack) / envelope.decay;
  }
  if (envelope.release > 0.0f) level *= std::min(1.0f, (length - t) / envelope.release);
  return std::max(level, 0.0f);
}

// Pitch, vibrato and cutoff change slowly, so they are worked out once per block of this
// many samples rather than per sample: well under a millisecond, too short to hear.
constexpr std::size_t kControlBlock = 16;

// Adds one sounding of a layer, from sample `first` on, into out.
void AddLayer(const SoundRecipe::Layer& layer, std::size_t first, int sampleRate, NoiseSource& noise,
              std::vector<float>& out) {
  if (first >= out.size()) return;
  const auto rate = static_cast<float>(sampleRate);
  const auto count = static_cast<std::size_t>(std::lround(layer.length * rate));
  const std::size_t end = std::min(out.size(), first + count);
  float phase = 0.0f;
  float held = noise.Next();
  float smoothed = 0.0f;
  float step = 0.0f;
  float smoothing = 0.0f;
  for (std::size_t i = first; i < end; ++i) {
    const float t = static_cast<float>(i - first) / rate;
    if ((i - first) % kControlBlock == 0) {
      const float u = t / layer.length;
      float frequency = Sweep(layer.frequency, layer.frequencyEnd, u, layer.sweep);
      if (layer.vibratoDepth > 0.0f) {
        frequency *= 1.0f + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
      }
      step = frequency / rate;
      if (layer.filter != SoundRecipe::Filter::None) {
        const float cutoff = Sweep(layer.cutoff, layer.cutoffEnd, u, SoundRecipe::Sweep::Exponential);
        smoothing = 1.0f - std::exp(-kTwoPi * cutoff / rate);
      }
    }

    float x = 0.0f;
    switch (layer.wave) {
      case SoundRecipe::Wave::Sine:
        x = std::sin(kTwoPi * phase);
        break;
      case SoundRecipe::Wave::Square:
        x = (phase < layer.duty ? 1.0f : -1.0f) + PolyBlep(phase, step) -
            PolyBlep(std::fmod(phase + 1.0f - layer.duty, 1.0f), step);
        break;
      case SoundRecipe::Wave::Saw:
        x = 2.0f * phase - 1.0f - PolyBlep(phase, step);
        break;
      case SoundRecipe::Wave::Triangle:
        x = 1.0f - 4.0f * std::fabs(phase - 0.5f);
        break;
      case SoundRecipe::Wave::Noise:
        x = held;
        break;
    }
    phase += step;
    if (phase >= 1.0f) {
      phase -= std::floor(phase);
      held = noise.Next();
    }

    if (layer.filter != SoundRecipe::Filter::None) {
      smoothed += smoothing * (x - smoothed);
      x = layer.filter == SoundRecipe::Filter::LowPass ? smoothed : x - smoothed;
    }
    out[i] += layer.volume * EnvelopeAt(layer.envelope, t, layer.length) * x;
  }
}

// Every sounding of a layer, each repeat in turn on one noise sequence.
void AddSoundings(const SoundRecipe::Layer& layer, int sampleRate, std::vector<float>& out) {
  NoiseSource noise{layer.seed};
  for (int k = 0; k < layer.repeatCount; ++k) {
    const float start = layer.start + static_cast<float>(k) * layer.repeatInterval;
    AddLayer(layer, static_cast<std::size_t>(std::lround(start * static_cast<float>(sampleRate))), sampleRate, noise,
             out);
  }
}

// Each layer is made crossfade samples longer than the loop, and its overflow is faded into
// the loop's start while the start fades in: the loop's first sample is the one that would have
// followed its last. A tone holding whole cycles over the loop meets itself in phase, so its
// two halves add straight; noise meets other noise, so it fades at equal power and holds its
// level through the seam.
void MixLoop(const SoundRecipe& recipe, std::vector<float>& out) {
  const std::size_t length = out.size();
  const auto crossfade = std::min(
      length, static_cast<std::size_t>(std::lround(recipe.LoopCrossfade() * static_cast<float>(recipe.sampleRate))));
  std::vector<float> layerOut(length + crossfade);
  for (const SoundRecipe::Layer& layer : recipe.layers) {
    std::fill(layerOut.begin(), layerOut.end(), 0.0f);
    AddSoundings(layer, recipe.sampleRate, layerOut);
    const bool noise = layer.wave == SoundRecipe::Wave::Noise;
    for (std::size_t i = 0; i < length; ++i) {
      if (i >= crossfade) {
        out[i] += layerOut[i];
        continue;
      }
      const float u = static_cast<float>(i) / static_cast<float>(crossfade);
      const float in = noise ? std::sin(0.25f * kTwoPi * u) : u;
      const float overflow = noise ? std::cos(0.25f * kTwoPi * u) : 1.0f - u;
      out[i] += in * layerOut[i] + overflow * layerOut[length + i];
    }
  }
}

// Brings the mix to the game's one loudness times the recipe's volume, unless that would push
// a sample past the peak ceiling: then the peak sits at the ceiling and the clip is that much
// quieter. Nothing is ever clipped.
void Level(const SoundRecipe& recipe, std::vector<float>& out) {
  const float peak = SamplePeak(out);
  if (!(peak > 0.0f)) return;
  const float loudness = MomentaryLoudnessMax(out, recipe.sampleRate);
  const float gain = std::min(std::pow(10.0f, (SoundSynth::kLoudness - loudness) / 20.0f) * recipe.volume,
                              SoundSynth::kPeakCeiling / peak);
  for (float& sample : out) sample *= gain;
}

bool PlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe) {
  std::vector<float> out(recipe.SampleCount(), 0.0f);
  if (recipe.loop) {
    MixLoop(recipe, out);
  } else {
    for (const SoundRecipe::Layer& layer : recipe.layers) AddSoundings(layer, recipe.sampleRate, out);
  }
  Level(recipe, out);
  return out;
}

std::shared_ptr<AudioClip> SoundSynth::LoadClip(std::string_view name, Assets& assets) {
  if (!PlainName(name)) {
    throw LoadError("sound name \"" + std::string(name) + "\" is not a plain name (letters, digits, '_' and '-')");
  }
  const std::string file = "sounds/" + std::string(name) + ".json";
  const SoundRecipe recipe = SoundRecipe::Parse(assets.ReadText(file), assets.PathOf(file).string());
  return std::make_shared<AudioClip>(std::string(name), recipe.sampleRate, Render(recipe), recipe.loop);
}

}  // namespace engine
