/*
 * Turns recipe JSON into a checked SoundRecipe. Parse opens the document, reads the clip's own
 * fields, then has ReadLayer read each layer, and last ResolveLengths fills in the lengths left
 * out, which needs the whole recipe. A length of 0 means "not given" between these steps. A fault
 * throws from the cursor that found it, so no half-read recipe is returned.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/LoadError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kMaxLength = 10.0f;
constexpr std::size_t kMaxLayers = 32;

constexpr std::pair<const char*, SoundRecipe::Wave> kWaves[] = {{"sine", SoundRecipe::Wave::Sine},
                                                                {"square", SoundRecipe::Wave::Square},
                                                                {"saw", SoundRecipe::Wave::Saw},
                                                                {"triangle", SoundRecipe::Wave::Triangle},
                                                                {"noise", SoundRecipe::Wave::Noise}};
constexpr std::pair<const char*, SoundRecipe::Sweep> kSweeps[] = {{"linear", SoundRecipe::Sweep::Linear},
                                                                  {"exponential", SoundRecipe::Sweep::Exponential}};
constexpr std::pair<const char*, SoundRecipe::Filter> kFilters[] = {{"lowpass", SoundRecipe::Filter::LowPass},
                                                                    {"highpass", SoundRecipe::Filter::HighPass}};

// to_string writes six decimals, so the trailing zeros go, and then a bare point: 12.500000 gives
// 12.5 and 10.000000 gives 10. The point also stops the trimming from eating the zero of 10.
std::string Seconds(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

SoundRecipe::Envelope ReadEnvelope(const JsonCursor& in) {
  in.KnownKeys({"attack", "decay", "sustain", "release"});
  SoundRecipe::Envelope envelope;
  envelope.attack = in.Float("attack", envelope.attack, 0.0f, kMaxLength);
  envelope.decay = in.Float("decay", envelope.decay, 0.0f, kMaxLength);
  envelope.sustain = in.Float("sustain", envelope.sustain, 0.0f, 1.0f);
  envelope.release = in.Float("release", envelope.release, 0.0f, kMaxLength);
  return envelope;
}

SoundRecipe::Layer ReadLayer(const JsonCursor& in, std::size_t index, int sampleRate) {
  in.KnownKeys({"wave", "start", "length", "frequency", "frequencyEnd", "sweep", "vibrato", "duty", "volume",
                "envelope", "filter", "repeat", "seed"});
  SoundRecipe::Layer layer;
  // Read first because the default frequency and the checks on duty and seed depend on it.
  layer.wave = in.Member("wave").Choice(kWaves);
  layer.start = in.Float("start", 0.0f, 0.0f, kMaxLength);
  // The fallback 0 is below the smallest length a file may give, so it marks a missing length for
  // ResolveLengths.
  layer.length = in.Float("length", 0.0f, 0.001f, kMaxLength);
  const bool noise = layer.wave == SoundRecipe::Wave::Noise;
  const auto maxFrequency = static_cast<float>(sampleRate);
  // Noise defaults to the sample rate, which makes AddLayer's step 1 and so draws a new random
  // value for each sample.
  layer.frequency = in.Float("frequency", noise ? maxFrequency : 440.0f, 1.0f, maxFrequency);
  layer.frequencyEnd = in.Float("frequencyEnd", layer.frequency, 1.0f, maxFrequency);
  layer.sweep = in.Choice("sweep", SoundRecipe::Sweep::Exponential, kSweeps);
  if (const auto vibrato = in.Optional("vibrato")) {
    vibrato->KnownKeys({"rate", "depth"});
    layer.vibratoRate = vibrato->Member("rate").Float(0.0f, 100.0f);
    layer.vibratoDepth = vibrato->Member("depth").Float(0.0f, 1.0f);
  }
  if (in.Has("duty") && layer.wave != SoundRecipe::Wave::Square) in.Member("duty").Fail("only square waves have a duty");
  layer.duty = in.Float("duty", 0.5f, 0.01f, 0.99f);
  layer.volume = in.Float("volume", 1.0f, 0.0f, 1.0f);
  if (const auto envelope = in.Optional("envelope")) layer.envelope = ReadEnvelope(*envelope);
  if (const auto filter = in.Optional("filter")) {
    filter->KnownKeys({"type", "cutoff", "cutoffEnd"});
    layer.filter = filter->Member("type").Choice(kFilters);
    layer.cutoff = filter->Member("cutoff").Float(1.0f, maxFrequency);
    layer.cutoffEnd = filter->Float("cutoffEnd", layer.cutoff, 1.0f, maxFrequency);
  }
  if (const auto repeat = in.Optional("repeat")) {
    repeat->KnownKeys({"count", "interval"});
    layer.repeatCount = static_cast<int>(repeat->Integer("count", 1, 1, 64));
    layer.repeatInterval = repeat->Member("interval").Float(0.0f, kMaxLength);
  }
  if (in.Has("seed") && !noise) in.Member("seed").Fail("only noise has a seed");
  // Counting from 1 gives the layers different noise and avoids 0, a state xorshift never leaves.
  layer.seed = static_cast<std::uint32_t>(in.Integer("seed", static_cast<std::int64_t>(index) + 1, 1, 0x7fffffff));
  return layer;
}

// A layer without a length lasts to the clip's end (in a loop, through the crossfade past it);
// a clip without a length ends with its last layer. One of the two must be given.
void ResolveLengths(SoundRecipe& recipe, const JsonCursor& in, const std::vector<JsonCursor>& layers) {
  const bool clipLength = recipe.length > 0.0f;
  if (recipe.loop && !clipLength) in.FailAt("length", "missing (a loop needs its own length)");
  // A 2 s loop has a 0.5 s crossfade, so a layer starting at 0.5 without a length gets 2.5 - 0.5 =
  // 2 s.
  const float layersEnd = recipe.loop ? recipe.length + recipe.LoopCrossfade() : recipe.length;
  float end = 0.0f;
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    SoundRecipe::Layer& layer = recipe.layers[i];
    // This keeps the subtraction below positive. Member finds the key here, since a start left out
    // is 0 and a given clip length is at least 0.001.
    if (clipLength && layer.start >= recipe.length) layers[i].Member("start").Fail("the layer starts after the clip ends");
    if (layer.length == 0.0f) {
      if (!clipLength) layers[i].FailAt("length", "missing (needed when the recipe sets no length)");
      layer.length = layersEnd - layer.start;
    }
    // The last repeat decides the end: start 0.5, three soundings 0.25 apart and length 0.25 give
    // 0.5 + 0.5 + 0.25 = 1.25 s.
    end = std::max(end, layer.start + static_cast<float>(layer.repeatCount - 1) * layer.repeatInterval + layer.length);
  }
  // With a clip length given, layers may run past it; AddLayer stops at the end of its buffer.
  if (clipLength) return;
  if (end > kMaxLength)
    in.FailAt("length", "the layers run to " + Seconds(end) + " s; a clip is at most " + Seconds(kMaxLength) + " s");
  recipe.length = end;
}

}  // namespace

std::size_t SoundRecipe::SampleCount() const {
  // The floor of one sample keeps the buffer non-empty even for a recipe whose length is still 0.
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(length * static_cast<float>(sampleRate))));
}

float SoundRecipe::LoopCrossfade() const { return std::min(0.5f, 0.5f * length); }

SoundRecipe SoundRecipe::Parse(std::string_view text, std::string_view file) {
  // The cursors point into this document, so it has to live until ResolveLengths is done.
  const auto doc = JsonDocument::Parse(text, std::string(file));
  const JsonCursor in = doc->Root();
  if (!in.IsObject()) in.FailExpected("a sound recipe, {\"layers\": [...]}");
  const JsonCursor layersAt = in.Member("layers");
  in.KnownKeys({"sampleRate", "length", "volume", "loop", "layers"});
  SoundRecipe recipe;
  // Has to be set before the layers are read, as it is their highest frequency and cutoff.
  recipe.sampleRate = static_cast<int>(in.Integer("sampleRate", recipe.sampleRate, 8000, 48000));
  recipe.length = in.Float("length", 0.0f, 0.001f, kMaxLength);
  recipe.volume = in.Float("volume", recipe.volume, 0.0f, 1.0f);
  recipe.loop = in.Bool("loop", false);
  const std::vector<JsonCursor> layers = layersAt.Items();
  if (layers.empty()) layersAt.Fail("needs at least one layer");
  if (layers.size() > kMaxLayers) layersAt.Fail("at most " + std::to_string(kMaxLayers) + " layers");
  // recipe.layers and layers stay index for index alike, which ResolveLengths relies on to name
  // the right layer.
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].IsObject()) layers[i].FailExpected("a layer, an object");
    recipe.layers.push_back(ReadLayer(layers[i], i, recipe.sampleRate));
  }
  ResolveLengths(recipe, in, layers);
  return recipe;
}

}  // namespace engine
