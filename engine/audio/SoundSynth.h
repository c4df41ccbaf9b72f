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
  // recipe.SampleCount() samples in -1..1 at recipe.sampleRate. The same recipe always
  // gives the same samples.
  static std::vector<float> Render(const SoundRecipe& recipe);

  // The asset loader of clips: the clip named name from the recipe sounds/<name>.json of the
  // content folder. A name is letters, digits, '_' and '-'. Faults throw a LoadError naming
  // the file and the field.
  static std::shared_ptr<AudioClip> LoadClip(std::string_view name, Assets& assets);
};

}  // namespace engine
