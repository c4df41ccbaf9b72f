#include "engine/audio/SoundRecipe.h"

#include <nlohmann/json.hpp>

#include "engine/scene/LoadError.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr float kMaxLength = 10.0f;
constexpr std::size_t kMaxLayers = 32;

template <typename E>
struct Choice {
  std::string_view name;
  E value;
};

constexpr Choice<SoundRecipe::Wave> kWaves[] = {{"sine", SoundRecipe::Wave::Sine},
                                                {"square", SoundRecipe::Wave::Square},
                                                {"saw", SoundRecipe::Wave::Saw},
                                                {"triangle", SoundRecipe::Wave::Triangle},
                                                {"noise", SoundRecipe::Wave::Noise}};
constexpr Choice<SoundRecipe::Sweep> kSweeps[] = {{"linear", SoundRecipe::Sweep::Linear},
                                                  {"exponential", SoundRecipe::Sweep::Exponential}};
constexpr Choice<SoundRecipe::Filter> kFilters[] = {{"lowpass", SoundRecipe::Filter::LowPass},
                                                    {"highpass", SoundRecipe::Filter::HighPass}};

std::string Format(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// One JSON object of a recipe and its place in the file, for reading fields with checks
// and for naming the field in every complaint.
class ObjectReader {
 public:
  ObjectReader(const Json& object, std::string path, std::string_view file)
      : object_(object), path_(std::move(path)), file_(file) {}

  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
    throw LoadError(std::string(file_) + ": " + FieldPath(key) + ": " + std::string(problem));
  }

  void RejectUnknown(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object_.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) Fail(key, "unknown field");
    }
  }

  bool Has(std::string_view key) const { return object_.contains(key); }

  std::optional<float> OptionalNumber(std::string_view key, float min, float max) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return std::nullopt;
    if (!found->is_number()) Fail(key, "must be a number");
    const double value = found->get<double>();
    if (!std::isfinite(value) || value < min || value > max) {
      Fail(key, "must be between " + Format(min) + " and " + Format(max) + ", is " + Format(value));
    }
    return static_cast<float>(value);
  }

  float Number(std::string_view key, float fallback, float min, float max) const {
    return OptionalNumber(key, min, max).value_or(fallback);
  }

  float RequiredNumber(std::string_view key, float min, float max) const {
    if (!Has(key)) Fail(key, "missing");
    return *OptionalNumber(key, min, max);
  }

  int Integer(std::string_view key, int fallback, int min, int max) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return fallback;
    if (!found->is_number_integer()) Fail(key, "must be a whole number");
    const auto value = found->get<std::int64_t>();
    if (value < min || value > max) {
      Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", is " +
                    std::to_string(value));
    }
    return static_cast<int>(value);
  }

  template <typename E, std::size_t N>
  E Pick(std::string_view key, std::optional<E> fallback, const Choice<E> (&choices)[N]) const {
    const auto found = object_.find(key);
    if (found == object_.end()) {
      if (!fallback) Fail(key, "missing");
      return *fallback;
    }
    std::string names;
    for (const Choice<E>& choice : choices) names += (names.empty() ? "" : ", ") + std::string(choice.name);
    if (!found->is_string()) Fail(key, "must be one of " + names);
    const auto& text = found->get_ref<const std::string&>();
    for (const Choice<E>& choice : choices) {
      if (choice.name == text) return choice.value;
    }
    Fail(key, "unknown value \"" + text + "\" (one of " + names + ")");
  }

  // The object under key, or nullopt when the key is absent.
  std::optional<ObjectReader> Object(std::string_view key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return std::nullopt;
    if (!found->is_object()) Fail(key, "must be an object");
    return ObjectReader(*found, FieldPath(key), file_);
  }

  const Json& Array(std::string_view key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) Fail(key, "missing");
    if (!found->is_array()) Fail(key, "must be a list");
    return *found;
  }

  std::string FieldPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  std::string_view File() const { return file_; }

 private:
  const Json& object_;
  std::string path_;
  std::string_view file_;
};

SoundRecipe::Envelope ReadEnvelope(const ObjectReader& in) {
  in.RejectUnknown({"attack", "decay", "sustain", "release"});
  SoundRecipe::Envelope envelope;
  envelope.attack = in.Number("attack", envelope.attack, 0.0f, kMaxLength);
  envelope.decay = in.Number("decay", envelope.decay, 0.0f, kMaxLength);
  envelope.sustain = in.Number("sustain", envelope.sustain, 0.0f, 1.0f);
  envelope.release = in.Number("release", envelope.release, 0.0f, kMaxLength);
  return envelope;
}

