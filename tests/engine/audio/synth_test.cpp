/*
 * Renders JSON sound recipes through SoundRecipe::Parse and SoundSynth and checks the samples by
 * measuring them: length, loudness, peak, zero crossings and the step across a loop's seam.
 * Recipes are either written inline, with a made-up file name for the fault messages, or read by
 * name from the game's content folder, where every recipe in the sounds folder is checked. The
 * loudness meter is itself tested against sines of known level, because the levelling tests rest
 * on it. Further tests hold the parser to messages that name the file and the field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/LoadError.h"

namespace engine {
namespace {

// The message of the error a recipe raises, or "" when it reads cleanly.
std::string ParseError(const std::string& text) {
  try {
    // The recipe is dropped, as only the error matters. An exception of another type is not caught
    // here and fails the calling test.
    SoundRecipe::Parse(text, "sounds/bad.json");
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

// Counts sign changes, two for each cycle of a plain tone. Zero counts as positive, so a sample of
// exactly 0 on the way down is not counted twice. Fewer than two samples give 0.
int ZeroCrossings(const std::vector<float>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  }
  return crossings;
}

// Every shipped clip plays at the game's one loudness, none held below it by the peak ceiling,
// and none clips.
TEST(SoundSynth, EveryGameSoundHasItsRecipesLengthAndTheOneLoudness) {
  Assets assets(SNEAK_CONTENT_DIR);
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets.PathOf("sounds"))) {
    if (entry.path().extension() != ".json") continue;
    ++recipes;
    const std::string name = entry.path().stem().string();
    // Adds the sound's name to each failure below, which would otherwise not tell which recipe is
    // at fault.
    SCOPED_TRACE(name);
    // Parsed here apart from LoadClip, so that the clip can be compared with what its recipe asks
    // for.
    const SoundRecipe recipe = SoundRecipe::Parse(assets.ReadText("sounds/" + name + ".json"), name);
    const auto clip = SoundSynth::LoadClip(name, assets);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), recipe.sampleRate);
    // Rounded, since length times rate in float can fall just short of a whole number and cutting
    // it off would lose a sample.
    EXPECT_EQ(clip->SampleCount(), static_cast<std::size_t>(std::lround(recipe.length * recipe.sampleRate)));
    EXPECT_NEAR(clip->Length(), recipe.length, 1e-3f);
    EXPECT_EQ(clip->SeamlessLoop(), recipe.loop);
    // A NaN or infinity ends the test at once instead of reporting a failure for every sample that
    // follows.
    for (float s : clip->FloatSamples()) ASSERT_TRUE(std::isfinite(s));
    EXPECT_EQ(recipe.volume, 1.0f) << "a shipped clip plays at the one loudness; the scene's sources set the mix";
    EXPECT_NEAR(MomentaryLoudnessMax(clip->FloatSamples(), clip->SampleRate()), SoundSynth::kLoudness, 0.5f)
        << "a peak this far above the loudness would clip: soften the attack or give the sound more body";
    EXPECT_LE(SamplePeak(clip->FloatSamples()), SoundSynth::kPeakCeiling);
  }
  // Without this a folder with no recipes would pass, the loop having checked nothing.
  EXPECT_GT(recipes, 0) << "no recipes under " << assets.PathOf("sounds");
}

// A sine of 997 Hz at full scale reads -3.01 LUFS on a meter made to the broadcast standard, at
// any rate; half its height 6 dB less, a burst a quarter of the window long 6 dB less again.
TEST(Loudness, ReadsAsABroadcastMeterDoes) {
  // Builds a sine followed by silence, for a burst at the start of a longer clip as well as a
  // steady tone.
  const auto sine = [](int rate, float seconds, float amplitude, float silenceAfter) {
    std::vector<float> samples(static_cast<std::size_t>(std::lround((seconds + silenceAfter) * rate)), 0.0f);
    const auto sounding = static_cast<std::size_t>(std::lround(seconds * rate));
    for (std::size_t i = 0; i < sounding; ++i)
      samples[i] =
          amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 997.0 * static_cast<double>(i) / rate));
    return samples;
  };
  for (int rate : {48000, 44100, 22050, 8000}) {
    SCOPED_TRACE(rate);
    EXPECT_NEAR(MomentaryLoudnessMax(sine(rate, 1.0f, 1.0f, 0.0f), rate), -3.01f, 0.1f);
    // Half the amplitude is 20 * log10(0.5) = -6.02 dB, and -3.01 - 6.02 = -9.03.
    EXPECT_NEAR(MomentaryLoudnessMax(sine(rate, 1.0f, 0.5f, 0.0f), rate), -9.03f, 0.1f);
    // The clip is shorter than the 0.4 s window, so the rest of the window must count as silence:
    // a quarter of the energy is 10 * log10(0.25) = -6.02 dB. Averaging over the burst alone would
    // read -3.01.
    EXPECT_NEAR(MomentaryLoudnessMax(sine(rate, 0.1f, 1.0f, 0.0f), rate), -9.03f, 0.15f) << "a burst alone";
    // The reading is the highest over the clip, so 2 s of silence after the burst must not pull it
    // down.
    EXPECT_NEAR(MomentaryLoudnessMax(sine(rate, 0.1f, 1.0f, 2.0f), rate), -9.03f, 0.15f) << "a burst before silence";
  }
  // Silence and an empty clip have no energy, whose logarithm is minus infinity, so both must give
  // that and not a NaN or an error.
  EXPECT_EQ(MomentaryLoudnessMax(std::vector<float>(22050, 0.0f), 22050), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(MomentaryLoudnessMax({}, 22050), -std::numeric_limits<float>::infinity());
  // The largest sample is negative, which shows that the peak is taken from absolute values.
  const std::vector<float> samples{0.25f, -0.75f, 0.5f};
  EXPECT_EQ(SamplePeak(samples), 0.75f);
}

// The synthesiser levels every clip: a quiet recipe and a loud one come out alike, volume sets a
// clip's level against the one loudness, and a click too sharp to reach it stops at the ceiling.
TEST(SoundSynth, LevelsEveryClipToTheOneLoudness) {
  // Renders a recipe and returns its loudness, checking on the way that levelling did not push the
  // peak over the ceiling.
  const auto loudness = [](const char* text) {
    const SoundRecipe recipe = SoundRecipe::Parse(text, "sounds/test.json");
    const auto samples = SoundSynth::Render(recipe);
    EXPECT_LE(SamplePeak(samples), SoundSynth::kPeakCeiling) << text;
    return MomentaryLoudnessMax(samples, recipe.sampleRate);
  };
  EXPECT_NEAR(loudness(R"({"layers": [{"wave": "sine", "length": 1, "volume": 0.05}]})"), SoundSynth::kLoudness, 0.01f);
  EXPECT_NEAR(
      loudness(R"({"layers": [{"wave": "square", "length": 1}, {"wave": "saw", "length": 1, "frequency": 660}]})"),
      SoundSynth::kLoudness, 0.01f);
  // Here volume belongs to the recipe, not to a layer, and is applied against the common loudness:
  // 0.5 lowers it by 6.02 dB. A layer's volume, as in the first case, is levelled away.
  EXPECT_NEAR(loudness(R"({"volume": 0.5, "layers": [{"wave": "noise", "length": 0.3}]})"),
              SoundSynth::kLoudness - 6.02f, 0.01f);
  // The click lasts 0.002 s, 1/200 of the 0.4 s loudness window, which costs about 23 dB. The gain
  // needed to make that up would push the peak over the ceiling, so the ceiling decides.
  const SoundRecipe click =
      SoundRecipe::Parse(R"({"layers": [{"wave": "square", "length": 0.002, "frequency": 2000}]})", "sounds/test.json");
  const auto clicked = SoundSynth::Render(click);
  EXPECT_FLOAT_EQ(SamplePeak(clicked), SoundSynth::kPeakCeiling);
  EXPECT_LT(MomentaryLoudnessMax(clicked, click.sampleRate), SoundSynth::kLoudness - 5.0f) << "held at the ceiling";
  // There is no level to raise in silence, so it must not be scaled by a gain worked out from zero
  // energy. 0.1 s at the default 22050 Hz is 2205 samples.
  EXPECT_EQ(SoundSynth::Render(SoundRecipe::Parse(R"({"layers": [{"wave": "sine", "length": 0.1, "volume": 0}]})",
                                                  "sounds/test.json")),
            std::vector<float>(2205, 0.0f))
      << "silence stays silence";
}

// A loop's end runs on into its start: the step across the seam is no bigger than the clip's
// steps elsewhere, and a steady loop keeps its level through the seam, with neither the gap of an
// ending and a starting envelope nor the swell of two halves added. Every shipped loop meets
// itself as well.
TEST(SoundSynth, ALoopMeetsItselfAtTheSeam) {
  // The average change from one sample to the next, the yardstick for the seam. It needs at least
  // two samples, as it divides by their count less one.
  const auto meanStep = [](const std::vector<float>& s) {
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return static_cast<float>(sum / static_cast<double>(s.size() - 1));
  };
  // When a loop repeats, its first sample follows its last, so this is the step heard there.
  const auto seamStep = [](const std::vector<float>& s) { return std::fabs(s.front() - s.back()); };
  // The mean square of the 20 ms blocks that follow one another across the seam.
  const auto blockLevels = [](const std::vector<float>& s, int rate) {
    // A fiftieth of a second: 441 samples at 22050 Hz.
    const std::size_t block = static_cast<std::size_t>(rate) / 50;
    std::vector<float> levels;
    for (std::size_t b = 0; b < 20; ++b) {
      double energy = 0.0;
      for (std::size_t i = 0; i < block; ++i) {
        // Ten blocks before the seam and ten after it: the index starts 10 blocks from the end and
        // the remainder wraps it to the start. The clip must be at least 10 blocks long, or the
        // unsigned subtraction would wrap around.
        const float x = s[(s.size() - 10 * block + b * block + i) % s.size()];
        energy += static_cast<double>(x) * x;
      }
      levels.push_back(static_cast<float>(energy / static_cast<double>(block)));
    }
    return levels;
  };
  // The short attack and release would leave a dip at the seam if the loop were simply cut at its
  // ends, and the noise has no period that could meet itself by luck.
  const SoundRecipe steady = SoundRecipe::Parse(R"({"length": 2, "loop": true, "layers": [
      {"wave": "sine", "frequency": 110, "envelope": {"attack": 0.005, "release": 0.01}},
      {"wave": "noise", "volume": 0.4, "filter": {"type": "lowpass", "cutoff": 2000}}]})",
                                                "sounds/test.json");
  ASSERT_NEAR(steady.LoopCrossfade(), 0.5f, 1e-6f);
  const auto samples = SoundSynth::Render(steady);
  // 2 s at 22050 Hz: the crossfade neither lengthens nor shortens the loop.
  ASSERT_EQ(samples.size(), 44100u);
  // The bound is relative to the clip's own steps, because noise or a high tone has larger ones
  // than a low, quiet tone.
  EXPECT_LT(seamStep(samples), 3.0f * meanStep(samples));
  const std::vector<float> levels = blockLevels(samples, steady.sampleRate);
  const float mean = std::accumulate(levels.begin(), levels.end(), 0.0f) / static_cast<float>(levels.size());
  // Noise makes the blocks differ a little by chance, so each may stray by a quarter of the mean;
  // a gap or a swell at the seam would go beyond that.
  for (std::size_t b = 0; b < levels.size(); ++b) EXPECT_NEAR(levels[b], mean, 0.25f * mean) << "block " << b;

  Assets assets(SNEAK_CONTENT_DIR);
  int loops = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets.PathOf("sounds"))) {
    const std::string name = entry.path().stem().string();
    const auto clip = SoundSynth::LoadClip(name, assets);
    // Sounds that play once are not expected to meet at their ends.
    if (!clip->SeamlessLoop()) continue;
    ++loops;
    const std::vector<float> loop(clip->FloatSamples().begin(), clip->FloatSamples().end());
    EXPECT_LT(seamStep(loop), 3.0f * meanStep(loop)) << name;
  }
  EXPECT_GE(loops, 3) << "the levels' ambient loops";
}

TEST(SoundSynth, LengthComesFromTheRecipeOrItsLastLayer) {
  struct Case {
    const char* recipe;
    float length;
  };
  // A length given by the recipe wins over a longer layer, and a layer without one is allowed when
  // the recipe has it. Otherwise the latest end counts: the third play starts at 0.1 + 2 * 0.25 =
  // 0.6 and lasts 0.2, ending at 0.8 s, well after the noise at 0.3.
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
    // These recipes give no sample rate, so the default of 22050 applies.
    EXPECT_EQ(SoundSynth::Render(recipe).size(), static_cast<std::size_t>(std::lround(c.length * 22050.0f)));
  }
}

TEST(SoundSynth, OscillatorsRunAtTheirFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    // 441 Hz for 1 s crosses zero 882 times, and at 22050 Hz each cycle takes exactly 50 samples.
    // Attack and release are 0 so that the envelope leaves the wave's edges alone.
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
  // 2205 samples are 0.1 s. The linear sweep rises 180 Hz in that time, so the first tenth
  // averages 290 Hz, or 29 cycles, and the last 1910 Hz, or 191 cycles, with two crossings each.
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
  // Each row pairs a faulty recipe with the path and wording its message must hold; array elements
  // count from 0. Some faults only show when fields are taken together: the 9 s layer repeated
  // after 5 s ends at 14 s, which is laid to the recipe's length and not to the layer.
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
      {R"({"loop": 1, "length": 1, "layers": [{"wave": "sine"}]})", "loop: expected true or false, got 1"},
      {R"({"loop": true, "layers": [{"wave": "sine", "length": 1}]})", "length: missing (a loop needs its own length)"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.recipe);
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file name.
    EXPECT_EQ(error.rfind("sounds/bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << "expected \"" << c.field << "\" in: " << error;
  }
}

TEST(SoundRecipe, CommentsAreAllowed) {
  // Both kinds of comment are tried, one before the recipe and one after it.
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
  // The path would lead back into the sounds folder, but the name is refused for its form, as is
  // an empty one.
  EXPECT_NE(messageOf("../sounds/coin").find("not a plain name"), std::string::npos);
  EXPECT_NE(messageOf("").find("not a plain name"), std::string::npos);
}

}  // namespace
}  // namespace engine
