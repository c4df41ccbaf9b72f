#include "engine/services/OverlayPublisher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
constexpr Color kPanel{0.15f, 0.16f, 0.21f, 1.0f};
constexpr Color kButton{0.3f, 0.32f, 0.4f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.16f, 1.0f};
constexpr Color kInk{0.1f, 0.1f, 0.14f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// Builds the overlay's objects in code, each with its rectangle.
class Builder {
 public:
  Builder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

  Object& Node(Object* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    return Node(parent, name, anchor, anchor, position, size);
  }
  Object& Node(Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    Object& o = scene_.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    UIRect& r = o.AddComponent<UIRect>();
    r.SetAnchors(anchorMin, anchorMax);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
  }
  Object& Fill(Object* parent, const char* name) { return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0}); }

  UIImage& Image(Object& o, Color color, const char* sprite = nullptr) {
    UIImage& image = o.AddComponent<UIImage>();
    image.SetColor(color);
    if (sprite) {
      image.SetSprite(SpriteNamed(sprite));
      if (std::string_view(sprite) == "RoundedPanel") image.SetType(ImageType::Sliced);
    }
    return image;
  }

  Text& Label(Object& o, std::string_view text, float size, Color color = Color::White(), bool bold = false,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& label = o.AddComponent<Text>();
    if (bold) label.SetFont(FontNamed("DejaVuSans-Bold"));
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
  }

  Button& MakeButton(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, std::string_view text,
                     Color color, Color ink, Text** label) {
    Object& o = Node(&parent, name, anchor, position, size);
    Image(o, color, "RoundedPanel");
    Button& button = o.AddComponent<Button>();
    Object& l = Fill(&o, (std::string(name) + "Label").c_str());
    Text& t = Label(l, text, 48, ink);
    if (label) *label = &t;
    return button;
  }

 private:
  std::shared_ptr<Sprite> SpriteNamed(const char* name) {
    try {
      return engine_.GetAssets().Get<Sprite>(name);
    } catch (const LoadError&) {
      return nullptr;  // plain colour will do
    }
  }
  std::shared_ptr<Font> FontNamed(const char* name) {
    try {
      return engine_.GetAssets().Get<Font>(name);
    } catch (const LoadError&) {
      return nullptr;
    }
  }

  Engine& engine_;
  Scene& scene_;
};

}  // namespace

OverlayPublisher::OverlayPublisher(Engine& engine, Options options, Trace* trace)
    : PublisherServices(trace), engine_(engine), options_(std::move(options)) {}

OverlayPublisher::~OverlayPublisher() {
  Object* root = root_.Get();
  if (!root) return;
  std::vector<Button*> buttons;
  root->GetComponentsInChildren<Button>(buttons, true);
  for (Button* b : buttons) b->OnClick().RemoveAllListeners();
  root->SetActive(false);
}

void OverlayPublisher::Update(float dt) {
  sinceInterstitial_ += dt;
  // The game's own sound button can change the setting while the menu shows it.
  if (showing_ == Overlay::Settings && SoundOn() != shownSoundOn_) ShowSoundState();
  if (!advert_.active) return;
  if (advert_.delay > 0.0f) {
    advert_.delay -= dt;
    if (advert_.delay <= 0.0f) OpenAdvert();
    return;
  }
  if (advert_.finished) return;
  advert_.elapsed += dt;
  ShowProgress();
}

bool OverlayPublisher::RewardedVideoAvailable() { return !advert_.active && Build(); }

void OverlayPublisher::PlayRewardedVideo(std::function<void(bool)> done) {
  if (advert_.active || !Build()) {
    done(false);
    return;
  }
  advert_ = {};
  advert_.active = true;
  advert_.rewarded = true;
  advert_.length = options_.rewardedSeconds;
  advert_.rewardedDone = std::move(done);
  OpenAdvert();
}

void OverlayPublisher::PlayInterstitial(std::function<void()> done, float delay, bool force) {
  if (advert_.active || (!force && sinceInterstitial_ < options_.interstitialGap) || !Build()) {
    done();
    return;
  }
  advert_ = {};
  advert_.active = true;
  advert_.delay = std::max(delay, 0.0f);
  advert_.length = options_.interstitialSeconds;
  advert_.interstitialDone = std::move(done);
  if (advert_.delay <= 0.0f) OpenAdvert();
}

void OverlayPublisher::OpenSettings() {
  if (advert_.active || !Build()) return;
  ShowSoundState();
  Show(Overlay::Settings);
}

void OverlayPublisher::LogGameStart(int level) { Append({{"event", "game_start"}, {"level", level}}); }

