#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/services/PublisherServices.h"

namespace engine {

class Button;
class Engine;
class Object;
class Text;
class UIImage;

// The desktop publisher: adverts and the settings menu are full-screen UI overlays over the
// game (a canvas of its own in the persistent scene, drawn over every other), and analytics
// go as JSON lines to analytics.jsonl in the save folder. A rewarded video plays for a few
// seconds with a countdown; closing it before the end gives no reward. An interstitial can be
// closed once its countdown ends. The settings menu switches the game's sound setting (see
// BindSoundSetting), steps through each of the game's choices (BindChoiceSetting), switches
// a visible window to fullscreen and back, shows the game's reminder of keys and pad buttons
// and an about page; every row shows its setting as it is, whoever changed it. Escape, or the
// pad's B, closes a page (and an advert when its close button shows); X flips the sound and Y
// steps the first choice. The game is paused while an advert or the menu shows. Needs the UI
// installed; without it adverts answer at once as if none were available.
class OverlayPublisher : public PublisherServices {
 public:
  struct Options {
    std::filesystem::path saveFolder;     // where analytics.jsonl grows; empty: no analytics file
    float rewardedSeconds = 5.0f;         // length of a rewarded video
    float interstitialSeconds = 3.0f;     // until an interstitial can be closed
    float interstitialGap = 0.0f;         // at least this long between unforced interstitials
    std::string about = "Sneak\n\nA stealth game about guards, prisoners and colour.\n"
                        "Made with our own engine on SDL2, OpenGL ES, Bullet, Recast and OpenAL.";
  };

  enum class Overlay { None, Advert, Settings, About };

  OverlayPublisher(Engine& engine, Options options, Trace* trace = nullptr);
  // Its buttons stop calling it; the overlay's objects stay with the persistent scene.
  ~OverlayPublisher() override;

  Overlay Showing() const { return showing_; }
  Cover Covering() const override;
  void Update(float dt) override;

 protected:
  bool RewardedVideoAvailable() override;
  void PlayRewardedVideo(std::function<void(bool)> done) override;
  void PlayInterstitial(std::function<void()> done, float delay, bool force) override;
  void OpenSettings() override;
  void LogGameStart(int level) override;
  void LogGameFinish(bool completed, int score) override;

 private:
  struct Advert {
    bool active = false;
    bool rewarded = false;
    float delay = 0.0f;
    float elapsed = 0.0f;
    float length = 0.0f;
    bool finished = false;
    std::function<void(bool)> rewardedDone;
    std::function<void()> interstitialDone;
  };

  // What a row of the settings menu shows, to follow a change made elsewhere while it shows.
  struct ChoiceRow {
    Handle<Text> label;
    int shown = -1;
  };

  bool Build();
  void BuildAdvert(Object& root);
  void BuildSettings(Object& root);
  void BuildAbout(Object& root);
  void Show(Overlay overlay);
  void OpenAdvert();
  void ShowProgress();
  void CloseAdvert();
  void GoBack();
  void ToggleSound();
  void ShowSoundState();
  bool SoundOn() const;
  void StepChoice(std::size_t index);
  void ShowChoiceState(std::size_t index);
  void ToggleFullscreen();
  void ShowFullscreenState();
  bool Fullscreen() const;
  void FollowSettings();
  void Append(const nlohmann::ordered_json& line);

  Engine& engine_;
  Options options_;
  Overlay showing_ = Overlay::None;
  Advert advert_;
  float sinceInterstitial_ = 1e9f;
  // The menu's own switch while the game has bound no sound setting.
  bool soundOn_ = true;
  // What the menu shows, to follow a change made elsewhere while it is open.
  bool shownSoundOn_ = true;
  bool shownFullscreen_ = false;
  bool warnedNoUi_ = false;

  Handle<Object> root_;
  Handle<Object> advertPanel_;
  Handle<Object> settingsPanel_;
  Handle<Object> aboutPanel_;
  Handle<Text> advertTitle_;
  Handle<Text> advertBody_;
  Handle<Text> countdown_;
  Handle<UIImage> progress_;
  Handle<Object> closeButton_;
  Handle<Text> closeLabel_;
  Handle<Text> soundLabel_;
  Handle<UIImage> soundIcon_;
  std::vector<ChoiceRow> choiceRows_;
  Handle<Text> fullscreenLabel_;
};

}  // namespace engine
