#pragma once
// A headless game for tests: the game's components and systems on a scratch save folder, with
// the static state of the game (progress in memory, game-state events) reset for every case.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerResources.h"

namespace gametest {

// Stands in for a guard: hears the level controller's speed change while enabled.
class SpeedListener : public engine::Component {
 public:
  static std::vector<std::pair<int, float>>& Heard() {
    static std::vector<std::pair<int, float>> heard;
    return heard;
  }
  void Construct(game::LevelController& levelController) { levelController_ = &levelController; }
  void OnEnabled() override { WhileEnabled(levelController_->OnEnemySpeedChanged.Subscribe(this, &SpeedListener::Hear)); }
  void Hear(int passes, float percent) { Heard().emplace_back(passes, percent); }

 private:
  game::LevelController* levelController_ = nullptr;
};

inline void ResetGameStatics() {
  for (auto* event : {&game::GameManager::OnPreporationsStarted, &game::GameManager::OnGameStarted,
                      &game::GameManager::OnLevelCompleted, &game::GameManager::OnGameOver,
                      &game::GameManager::OnRevived, &game::PlayerResources::OnPlayerDataChanged})
    event->Clear();
  game::PlayerResources::OnMoneyChanged.Clear();
  game::PlayerResources::SetupData({});
  // With every handler gone, this only begins the level's outcome afresh.
  game::GameManager::ChangeGameState(game::GameState::Preporations);
  SpeedListener::Heard().clear();
}

class GameFixture : public ::testing::Test {
 protected:
  explicit GameFixture(std::string content = SNEAK_TEST_FIXTURES "/flow") : content_(std::move(content)) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name)
      if (c == '/') c = '-';
    folder_ = std::filesystem::temp_directory_path() / ("sneak-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder_);
    ResetGameStatics();
  }

  ~GameFixture() override {
    harness_.reset();
    ResetGameStatics();
    std::filesystem::remove_all(folder_);
  }

  // The game, started on the fixture content; the build is loaded, nothing else.
  engine::Harness& Start() {
    engine::EngineOptions options;
    options.contentDir = content_;
    options.dataDir = folder_;
    harness_.emplace(options, [this](engine::Engine& e) {
      engine::InstallEngine(e, {});
      game::InstallGame(e);
      e.Registry().Add<SpeedListener>("SpeedListener");
      e.GetLog().SetSink([this](engine::Log::Level level, std::string_view line) {
        (level == engine::Log::Level::Info ? info_ : log_).emplace_back(line);
      });
      e.GetTrace().SetOutput(&trace_);
    });
    harness_->GetEngine().LoadBuild();
    return *harness_;
  }

  // Boots from scene 0: the boot scene starts on the first frame and asks for the level, which
  // is built at the end of that frame and starts on the second.
  engine::Harness& Boot() {
    if (!harness_) Start();
    harness_->GetEngine().LoadSceneNow(0);
    harness_->Step(2);
    return *harness_;
  }

  engine::Engine& GetEngine() { return harness_->GetEngine(); }

  // What a previous run left under key in the save folder.
  void StoreBefore(std::string_view key, std::string_view text) {
    engine::Log log;
    engine::SaveStore store(folder_, log);
    store.SetString(key, text);
    ASSERT_TRUE(store.Save());
  }

  // What a later run finds on disk under key.
  std::optional<std::string> OnDisk(std::string_view key) const {
    engine::Log log;
    engine::SaveStore store(folder_, log);
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetString(key);
  }

  std::vector<std::string> TraceLines(std::string_view event) const {
    std::vector<std::string> lines;
    std::istringstream in(trace_.str());
    const std::string needle = "\"event\":\"" + std::string(event) + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.find(needle) != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::string content_;
  std::filesystem::path folder_;
  std::optional<engine::Harness> harness_;
  // Warnings and errors; the diagnostic lines apart.
  std::vector<std::string> log_;
  std::vector<std::string> info_;
  std::ostringstream trace_;
};

}  // namespace gametest