void OverlayPublisher::LogGameFinish(bool completed, int score) {
  Append({{"event", "game_finish"}, {"completed", completed}, {"score", score}});
}

bool OverlayPublisher::Build() {
  if (root_) return true;
  UISystem* ui = engine_.GetSystem<UISystem>();
  if (!ui) {
    if (!warnedNoUi_) engine_.GetLog().Warning("publisher: no UI is installed, so no advert or menu can show");
    warnedNoUi_ = true;
    return false;
  }
  Builder b(engine_, engine_.PersistentScene());
  Object& root = engine_.PersistentScene().CreateObject("PublisherOverlay");
  // Nothing comes alive while the tree is put together.
  root.SetActive(false);
  root.AddComponent<Canvas>().SetSortOrder(1000);
  if (!ui->CurrentEventSystem()) root.AddComponent<EventSystem>();

  Object& advert = b.Fill(&root, "Advert");
  b.Image(advert, {0.04f, 0.05f, 0.08f, 0.97f});
  advertTitle_ = HandleTo(&b.Label(b.Node(&advert, "AdvertTitle", kTop, {0, -220}, {1000, 110}), "Advert", 72,
                                   Color::White(), true));
  Object& screen = b.Node(&advert, "AdvertScreen", kCentre, {0, 200}, {900, 506});
  b.Image(screen, {0.18f, 0.2f, 0.28f, 1.0f});
  b.Image(b.Node(&screen, "AdvertPlay", kCentre, {0, 0}, {220, 160}), {1, 1, 1, 0.85f}, "Video");
  Object& track = b.Node(&advert, "AdvertTrack", kCentre, {0, -110}, {900, 24});
  b.Image(track, {0.25f, 0.25f, 0.3f, 1.0f});
  UIImage& bar = b.Image(b.Fill(&track, "AdvertProgress"), kGold);
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillOrigin(FillOrigin::Left);
  progress_ = HandleTo(&bar);
  countdown_ = HandleTo(&b.Label(b.Node(&advert, "AdvertCountdown", kCentre, {0, -190}, {600, 80}), "", 48));
  advertBody_ = HandleTo(&b.Label(b.Node(&advert, "AdvertBody", kCentre, {0, -360}, {960, 200}), "", 44));
  Text* closeLabel = nullptr;
  Button& close =
      b.MakeButton(advert, "AdvertClose", kBottom, {0, 260}, {460, 130}, "Close", Color::White(), kInk, &closeLabel);
  close.OnClick().AddListener([this] { CloseAdvert(); });
  closeButton_ = HandleTo(&close.GetObject());
  closeLabel_ = HandleTo(closeLabel);

  Object& settings = b.Fill(&root, "Settings");
  b.Image(settings, kBackdrop);
  Object& panel = b.Node(&settings, "SettingsPanel", kCentre, {0, 0}, {860, 1000});
  b.Image(panel, kPanel, "RoundedPanel");
  b.Label(b.Node(&panel, "SettingsTitle", kTop, {0, -120}, {700, 100}), "Settings", 64, Color::White(), true);
  Text* soundLabel = nullptr;
  Button& sound = b.MakeButton(panel, "SettingsSound", kCentre, {0, 150}, {640, 150}, "", kButton, Color::White(),
                               &soundLabel);
  sound.OnClick().AddListener([this] { ToggleSound(); });
  soundLabel_ = HandleTo(soundLabel);
  soundLabel->GetObject().GetComponent<UIRect>()->SetAnchoredPosition({50, 0});
  soundIcon_ = HandleTo(&b.Image(b.Node(&sound.GetObject(), "SettingsSoundIcon", {0, 0.5f}, {90, 0}, {90, 90}),
                                 Color::White(), "SoundOn"));
  b.MakeButton(panel, "SettingsAbout", kCentre, {0, -40}, {640, 150}, "About", kButton, Color::White(), nullptr)
      .OnClick()
      .AddListener([this] { Show(Overlay::About); });
  b.MakeButton(panel, "SettingsClose", kCentre, {0, -260}, {640, 150}, "Close", kButton, Color::White(), nullptr)
      .OnClick()
      .AddListener([this] { Show(Overlay::None); });

  Object& about = b.Fill(&root, "About");
  b.Image(about, kBackdrop);
  Object& page = b.Node(&about, "AboutPanel", kCentre, {0, 0}, {900, 1100});
  b.Image(page, kPanel, "RoundedPanel");
  b.Label(b.Node(&page, "AboutTitle", kTop, {0, -120}, {700, 100}), "About", 64, Color::White(), true);
  b.Label(b.Node(&page, "AboutBody", kCentre, {0, 40}, {760, 620}), options_.about, 40, Color::White(), false,
          TextAnchor::UpperCenter);
  b.MakeButton(page, "AboutBack", kBottom, {0, 140}, {640, 150}, "Back", kButton, Color::White(), nullptr)
      .OnClick()
      .AddListener([this] { Show(Overlay::Settings); });

  advertPanel_ = HandleTo(&advert);
  settingsPanel_ = HandleTo(&settings);
  aboutPanel_ = HandleTo(&about);
  advert.SetActive(false);
  settings.SetActive(false);
  about.SetActive(false);
  root_ = HandleTo(&root);
  root.SetActive(true);
  return true;
}

