#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace;

// The publisher's services the game calls: adverts, the settings menu and analytics, behind
// one interface so that the desktop overlays, the scripted fake of tests and headless runs,
// and a phone SDK later are interchangeable. Callbacks run on the main thread, either at once
// or during a later frame, exactly once per call. With a trace, every call and every callback
// writes {"event":"publisher","call":NAME,...arguments} to it.
class PublisherServices {
 public:
  explicit PublisherServices(Trace* trace = nullptr) : trace_(trace) {}
  virtual ~PublisherServices() = default;
  PublisherServices(const PublisherServices&) = delete;
  PublisherServices& operator=(const PublisherServices&) = delete;

  // Whether a rewarded video can be shown now.
  bool IsRewardedVideoAvailable();
  // Shows a rewarded video; done(true) when the player watched it to the end and earned the
  // reward, done(false) when it was closed early or none could be shown.
  void ShowRewardedVideo(std::function<void(bool rewarded)> done);
  // Shows an interstitial advert after delay seconds (-1 or 0: none); done() when it closes,
  // or at once when none is shown. force shows one even where the publisher would skip it.
  void ShowInterstitial(std::function<void()> done, float delay, bool force);
  // Opens the publisher's settings menu; nothing comes back.
  void ShowSettings();
  void ReportGameStart(int level);
  void ReportGameFinish(bool completed, int score);

  // The game's sound setting, which a settings menu shows and changes: isOn reads it, setOn
  // changes it. The rule behind it is the game's; until the game binds one, a menu keeps a
  // switch of its own.
  struct SoundSetting {
    std::function<bool()> isOn;
    std::function<void(bool on)> setOn;
  };
  void BindSoundSetting(SoundSetting setting) { soundSetting_ = std::move(setting); }
  const SoundSetting& BoundSoundSetting() const { return soundSetting_; }

  // A choice of the game's that a settings menu offers (the colour palette): the row's name for
  // scripts ("Palette", the button "SettingsPalette"), its label ("Colours"), the labels of its
  // options, which one holds now and how to choose another. Bound once at start-up, before a
  // menu first shows; binding one of the same name again replaces it.
  struct ChoiceSetting {
    std::string name;
    std::string label;
    std::vector<std::string> options;
    std::function<int()> current;
    std::function<void(int option)> choose;
  };
  void BindChoiceSetting(ChoiceSetting setting);
  const std::vector<ChoiceSetting>& BoundChoiceSettings() const { return choiceSettings_; }
  // The reminder of the game's keys and pad buttons that a settings menu shows.
  void SetControlsReminder(std::string text) { controlsReminder_ = std::move(text); }
  const std::string& ControlsReminder() const { return controlsReminder_; }
  // Gives other services (which take over from these) everything the game bound here.
  void HandBindingsTo(PublisherServices& other) const;

  // What the services show over the game now; the game is paused meanwhile.
  enum class Cover : std::uint8_t { None, Advert, Settings };
  virtual Cover Covering() const { return Cover::None; }

  // Frame work of services that show something; the publisher system calls it once a frame,
  // paused or not, with the frame's own length.
  virtual void Update(float /*dt*/) {}

 protected:
  virtual bool RewardedVideoAvailable() = 0;
  virtual void PlayRewardedVideo(std::function<void(bool)> done) = 0;
  virtual void PlayInterstitial(std::function<void()> done, float delay, bool force) = 0;
  virtual void OpenSettings() = 0;
  virtual void LogGameStart(int level) = 0;
  virtual void LogGameFinish(bool completed, int score) = 0;

  // Every call and callback, described as it is traced; the scripted fake keeps them.
  virtual void Noted(const nlohmann::ordered_json& /*call*/) {}

 private:
  void Note(nlohmann::ordered_json call);

  Trace* trace_;
  SoundSetting soundSetting_;
  std::vector<ChoiceSetting> choiceSettings_;
  std::string controlsReminder_;
};

}  // namespace engine
