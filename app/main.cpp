// The sneak program: the game in a window, or headless with scripted input for tests and tools.

#include <fstream>
#include <iostream>
#include <sstream>

#include "CommandLine.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/SceneDump.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"
#include "game/GameComponents.h"

namespace {

constexpr std::uint64_t kDefaultHeadlessFrames = 600;

int Run(const CommandLine& cl) {
  engine::EngineOptions options;
  options.seed = cl.seed;
  options.dataDir = cl.dataDir;
  engine::Engine engine(options);
  engine::InstallEngine(engine, {.window = false, .audioDevice = !cl.headless});
  game::InstallGame(engine);

  if (cl.trace) engine.GetTrace().SetOutput(&std::cout);

  engine::InputScript script;
  if (!cl.inputFile.empty()) {
    std::ifstream in(cl.inputFile);
    if (!in) {
      std::cerr << "sneak: cannot read the input script " << cl.inputFile << "\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
      script = engine::InputScript::Parse(text.str(), cl.inputFile);
    } catch (const engine::InputScript::Error& e) {
      std::cerr << "sneak: " << e.what() << "\n";
      return 2;
    }
  }

  try {
    engine.LoadBuild();
    engine.LoadSceneNow(cl.scene.value_or(0));
  } catch (const engine::LoadError& e) {
    std::cerr << "sneak: " << e.what() << "\n";
    return 1;
  }

  if (!cl.headless) std::cerr << "sneak: the window is not built yet; running headless\n";
  const std::uint64_t frames = cl.frames.value_or(kDefaultHeadlessFrames);
  bool loadFailed = false;
  for (std::uint64_t f = 0; f < frames; ++f) {
    script.Apply(f, engine.GetInput());
    engine.Frame(cl.dt);
    if (!engine.LastLoadError().empty()) loadFailed = true;
  }

  if (cl.dump && engine.ActiveScene()) std::cout << engine::DumpScene(*engine.ActiveScene()).dump() << "\n";
  return loadFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  if (auto error = cl.Parse(std::vector<std::string>(argv + 1, argv + argc))) {
    std::cerr << "sneak: " << *error << "\n" << CommandLine::Usage();
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  return Run(cl);
}
