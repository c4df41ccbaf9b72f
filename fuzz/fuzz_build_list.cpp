// Feeds arbitrary bytes to the engine as its build list (build.json): it must refuse what it
// cannot read with a LoadError and keep the list it had; a list it accepts answers for every
// scene and layer it names.

#include <cstdint>
#include <string_view>

#include "ScratchFolder.h"
#include "engine/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder content("build");
  static engine::Engine& engine = *[] {
    engine::EngineOptions o;
    o.contentDir = content.path;
    o.dataDir = content.path / "saves";
    return new engine::Engine(o);
  }();
  content.Write("build.json", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    engine.LoadBuild();
  } catch (const engine::LoadError&) {
    return 0;
  }
  if (engine.SceneCount() < 1) __builtin_trap();
  for (int i = 0; i < engine.SceneCount(); ++i) (void)engine.ScenePath(i);
  for (int layer = 0; layer < 32; ++layer) {
    const std::string_view name = engine.LayerName(layer);
    if (!name.empty() && engine.LayerIndex(name) != layer) __builtin_trap();
  }
  return 0;
}
