#pragma once

#include <span>

namespace engine {

// How loud a clip sounds, the way broadcast loudness meters hear it: the signal is K-weighted
// (a gentle lift above 1.5 kHz and a cut of the deepest rumble, as ears weigh pitches), its
// mean square taken over a 400 ms window sliding by 100 ms, and the loudest window counts, in
// LUFS (-0.691 + 10 log10 of the mean square). A clip shorter than the window counts as that
// clip in 400 ms of silence, so a click measures quieter than a held note of the same height.
// Silence measures minus infinity.
float MomentaryLoudnessMax(std::span<const float> samples, int sampleRate);

// The largest magnitude of any sample; 0 for no samples.
float SamplePeak(std::span<const float> samples);

}  // namespace engine
