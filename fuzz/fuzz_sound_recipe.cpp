// Feeds arbitrary bytes to the sound recipe reader; a recipe it accepts is synthesised, and its
// samples must be numbers in -1..1. Reading must refuse with a LoadError, never crash.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/LoadError.h"

namespace {

// Long recipes are only read, not played: synthesising seconds of many layers per input would
// slow the search to a crawl without reaching other code.
constexpr std::size_t kMostSamplesPlayed = 1u << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SoundRecipe recipe;
  try {
    recipe = engine::SoundRecipe::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const engine::LoadError&) {
    return 0;
  }
  if (recipe.SampleCount() * recipe.layers.size() > kMostSamplesPlayed) return 0;
  const auto samples = engine::SoundSynth::Render(recipe);
  if (samples.size() != recipe.SampleCount()) __builtin_trap();
  for (const float s : samples) {
    if (!(std::abs(s) <= 1.0f)) __builtin_trap();
  }
  return 0;
}
