// The sneak program: the game in a window, or headless with scripted input for tests and tools.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <iostream>

#include "CommandLine.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/SceneDump.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/services/OverlayPublisher.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "game/GameComponents.h"
#include "game/flow/GameStart.h"

namespace {

constexpr std::uint64_t kDefaultHeadlessFrames = 600;

// A content folder must be there and readable before anything in it is looked at; what is
// wrong inside it is a content fault, found when the file is read.
bool CheckContentDir(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "sneak: --content: " << dir << " is not a folder\n";
    return false;
  }
  if (::access(dir.c_str(), R_OK | X_OK) != 0) {
    std::cerr << "sneak: --content: the folder " << dir << " cannot be read\n";
    return false;
  }
  return true;
}

int Run(const CommandLine& cl) {
  engine::EngineOptions options;
  options.seed = cl.seed;
  options.dataDir = cl.dataDir;
  if (!cl.contentDir.empty()) {
    if (!CheckContentDir(cl.contentDir)) return 2;
    options.contentDir = cl.contentDir;
  }
  engine::Engine engine(options);
  const bool screenshot = !cl.screenshot.empty();
  const bool window = !cl.headless || screenshot;
  engine::InstallEngine(engine, {.window = window, .offscreen = screenshot || cl.headless, .audioDevice = !cl.headless && !screenshot});
  if (cl.ads == CommandLine::kAdsOverlay) {
    engine::OverlayPublisher::Options overlay;
    overlay.saveFolder = engine.DataDir();
    engine.GetSystem<engine::PublisherSystem>()->Replace(
        std::make_unique<engine::OverlayPublisher>(engine, overlay, &engine.GetTrace()));
  } else if (!cl.ads.empty()) {
    std::string error;
    engine.GetSystem<engine::PublisherSystem>()->Replace(
        engine::ScriptedPublisher::ForAdsFlag(cl.ads, error, &engine.GetTrace()));
  }
  game::InstallGame(engine);
  if (cl.trace) engine.GetTrace().SetOutput(&std::cout);
  if (cl.deleteSave) game::DeleteSave(engine);

  engine::InputScript script;
  if (!cl.inputFile.empty()) {
    try {
      script = engine::InputScript::ReadFile(cl.inputFile);
    } catch (const engine::InputScript::Error& e) {
      std::cerr << "sneak: " << e.what() << "\n";
      return 2;
    }
  }

  try {
    engine.LoadBuild();
  } catch (const engine::LoadError& e) {
    std::cerr << "sneak: " << e.what() << "\n";
    return 1;
  }
  // A scene the build does not have is a fault of the command line, not of the content.
  if (cl.scene && *cl.scene >= engine.SceneCount()) {
    std::cerr << "sneak: --scene " << *cl.scene << " is not in the build, which has scenes 0 to "
              << engine.SceneCount() - 1 << "\n";
    return 2;
  }
  try {
    game::LoadPalettes(engine);
    game::StartGame(engine, cl.scene.value_or(0));
  } catch (const engine::LoadError& e) {
    std::cerr << "sneak: " << e.what() << "\n";
    return 1;
  }

  auto* render = engine.GetSystem<engine::RenderSystem>();
  const bool interactive = !cl.headless && !screenshot && render != nullptr;
  if (!cl.headless && !render) std::cerr << "sneak: no window could be opened; running headless\n";
  // Played in a window, the game runs until it is closed, at the display's pace; scripted runs
  // take a fixed number of frames of a fixed time, so they repeat exactly.
  const std::uint64_t frames =
      cl.frames.value_or(interactive ? std::numeric_limits<std::uint64_t>::max() : kDefaultHeadlessFrames);
  const bool fixedTime = !interactive || cl.dtGiven;
  auto last = std::chrono::steady_clock::now();
  bool loadFailed = false;
  for (std::uint64_t f = 0; f < frames; ++f) {
    script.Apply(f, engine.GetInput());
    float dt = cl.dt;
    if (!fixedTime) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.1f);
      last = now;
    }
    engine.Frame(dt);
    if (!engine.LastLoadError().empty()) loadFailed = true;
    if (render && render->QuitRequested()) break;
  }

  if (screenshot) {
    std::string error;
    if (!render || !render->SaveScreenshot(cl.screenshot, error)) {
      std::cerr << "sneak: no screenshot: " << (render ? error : "no window could be opened") << "\n";
      return 1;
    }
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