void OverlayPublisher::Show(Overlay overlay) {
  showing_ = overlay;
  if (Object* o = advertPanel_.Get()) o->SetActive(overlay == Overlay::Advert);
  if (Object* o = settingsPanel_.Get()) o->SetActive(overlay == Overlay::Settings);
  if (Object* o = aboutPanel_.Get()) o->SetActive(overlay == Overlay::About);
}

void OverlayPublisher::OpenAdvert() {
  if (Text* t = advertTitle_.Get()) t->SetText(advert_.rewarded ? "Rewarded video" : "Advert");
  if (Text* t = advertBody_.Get())
    t->SetText(advert_.rewarded ? "A short film about sneaking.\nWatch to the end for the reward."
                                : "A word from our sponsors.");
  if (Text* t = closeLabel_.Get()) t->SetText("Close");
  if (Object* o = closeButton_.Get()) o->SetActive(advert_.rewarded);
  Show(Overlay::Advert);
  ShowProgress();
}

void OverlayPublisher::ShowProgress() {
  const float length = std::max(advert_.length, 1e-3f);
  if (UIImage* bar = progress_.Get()) bar->SetFillAmount(advert_.elapsed / length);
  const int left = static_cast<int>(std::ceil(std::max(length - advert_.elapsed, 0.0f)));
  if (Text* t = countdown_.Get()) {
    if (left > 0) {
      t->SetFormat("{0}", left);
    } else {
      t->SetText("");
    }
  }
  if (left > 0 || advert_.finished) return;
  advert_.finished = true;
  if (advert_.rewarded) {
    if (Text* t = advertBody_.Get()) t->SetText("The reward is yours.");
    if (Text* t = closeLabel_.Get()) t->SetText("Claim reward");
  } else if (Object* o = closeButton_.Get()) {
    o->SetActive(true);
  }
}

void OverlayPublisher::CloseAdvert() {
  if (!advert_.active || (!advert_.rewarded && !advert_.finished)) return;
  Advert done = std::move(advert_);
  advert_ = {};
  Show(Overlay::None);
  if (done.rewarded) {
    done.rewardedDone(done.finished);
  } else {
    sinceInterstitial_ = 0.0f;
    done.interstitialDone();
  }
}

void OverlayPublisher::ToggleSound() {
  const bool on = !SoundOn();
  if (const SoundSetting& setting = BoundSoundSetting(); setting.setOn) {
    setting.setOn(on);
  } else {
    soundOn_ = on;
  }
  ShowSoundState();
}

void OverlayPublisher::ShowSoundState() {
  const bool on = SoundOn();
  shownSoundOn_ = on;
  if (Text* t = soundLabel_.Get()) t->SetText(on ? "Sound: On" : "Sound: Off");
  if (UIImage* icon = soundIcon_.Get()) {
    try {
      icon->SetSprite(engine_.GetAssets().Get<Sprite>(on ? "SoundOn" : "SoundOff"));
    } catch (const LoadError&) {
      icon->SetSprite(nullptr);
    }
  }
}

bool OverlayPublisher::SoundOn() const {
  const SoundSetting& setting = BoundSoundSetting();
  return setting.isOn ? setting.isOn() : soundOn_;
}

void OverlayPublisher::Append(const nlohmann::ordered_json& line) {
  if (options_.saveFolder.empty()) return;
  nlohmann::ordered_json entry = line;
  entry["unixTime"] =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto file = options_.saveFolder / "analytics.jsonl";
  std::error_code ec;
  std::filesystem::create_directories(options_.saveFolder, ec);
  std::ofstream out(file, std::ios::app);
  out << entry.dump() << '\n';
  if (!out) engine_.GetLog().Warning("publisher: cannot append to " + file.string());
}

}  // namespace engine
