#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class Assets;
class AudioClip;

// Our own small synthesiser: turns sound recipes into samples when a clip loads, so the
// game ships recipes instead of recorded sound files.
class SoundSynth {
 public:
  // The one loudness every clip is levelled to, in LUFS as MomentaryLoudnessMax measures it:
  // loud enough on a phone's speaker, with room under the ceiling for the sharpest transient.
  static constexpr float kLoudness = -18.0f;
  // No sample of a levelled clip goes past this (-1 dBFS), so none ever clips.
  static constexpr float kPeakCeiling = 0.891f;

  // recipe.SampleCount() samples in -kPeakCeiling..kPeakCeiling at recipe.sampleRate, levelled
  // to kLoudness times the recipe's volume (less where the ceiling holds the peak down). The same
  // recipe always gives the same samples.
  static std::vector<float> Render(const SoundRecipe& recipe);

  // The asset loader of clips: the clip named name from the recipe sounds/<name>.json of the
  // content folder. A name is letters, digits, '_' and '-'. Faults throw a LoadError naming
  // the file and the field.
  static std::shared_ptr<AudioClip> LoadClip(std::string_view name, Assets& assets);
};

}  // namespace engine
