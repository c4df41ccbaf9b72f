#pragma once
// The game's own HUD (game/content/templates/Hud.json) in the proving levels
// (tests/content/proving): the controller, the panels and the adverts they ask for, driven by taps
// and game states as in play.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../GameFixture.h"
#include "engine/services/PublisherSystem.h"
#include "engine/services/ScriptedPublisher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/flow/GameManager.h"

namespace gametest {

class HudFixture : public GameFixture {
 protected:
  static constexpr const char* kPanel = "HUD/LosePanel/Background/Panel/";
  // The delay from the capture to the lose panel, and from the win to the win panel.
  static constexpr float kPanelDelay = 1.5f;

  HudFixture() : GameFixture(SNEAK_PROVING_LEVELS) {}
  explicit HudFixture(std::string content) : GameFixture(std::move(content)) {}

  // The proving level of the stored level from boot, with the progress stored before.
  void Play(int level = 3, int money = 250, int sound = 0) {
    StoreBefore("s", R"({"Level":)" + std::to_string(level) + R"(,"MoneyAmount":)" + std::to_string(money) +
                         R"(,"SoundSwitcher":)" + std::to_string(sound) + R"(,"UpgradeLevel":0})");
    Boot();
  }

  // Adverts from now on answer as sneak --ads MODE does.
  engine::ScriptedPublisher& Ads(std::string_view mode) {
    std::string error;
    auto fake = engine::ScriptedPublisher::ForAdsFlag(mode, error, &GetEngine().GetTrace());
    engine::ScriptedPublisher& kept = *fake;
    GetEngine().GetSystem<engine::PublisherSystem>()->Replace(std::move(fake));
    return kept;
  }

  void Frames(int n = 1) { harness_->Step(n); }
  // A scripted tap on the button of that name, taken in the next frame; whether it clicked.
  bool Tap(const std::string& button) {
    GetEngine().GetInput().QueueClick(button);
    const std::size_t before = TraceLines("click").size();
    Frames();
    const auto clicks = TraceLines("click");
    return clicks.size() > before && nlohmann::json::parse(clicks.back())["clicked"].get<bool>();
  }
  void Raise(game::GameState state) { game::GameManager::ChangeGameState(state); }
  // The hero caught, and the lose panel up after its delay.
  void Caught() {
    Raise(game::GameState::GameOver);
    harness_->RunFor(kPanelDelay);
  }

  engine::Object& Object(std::string_view path) {
    engine::Object* o = harness_->Find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  bool Shown(std::string_view path) { return Object(path).ActiveInHierarchy(); }
  std::string Label(std::string_view path) { return Object(path).GetComponent<engine::Text>()->GetText(); }
  engine::UIImage& Image(std::string_view path) { return *Object(path).GetComponent<engine::UIImage>(); }
  std::string SpriteOf(std::string_view path) {
    const auto& sprite = Image(path).GetSprite();
    return sprite ? sprite->name : "none";
  }
  bool Usable(std::string_view path) { return Object(path).GetComponent<engine::Button>()->IsInteractable(); }
  std::string Panel(const char* child) { return std::string(kPanel) + child; }

  std::uint64_t Frame() { return GetEngine().GetTime().Frame(); }
  // The traced lines of these events, from the frame on, each without its frame: the story of a
  // run as --trace tells it.
  std::vector<std::string> Story(const std::vector<std::string>& events, std::uint64_t from = 0) {
    std::vector<std::string> story;
    std::istringstream in(trace_.str());
    for (std::string line; std::getline(in, line);) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::parse(line);
      if (entry["frame"].get<std::uint64_t>() < from) continue;
      if (std::find(events.begin(), events.end(), entry["event"].get<std::string>()) == events.end()) continue;
      entry.erase("frame");
      story.push_back(entry.dump());
    }
    return story;
  }
  // The frames of the traced lines that contain text.
  std::vector<std::uint64_t> FramesOf(std::string_view text) {
    std::vector<std::uint64_t> frames;
    std::istringstream in(trace_.str());
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) frames.push_back(nlohmann::json::parse(line)["frame"]);
    return frames;
  }
};

}  // namespace gametest
