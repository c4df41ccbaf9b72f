// Feeds arbitrary bytes to the scene loader as a scene file: it must refuse what it cannot
// read with a LoadError and never crash, leak or touch memory it does not own.

#include <cstdint>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace {

enum class Mood { Calm, Alert };
constexpr auto EnumNames(Mood) { return std::array{std::pair{"Calm", Mood::Calm}, std::pair{"Alert", Mood::Alert}}; }

class Sample : public engine::Component {
 public:
  static void Describe(engine::Fields<Sample>& f) {
    f.Field("_speed", &Sample::_speed)
        .Field("_count", &Sample::_count)
        .Field("_name", &Sample::_name)
        .Field("_tint", &Sample::_tint)
        .Field("_mood", &Sample::_mood)
        .Field("_points", &Sample::_points)
        .Field("_curve", &Sample::_curve)
        .Field("_mask", &Sample::_mask)
        .Field("_other", &Sample::_other)
        .Field("_spawn", &Sample::_spawn);
  }
  float _speed = 0;
  int _count = 0;
  std::string _name;
  engine::Color _tint;
  Mood _mood = Mood::Calm;
  std::vector<engine::Vec3> _points;
  engine::Curve _curve;
  engine::LayerMask _mask;
  engine::Handle<Sample> _other;
  engine::TemplateRef _spawn;
};

engine::Engine& Instance() {
  static engine::Engine* engine = [] {
    engine::EngineOptions o;
    o.contentDir = SNEAK_FUZZ_CONTENT;
    auto* e = new engine::Engine(o);
    e->Registry().Add<Sample>("Sample");
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = Instance();
  try {
    engine.LoadSceneTextNow(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    engine.Frame(1.0f / 60.0f);
  } catch (const engine::LoadError&) {
  }
  return 0;
}