SoundRecipe::Layer ReadLayer(const ObjectReader& in, std::size_t index, int sampleRate) {
  in.RejectUnknown({"wave", "start", "length", "frequency", "frequencyEnd", "sweep", "vibrato", "duty", "volume",
                    "envelope", "filter", "repeat", "seed"});
  SoundRecipe::Layer layer;
  layer.wave = in.Pick<SoundRecipe::Wave>("wave", std::nullopt, kWaves);
  layer.start = in.Number("start", 0.0f, 0.0f, kMaxLength);
  layer.length = in.Number("length", 0.0f, 0.001f, kMaxLength);
  const bool noise = layer.wave == SoundRecipe::Wave::Noise;
  const auto maxFrequency = static_cast<float>(sampleRate);
  layer.frequency = in.Number("frequency", noise ? maxFrequency : 440.0f, 1.0f, maxFrequency);
  layer.frequencyEnd = in.Number("frequencyEnd", layer.frequency, 1.0f, maxFrequency);
  layer.sweep = in.Pick<SoundRecipe::Sweep>("sweep", SoundRecipe::Sweep::Exponential, kSweeps);
  if (const auto vibrato = in.Object("vibrato")) {
    vibrato->RejectUnknown({"rate", "depth"});
    layer.vibratoRate = vibrato->RequiredNumber("rate", 0.0f, 100.0f);
    layer.vibratoDepth = vibrato->RequiredNumber("depth", 0.0f, 1.0f);
  }
  if (in.Has("duty") && layer.wave != SoundRecipe::Wave::Square) in.Fail("duty", "only square waves have a duty");
  layer.duty = in.Number("duty", 0.5f, 0.01f, 0.99f);
  layer.volume = in.Number("volume", 1.0f, 0.0f, 1.0f);
  if (const auto envelope = in.Object("envelope")) layer.envelope = ReadEnvelope(*envelope);
  if (const auto filter = in.Object("filter")) {
    filter->RejectUnknown({"type", "cutoff", "cutoffEnd"});
    layer.filter = filter->Pick<SoundRecipe::Filter>("type", std::nullopt, kFilters);
    layer.cutoff = filter->RequiredNumber("cutoff", 1.0f, maxFrequency);
    layer.cutoffEnd = filter->Number("cutoffEnd", layer.cutoff, 1.0f, maxFrequency);
  }
  if (const auto repeat = in.Object("repeat")) {
    repeat->RejectUnknown({"count", "interval"});
    layer.repeatCount = repeat->Integer("count", 1, 1, 64);
    layer.repeatInterval = repeat->RequiredNumber("interval", 0.0f, kMaxLength);
  }
  if (in.Has("seed") && !noise) in.Fail("seed", "only noise has a seed");
  layer.seed = static_cast<std::uint32_t>(in.Integer("seed", static_cast<int>(index) + 1, 1, 0x7fffffff));
  return layer;
}

// A layer without a length lasts to the clip's end; a clip without a length ends with its
// last layer. One of the two must be given.
void ResolveLengths(SoundRecipe& recipe, const ObjectReader& in, const Json& layers) {
  const bool clipLength = recipe.length > 0.0f;
  float end = 0.0f;
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    SoundRecipe::Layer& layer = recipe.layers[i];
    const ObjectReader layerIn(layers[i], "layers[" + std::to_string(i) + "]", in.File());
    if (clipLength && layer.start >= recipe.length) layerIn.Fail("start", "the layer starts after the clip ends");
    if (layer.length == 0.0f) {
      if (!clipLength) layerIn.Fail("length", "missing (needed when the recipe sets no length)");
      layer.length = recipe.length - layer.start;
    }
    end = std::max(end, layer.start + static_cast<float>(layer.repeatCount - 1) * layer.repeatInterval + layer.length);
  }
  if (clipLength) return;
  if (end > kMaxLength) {
    in.Fail("length", "the layers run to " + Format(end) + " s; a clip is at most " + Format(kMaxLength) + " s");
  }
  recipe.length = end;
}

}  // namespace

std::size_t SoundRecipe::SampleCount() const {
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(length * static_cast<float>(sampleRate))));
}

SoundRecipe SoundRecipe::Parse(std::string_view text, std::string_view file) {
  Json document;
  try {
    document = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::exception& error) {  // also a number beyond a double, which is no parse_error
    throw LoadError(std::string(file) + ": not valid JSON: " + error.what());
  }
  if (!document.is_object()) throw LoadError(std::string(file) + ": a sound recipe is a JSON object");

  const ObjectReader in(document, "", file);
  in.RejectUnknown({"sampleRate", "length", "volume", "layers"});
  SoundRecipe recipe;
  recipe.sampleRate = in.Integer("sampleRate", recipe.sampleRate, 8000, 48000);
  recipe.length = in.Number("length", 0.0f, 0.001f, kMaxLength);
  recipe.volume = in.Number("volume", recipe.volume, 0.0f, 1.0f);
  const Json& layers = in.Array("layers");
  if (layers.empty()) in.Fail("layers", "needs at least one layer");
  if (layers.size() > kMaxLayers) in.Fail("layers", "at most " + std::to_string(kMaxLayers) + " layers");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string path = "layers[" + std::to_string(i) + "]";
    if (!layers[i].is_object()) throw LoadError(std::string(file) + ": " + path + ": must be an object");
    recipe.layers.push_back(ReadLayer(ObjectReader(layers[i], path, file), i, recipe.sampleRate));
  }
  ResolveLengths(recipe, in, layers);
  return recipe;
}

}  // namespace engine
