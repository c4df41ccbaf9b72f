/*
 * Builds clips from float or 16-bit samples, with the rate checked before the samples are taken
 * over.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Called from the initializer lists, so a rate of 0 throws before a clip exists and Length cannot
// divide by it.
int CheckedRate(int sampleRate) {
  if (sampleRate < 1) throw std::invalid_argument("AudioClip: sample rate must be at least 1 Hz");
  return sampleRate;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool seamlessLoop)
    : name_(std::move(name)),
      sampleRate_(CheckedRate(sampleRate)),
      floatSamples_(std::move(samples)),
      seamlessLoop_(seamlessLoop) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(CheckedRate(sampleRate)), int16Samples_(std::move(samples)) {}

}  // namespace engine
