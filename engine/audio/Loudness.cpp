#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// One second-order section, run in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting filter, made for any sample rate from their analogue
// prototypes (the shelf and the high-pass of ITU-R BS.1770) by the bilinear transform.
Biquad HighShelf(int sampleRate) {
  constexpr double kFrequency = 1681.974450955533;
  constexpr double kGainDb = 3.999843853973347;
  constexpr double kQ = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * kFrequency / sampleRate);
  const double vh = std::pow(10.0, kGainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / kQ + k * k;
  return {(vh + vb * k / kQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

Biquad HighPass(int sampleRate) {
  constexpr double kFrequency = 38.13547087602444;
  constexpr double kQ = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * kFrequency / sampleRate);
  const double a0 = 1.0 + k / kQ + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

}  // namespace

float MomentaryLoudnessMax(std::span<const float> samples, int sampleRate) {
  // energy[i]: the K-weighted energy of the first i samples, so any window's sum is one difference.
  std::vector<double> energy(samples.size() + 1, 0.0);
  Biquad shelf = HighShelf(sampleRate);
  Biquad highPass = HighPass(sampleRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double weighted = highPass.Run(shelf.Run(samples[i]));
    energy[i + 1] = energy[i] + weighted * weighted;
  }
  const auto window = static_cast<std::size_t>(std::lround(0.4 * sampleRate));
  const auto hop = static_cast<std::size_t>(std::lround(0.1 * sampleRate));
  double loudest = 0.0;
  const auto windowEnergy = [&](std::size_t start) {
    const std::size_t end = std::min(samples.size(), start + window);
    return energy[end] - energy[start];
  };
  const std::size_t lastStart = samples.size() > window ? samples.size() - window : 0;
  for (std::size_t start = 0; start < lastStart; start += hop) loudest = std::max(loudest, windowEnergy(start));
  // The last window ends with the clip, so no tail shorter than a hop goes unheard.
  loudest = std::max(loudest, windowEnergy(lastStart));
  if (!(loudest > 0.0)) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(-0.691 + 10.0 * std::log10(loudest / static_cast<double>(window)));
}

float SamplePeak(std::span<const float> samples) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
