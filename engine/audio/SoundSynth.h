#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class AudioClip;

// Our own small synthesiser: turns sound recipes into samples when a clip loads, so the
// game ships recipes instead of recorded sound files.
class SoundSynth {
 public:
  // recipe.SampleCount() samples in -1..1 at recipe.sampleRate. The same recipe always
  // gives the same samples.
  static std::vector<float> Render(const SoundRecipe& recipe);

  // The clip of the recipe <directory>/<name>.json, named name. A name is letters, digits,
  // '_' and '-'. Faults throw std::runtime_error naming the file and field.
  static std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& directory, std::string_view name);
};

}  // namespace engine
