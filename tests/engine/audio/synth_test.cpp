#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/LoadError.h"

namespace engine {
namespace {


// The message of the error a recipe raises, or "" when it reads cleanly.
std::string ParseError(const std::string& text) {
  try {
    SoundRecipe::Parse(text, "sounds/bad.json");
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

int ZeroCrossings(const std::vector<float>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  }
  return crossings;
}

TEST(SoundSynth, EveryGameSoundHasItsRecipesLengthAndIsHeard) {
  Assets assets(SNEAK_CONTENT_DIR);
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets.PathOf("sounds"))) {
    if (entry.path().extension() != ".json") continue;
    ++recipes;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const SoundRecipe recipe = SoundRecipe::Parse(assets.ReadText("sounds/" + name + ".json"), name);
    const auto clip = SoundSynth::LoadClip(name, assets);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), recipe.sampleRate);
    EXPECT_EQ(clip->SampleCount(), static_cast<std::size_t>(std::lround(recipe.length * recipe.sampleRate)));
    EXPECT_NEAR(clip->Length(), recipe.length, 1e-3f);
    float peak = 0.0f;
    for (float s : clip->FloatSamples()) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_GT(recipes, 0) << "no recipes under " << assets.PathOf("sounds");
}

TEST(SoundSynth, LengthComesFromTheRecipeOrItsLastLayer) {
  struct Case {
    const char* recipe;
    float length;
  };
  const Case cases[] = {
      {R"({"length": 0.5, "layers": [{"wave": "sine", "length": 2}]})", 0.5f},
      {R"({"length": 0.5, "layers": [{"wave": "sine", "start": 0.2}]})", 0.5f},
      {R"({"layers": [{"wave": "sine", "start": 0.1, "length": 0.2, "repeat": {"count": 3, "interval": 0.25}},
                      {"wave": "noise", "length": 0.3}]})",
       0.8f},
  };
  for (const Case& c : cases) {
    const SoundRecipe recipe = SoundRecipe::Parse(c.recipe, "sounds/test.json");
    EXPECT_NEAR(recipe.length, c.length, 1e-6f) << c.recipe;
    EXPECT_EQ(SoundSynth::Render(recipe).size(), static_cast<std::size_t>(std::lround(c.length * 22050.0f)));
  }
}

TEST(SoundSynth, OscillatorsRunAtTheirFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    const std::string text = std::string(R"({"sampleRate": 22050, "layers": [{"wave": ")") + wave +
                             R"(", "length": 1, "frequency": 441, "envelope": {"attack": 0, "release": 0}}]})";
    const auto samples = SoundSynth::Render(SoundRecipe::Parse(text, "sounds/test.json"));
    EXPECT_NEAR(ZeroCrossings(samples), 882, 4) << wave;
  }
}

TEST(SoundSynth, ASweepEndsAtItsTargetFrequency) {
  const auto samples = SoundSynth::Render(SoundRecipe::Parse(
      R"({"layers": [{"wave": "sine", "length": 1, "frequency": 200, "frequencyEnd": 2000, "sweep": "linear"}]})",
      "sounds/test.json"));
  const std::vector<float> firstTenth(samples.begin(), samples.begin() + 2205);
  const std::vector<float> lastTenth(samples.end() - 2205, samples.end());
  EXPECT_NEAR(ZeroCrossings(firstTenth), 2 * 29, 3) << "mean of 200..380 Hz over 0.1 s";
  EXPECT_NEAR(ZeroCrossings(lastTenth), 2 * 191, 4) << "mean of 1820..2000 Hz over 0.1 s";
}

TEST(SoundRecipe, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* recipe;
    const char* field;
  };
  const Case cases[] = {
      {R"({"layers": [{"wave": "sinus", "length": 1}]})", "layers[0].wave: expected one of sine, square, saw, triangle, noise, got \"sinus\""},
      {R"({"layers": [{"wave": "sine", "length": 1, "frequncy": 3}]})", "layers[0].frequncy: unknown key"},
      {R"({"layers": [{"wave": "sine", "length": 1, "envelope": {"attack": "fast"}}]})",
       "layers[0].envelope.attack: expected a number from 0 to 10, got \"fast\""},
      {R"({"layers": [{"wave": "sine", "length": 1}, {"wave": "saw", "length": 1, "volume": 3}]})",
       "layers[1].volume: expected a number from 0 to 1, got 3"},
      {R"({"layers": [{"wave": "sine", "length": 1, "duty": 0.3}]})", "layers[0].duty: only square"},
      {R"({"layers": [{"wave": "noise", "length": 1, "filter": {"type": "lowpass"}}]})",
       "layers[0].filter.cutoff: missing"},
      {R"({"layers": [{"wave": "sine"}]})", "layers[0].length: missing"},
      {R"({"length": 1, "layers": [{"wave": "sine", "start": 1.5}]})", "layers[0].start: the layer starts after"},
      {R"({"layers": [{"wave": "sine", "length": 9, "repeat": {"count": 2, "interval": 5}}]})", "length: the layers run"},
      {R"({"sampleRate": 22050.5, "layers": [{"wave": "sine", "length": 1}]})", "sampleRate: expected a whole number from 8000 to 48000, got 22050.5"},
      {R"({"layers": []})", "layers: needs at least one layer"},
      {R"({"layers": [3]})", "layers[0]: expected a layer, an object, got 3"},
      {R"({"volume": 1})", "layers: missing"},
      {R"([1, 2])", "expected a sound recipe"},
      {R"({"layers": [)", "not valid JSON"},
      // A number beyond a double is not a parse error to the JSON library but its own kind.
      {R"({"volume": 1e400, "layers": [{"wave": "sine", "length": 1}]})", "volume: the number 1e400 is beyond any range"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.recipe);
    EXPECT_EQ(error.rfind("sounds/bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << "expected \"" << c.field << "\" in: " << error;
  }
}

TEST(SoundRecipe, CommentsAreAllowed) {
  EXPECT_EQ(ParseError("// a beep\n{\"layers\": [{\"wave\": \"sine\", \"length\": 0.1}]} /* end */"), "");
}

TEST(SoundSynth, LoadingNamesTheMissingFileAndRefusesPathsAsNames) {
  Assets assets(SNEAK_CONTENT_DIR);
  const auto messageOf = [&assets](const char* name) -> std::string {
    try {
      SoundSynth::LoadClip(name, assets);
    } catch (const LoadError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_NE(messageOf("no_such_sound").find("sounds/no_such_sound.json: cannot open"), std::string::npos);
  EXPECT_NE(messageOf("../sounds/coin").find("not a plain name"), std::string::npos);
  EXPECT_NE(messageOf("").find("not a plain name"), std::string::npos);
}

}  // namespace
}  // namespace engine
