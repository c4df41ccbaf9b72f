#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// How a sound is made: a few oscillator layers mixed into one clip. Recipes are small JSON
// files under game/content/sounds/; docs/audio.md describes the format. SoundSynth turns a
// recipe into samples.
struct SoundRecipe {
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  enum class Sweep { Linear, Exponential };
  enum class Filter { None, LowPass, HighPass };

  // Linear attack from 0 to 1, decay to the sustain level, and a release that fades the
  // layer's last seconds to 0. Seconds, except the sustain level (0..1).
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
  };

  struct Layer {
    Wave wave = Wave::Sine;
    // Seconds from the clip's start to the layer's first sound.
    float start = 0.0f;
    // Seconds the layer sounds, each time it repeats.
    float length = 0.0f;
    // Hz at the layer's start and end; for noise, how often a new random value is drawn.
    float frequency = 440.0f;
    float frequencyEnd = 440.0f;
    Sweep sweep = Sweep::Exponential;
    // A wobble of the frequency: rate in Hz, depth as a fraction of the frequency.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    // Square waves: the part of each period spent high, 0..1.
    float duty = 0.5f;
    float volume = 1.0f;
    Envelope envelope;
    Filter filter = Filter::None;
    // Hz at the layer's start and end, swept exponentially.
    float cutoff = 0.0f;
    float cutoffEnd = 0.0f;
    // The layer sounds repeatCount times, repeatInterval seconds apart.
    int repeatCount = 1;
    float repeatInterval = 0.0f;
    // Noise only: the start of the layer's random sequence, so a recipe always sounds the same.
    std::uint32_t seed = 1;
  };

  // Hz.
  int sampleRate = 22050;
  // Seconds: the recipe's own length, or else the end of its last layer.
  float length = 0.0f;
  // The clip's level against the game's one loudness (SoundSynth levels every clip to it):
  // 1 plays at it, 0.5 at half its amplitude.
  float volume = 1.0f;
  // Made to loop: its end runs seamlessly into its start. A loop needs its own length.
  bool loop = false;
  std::vector<Layer> layers;

  std::size_t SampleCount() const;
  // A loop's layers sound this many seconds past its end, and that overflow is faded into the
  // loop's start: half a second, or half the loop when it is shorter.
  float LoopCrossfade() const;

  // Reads a recipe. Every fault throws a LoadError naming file and field:
  // "sounds/coin.json: layers[1].wave: unknown value "sinus" (...)".
  static SoundRecipe Parse(std::string_view text, std::string_view file);
};

}  // namespace engine
