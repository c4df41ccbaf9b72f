/*
 * Shows adverts, a settings menu and an about page as panels of one UI tree, and appends game
 * events to a log. Build makes the tree once, when an advert or the menu is first needed, and
 * every entry point that shows something goes through it. Show then switches panels, so at most
 * one is visible, and showing_ tells the base class what covers the game. Update drives the advert
 * from delay to countdown to finished; CloseAdvert hands the result to the caller's callback.
 * Settings are read back from their owners and compared with the values last shown.
 */
#include "engine/services/OverlayPublisher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <utility>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PadShortcut.h"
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
constexpr Vec2 kRight{1.0f, 0.5f};
// The settings page: its rows from the top, one above the other, and the reminder below them.
constexpr Vec2 kRowSize{800.0f, 140.0f};
// Each side of a row's label leaves room for an icon or a pad's letter.
constexpr float kRowMargin = 110.0f;
// The step is 25 more than a row's height, which leaves a gap of 25 between rows. Positions are
// negative because they run down from the panel's top edge.
constexpr float kRowStep = 165.0f;
constexpr float kFirstRow = -250.0f;
constexpr float kReminderHeight = 330.0f;

// Builds the overlay's objects in code, each with its rectangle.
class Builder {
 public:
  Builder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

  // With both anchors at one point the rectangle doesn't stretch with its parent, so size is its
  // real size.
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
  // Anchored to opposite corners with no offset and no size difference, the child covers its
  // parent whatever the parent's size.
  Object& Fill(Object* parent, const char* name) { return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0}); }

  UIImage& Image(Object& o, Color color, const char* sprite = nullptr) {
    UIImage& image = o.AddComponent<UIImage>();
    image.SetColor(color);
    if (sprite) {
      image.SetSprite(SpriteNamed(sprite));
      // Slicing keeps the rounded corners in shape when the panel is stretched. The string_view
      // makes this a comparison of text rather than of pointers.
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

  // Makes a rounded panel with a Button on it and a child that fills it with the text. label may
  // be null; otherwise it receives the Text, for callers that change the wording later.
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

  // The pad's button presses this one; a round prompt at its right end names it while a pad
  // is plugged in.
  void Shortcut(Button& button, PadButton padButton, std::string_view letter) {
    Object& prompt = Node(&button.GetObject(), (button.GetObject().Name() + "Pad").c_str(), kRight, {-60, 0}, {72, 72});
    // The prompt lies on top of the button, so it must not catch clicks meant for the button.
    Image(prompt, {1.0f, 1.0f, 1.0f, 0.9f}, "WhiteCircle").SetRaycastTarget(false);
    Label(Fill(&prompt, (button.GetObject().Name() + "PadLetter").c_str()), letter, 40, kInk, true);
    PadShortcut& shortcut = button.GetObject().AddComponent<PadShortcut>();
    shortcut.Configure(padButton, prompt);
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

// The button listeners capture this, and the objects outlive the publisher in the persistent
// scene, so the listeners have to go first. The search includes inactive objects, because hidden
// panels hold buttons too. If the overlay was never built there is nothing to undo.
OverlayPublisher::~OverlayPublisher() {
  Object* root = root_.Get();
  if (!root) return;
  std::vector<Button*> buttons;
  root->GetComponentsInChildren<Button>(buttons, true);
  for (Button* b : buttons) b->OnClick().RemoveAllListeners();
  root->SetActive(false);
}

PublisherServices::Cover OverlayPublisher::Covering() const {
  switch (showing_) {
    case Overlay::Advert: return Cover::Advert;
    case Overlay::Settings:
    // The about page is reached from the settings and counts as part of them.
    case Overlay::About: return Cover::Settings;
    case Overlay::None: break;
  }
  return Cover::None;
}

// Advances the interstitial gap, then the open page, then the advert. An advert with a delay of
// 0.5 and frames of 0.2 opens on the third frame; that frame returns early, so the countdown
// starts with the next one.
void OverlayPublisher::Update(float dt) {
  sinceInterstitial_ += dt;
  const Input& input = engine_.GetInput();
  if (showing_ != Overlay::None && input.GetKeyDown(Key::Escape)) GoBack();
  if (showing_ == Overlay::Settings) FollowSettings();
  if (!advert_.active) return;
  if (advert_.delay > 0.0f) {
    advert_.delay -= dt;
    if (advert_.delay <= 0.0f) OpenAdvert();
    return;
  }
  // A finished advert stays on screen until it is closed; its clock has nothing left to count.
  if (advert_.finished) return;
  advert_.elapsed += dt;
  ShowProgress();
}

// Asking also builds the overlay if it isn't there yet, so a yes means that the video can really
// be shown.
bool OverlayPublisher::RewardedVideoAvailable() { return !advert_.active && Build(); }

void OverlayPublisher::PlayRewardedVideo(std::function<void(bool)> done) {
  // A refusal answers at once with no reward, so the caller is never left waiting.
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

// Calls done at once if an advert is already active, the UI is missing, or an unforced request
// comes within the gap. The gap counter starts very high, so the first request passes any ordinary
// gap.
void OverlayPublisher::PlayInterstitial(std::function<void()> done, float delay, bool force) {
  if (advert_.active || (!force && sinceInterstitial_ < options_.interstitialGap) || !Build()) {
    done();
    return;
  }
  advert_ = {};
  // Active from now on, even during the delay: showing_ is still None and nothing covers the game,
  // but other adverts and the settings menu are already refused.
  advert_.active = true;
  advert_.delay = std::max(delay, 0.0f);
  advert_.length = options_.interstitialSeconds;
  advert_.interstitialDone = std::move(done);
  if (advert_.delay <= 0.0f) OpenAdvert();
}

// The labels are refreshed before the page appears, since the settings may have changed while it
// was hidden and the rows are built with empty texts.
void OverlayPublisher::OpenSettings() {
  if (advert_.active || !Build()) return;
  ShowSoundState();
  for (std::size_t i = 0; i < choiceRows_.size(); ++i) ShowChoiceState(i);
  ShowFullscreenState();
  Show(Overlay::Settings);
}

void OverlayPublisher::LogGameStart(int level) { Append({{"event", "game_start"}, {"level", level}}); }

void OverlayPublisher::LogGameFinish(bool completed, int score) {
  Append({{"event", "game_finish"}, {"completed", completed}, {"score", score}});
}

// Returns true once the overlay exists, so callers can use it as their condition. Without a UI
// system it returns false on each call but logs the warning only once, and a later call succeeds
// if the UI has been installed by then.
bool OverlayPublisher::Build() {
  if (root_) return true;
  UISystem* ui = engine_.GetSystem<UISystem>();
  if (!ui) {
    if (!warnedNoUi_) engine_.GetLog().Warning("publisher: no UI is installed, so no advert or menu can show");
    warnedNoUi_ = true;
    return false;
  }
  Object& root = engine_.PersistentScene().CreateObject("PublisherOverlay");
  // Nothing comes alive while the tree is put together.
  root.SetActive(false);
  root.AddComponent<Canvas>().SetSortOrder(1000);
  // An event system is added only where none is current, so the game's own one is kept.
  if (!ui->CurrentEventSystem()) root.AddComponent<EventSystem>();

  BuildAdvert(root);
  BuildSettings(root);
  BuildAbout(root);
  root_ = HandleTo(&root);
  // Each of the three builders left its panel inactive, so activating the root shows nothing yet.
  root.SetActive(true);
  return true;
}

// Builds the one panel that both kinds of advert share. Texts that differ between them are kept as
// handles and filled in by OpenAdvert and ShowProgress.
void OverlayPublisher::BuildAdvert(Object& root) {
  Builder b(engine_, engine_.PersistentScene());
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
  // A filled image draws only a fraction of itself, here from the left, so ShowProgress moves the
  // bar by setting a single number.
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
  b.Shortcut(close, PadButton::B, "B");
  closeButton_ = HandleTo(&close.GetObject());
  closeLabel_ = HandleTo(closeLabel);
  advertPanel_ = HandleTo(&advert);
  advert.SetActive(false);
}

// Lays out the rows once, from the choices, window and reminder present at this moment. The
// panel's height is worked out first, so that all rows fit.
void OverlayPublisher::BuildSettings(Object& root) {
  Builder b(engine_, engine_.PersistentScene());
  const auto& choices = BoundChoiceSettings();
  const RenderSystem* render = engine_.GetSystem<RenderSystem>();
  const bool windowed = render && render->HasWindow();
  // Sound, the game's choices, fullscreen where there is a window, about, close.
  const int rows = 3 + static_cast<int>(choices.size()) + (windowed ? 1 : 0);
  const float reminderHeight = ControlsReminder().empty() ? 0.0f : kReminderHeight;
  // With two choices, a window and a reminder there are 6 rows: 250 + 6 * 165 + 330 + 80 = 1650.
  const float height = -kFirstRow + static_cast<float>(rows) * kRowStep + reminderHeight + 80.0f;

  Object& settings = b.Fill(&root, "Settings");
  b.Image(settings, kBackdrop);
  Object& panel = b.Node(&settings, "SettingsPanel", kCentre, {0, 0}, {kRowSize.x + 100.0f, height});
  b.Image(panel, kPanel, "RoundedPanel");
  b.Label(b.Node(&panel, "SettingsTitle", kTop, {0, -120}, {700, 100}), "Settings", 64, Color::White(), true);
  int row = 0;
  // Each call takes the next place down, since row is captured by reference: the first three rows
  // sit at -250, -415 and -580. Rows therefore appear in the order of the calls below.
  auto rowButton = [&](const std::string& name, std::string_view text, Text** label) -> Button& {
    const Vec2 at{0.0f, kFirstRow - static_cast<float>(row++) * kRowStep};
    Text* shown = nullptr;
    Button& button = b.MakeButton(panel, name.c_str(), kTop, at, kRowSize, text, kButton, Color::White(), &shown);
    shown->SetFontSize(44);
    // The label fills its button, so a negative size difference narrows it: 800 - 2 * 110 leaves
    // 580 for the text.
    shown->GetObject().GetComponent<UIRect>()->SetSizeDelta({-2.0f * kRowMargin, 0.0f});
    if (label) *label = shown;
    return button;
  };

  Text* soundLabel = nullptr;
  Button& sound = rowButton("SettingsSound", "", &soundLabel);
  sound.OnClick().AddListener([this] { ToggleSound(); });
  b.Shortcut(sound, PadButton::X, "X");
  soundLabel_ = HandleTo(soundLabel);
  soundIcon_ = HandleTo(&b.Image(b.Node(&sound.GetObject(), "SettingsSoundIcon", {0, 0.5f}, {62, 0}, {80, 80}),
                                 Color::White(), "SoundOn"));

  // Indices here must match those of the bound choices, so a rebuild starts from an empty list.
  choiceRows_.clear();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    Text* label = nullptr;
    Button& choice = rowButton("Settings" + choices[i].name, "", &label);
    // The index is captured by value because the loop variable is gone by the time of a click.
    choice.OnClick().AddListener([this, i] { StepChoice(i); });
    if (i == 0) b.Shortcut(choice, PadButton::Y, "Y");
    // The -1 is a placeholder; OpenSettings stores the real value through ShowChoiceState before
    // the page shows.
    choiceRows_.push_back({HandleTo(label), -1});
  }
  // Without a window there is no such row. fullscreenLabel_ then stays empty, and
  // ShowFullscreenState skips the text.
  if (windowed) {
    Text* label = nullptr;
    rowButton("SettingsFullscreen", "", &label).OnClick().AddListener([this] { ToggleFullscreen(); });
    fullscreenLabel_ = HandleTo(label);
  }
  rowButton("SettingsAbout", "About", nullptr).OnClick().AddListener([this] { Show(Overlay::About); });
  Button& close = rowButton("SettingsClose", "Close", nullptr);
  close.OnClick().AddListener([this] { Show(Overlay::None); });
  b.Shortcut(close, PadButton::B, "B");

  if (!ControlsReminder().empty()) {
    Object& reminder =
        b.Node(&panel, "SettingsControls", kBottom, {0, 40 + kReminderHeight * 0.5f}, {kRowSize.x, kReminderHeight});
    b.Label(b.Node(&reminder, "SettingsControlsTitle", kTop, {0, -30}, {780, 60}), "Controls", 40, kGold, true);
    b.Label(b.Node(&reminder, "SettingsControlsText", kCentre, {0, -40}, {kRowSize.x, kReminderHeight - 80.0f}),
            ControlsReminder(), 32, Color::White(), false, TextAnchor::UpperLeft);
  }
  settingsPanel_ = HandleTo(&settings);
  settings.SetActive(false);
}

// The text comes from the options and is set only here, so unlike the settings rows this page
// needs no refresh. Back returns to the settings rather than to the game.
void OverlayPublisher::BuildAbout(Object& root) {
  Builder b(engine_, engine_.PersistentScene());
  Object& about = b.Fill(&root, "About");
  b.Image(about, kBackdrop);
  Object& page = b.Node(&about, "AboutPanel", kCentre, {0, 0}, {900, 1100});
  b.Image(page, kPanel, "RoundedPanel");
  b.Label(b.Node(&page, "AboutTitle", kTop, {0, -120}, {700, 100}), "About", 64, Color::White(), true);
  b.Label(b.Node(&page, "AboutBody", kCentre, {0, 40}, {760, 620}), options_.about, 40, Color::White(), false,
          TextAnchor::UpperCenter);
  Button& back = b.MakeButton(page, "AboutBack", kBottom, {0, 140}, {640, 150}, "Back", kButton, Color::White(), nullptr);
  back.OnClick().AddListener([this] { Show(Overlay::Settings); });
  b.Shortcut(back, PadButton::B, "B");
  aboutPanel_ = HandleTo(&about);
  about.SetActive(false);
}

// The one place that changes showing_, together with the panels, so what Covering reports and what
// is on screen stay in step. Each panel is compared with the target, so None hides all three.
void OverlayPublisher::Show(Overlay overlay) {
  showing_ = overlay;
  if (Object* o = advertPanel_.Get()) o->SetActive(overlay == Overlay::Advert);
  if (Object* o = settingsPanel_.Get()) o->SetActive(overlay == Overlay::Settings);
  if (Object* o = aboutPanel_.Get()) o->SetActive(overlay == Overlay::About);
}

// Resets everything a previous advert may have left on the shared panel, such as the "Claim
// reward" label. A rewarded video can be closed from the start, at the cost of the reward; an
// interstitial hides its button until the countdown ends.
void OverlayPublisher::OpenAdvert() {
  if (Text* t = advertTitle_.Get()) t->SetText(advert_.rewarded ? "Rewarded video" : "Advert");
  if (Text* t = advertBody_.Get())
    t->SetText(advert_.rewarded ? "A short film about sneaking.\nWatch to the end for the reward."
                                : "A word from our sponsors.");
  if (Text* t = closeLabel_.Get()) t->SetText("Close");
  if (Object* o = closeButton_.Get()) o->SetActive(advert_.rewarded);
  Show(Overlay::Advert);
  // Draws the full countdown at once, so the previous advert's final state is not seen for a
  // frame.
  ShowProgress();
}

void OverlayPublisher::ShowProgress() {
  // The lower bound keeps the division below valid for a length of 0.
  const float length = std::max(advert_.length, 1e-3f);
  if (UIImage* bar = progress_.Get()) bar->SetFillAmount(advert_.elapsed / length);
  // Rounds up, so a 5 second advert at 4.2 seconds still shows 1, and 0 is reached only when the
  // time is really over.
  const int left = static_cast<int>(std::ceil(std::max(length - advert_.elapsed, 0.0f)));
  if (Text* t = countdown_.Get()) {
    if (left > 0) {
      t->SetFormat("{0}", left);
    } else {
      t->SetText("");
    }
  }
  // The step to finished is taken once per advert; everything below belongs to that moment.
  if (left > 0 || advert_.finished) return;
  advert_.finished = true;
  if (advert_.rewarded) {
    if (Text* t = advertBody_.Get()) t->SetText("The reward is yours.");
    if (Text* t = closeLabel_.Get()) t->SetText("Claim reward");
  } else if (Object* o = closeButton_.Get()) {
    o->SetActive(true);
  }
}

// Ends the advert and tells whoever asked for it. A rewarded video may be closed early and then
// reports false; an interstitial is ignored here until it has finished.
void OverlayPublisher::CloseAdvert() {
  if (!advert_.active || (!advert_.rewarded && !advert_.finished)) return;
  // The state is taken out and cleared, and the panel hidden, before the callback runs, so the
  // callback can start another advert straight away. The explicit reset is needed because moving
  // leaves plain fields such as active as they were.
  Advert done = std::move(advert_);
  advert_ = {};
  Show(Overlay::None);
  if (done.rewarded) {
    done.rewardedDone(done.finished);
  } else {
    // The gap is measured from the closing, for forced interstitials too. It restarts before the
    // callback, so an unforced request made inside it is already held to the gap.
    sinceInterstitial_ = 0.0f;
    done.interstitialDone();
  }
}

// Escape backs out of what shows, as its own button would.
void OverlayPublisher::GoBack() {
  switch (showing_) {
    case Overlay::Advert:
      // The button's own active flag decides, so Escape can't skip an interstitial's countdown.
      if (const Object* close = closeButton_.Get(); close && close->ActiveSelf()) CloseAdvert();
      break;
    case Overlay::Settings: Show(Overlay::None); break;
    case Overlay::About: Show(Overlay::Settings); break;
    case Overlay::None: break;
  }
}

// Writes to the game's setting if one is bound, otherwise to the menu's own switch. The row is
// then drawn from what SoundOn reads back, not from the value asked for.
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
  // Remembered so that FollowSettings notices a change made elsewhere.
  shownSoundOn_ = on;
  if (Text* t = soundLabel_.Get()) t->SetText(on ? "Sound: On" : "Sound: Off");
  if (UIImage* icon = soundIcon_.Get()) {
    try {
      icon->SetSprite(engine_.GetAssets().Get<Sprite>(on ? "SoundOn" : "SoundOff"));
    } catch (const LoadError&) {
      // Without the picture the label still tells the state.
      icon->SetSprite(nullptr);
    }
  }
}

bool OverlayPublisher::SoundOn() const {
  const SoundSetting& setting = BoundSoundSetting();
  return setting.isOn ? setting.isOn() : soundOn_;
}

// Moves to the next option and wraps round: with 3 options, 2 is followed by (2 + 1) % 3 = 0. An
// empty list must be turned away first, since a remainder by 0 is undefined. The row then shows
// what the game reports, which may differ from the option chosen.
void OverlayPublisher::StepChoice(std::size_t index) {
  const auto& choices = BoundChoiceSettings();
  if (index >= choices.size()) return;
  const ChoiceSetting& choice = choices[index];
  const int count = static_cast<int>(choice.options.size());
  if (count == 0 || !choice.current || !choice.choose) return;
  choice.choose((choice.current() + 1) % count);
  ShowChoiceState(index);
}

void OverlayPublisher::ShowChoiceState(std::size_t index) {
  const auto& choices = BoundChoiceSettings();
  if (index >= choices.size() || index >= choiceRows_.size()) return;
  const ChoiceSetting& choice = choices[index];
  const int current = choice.current ? choice.current() : 0;
  // Stored even when it is out of range, so that FollowSettings doesn't redraw the row every
  // frame.
  choiceRows_[index].shown = current;
  // A value outside the options is shown as "?" instead of being used as an index.
  const bool known = current >= 0 && current < static_cast<int>(choice.options.size());
  if (Text* t = choiceRows_[index].label.Get())
    t->SetText(choice.label + ": " + (known ? choice.options[static_cast<std::size_t>(current)] : std::string("?")));
}

void OverlayPublisher::ToggleFullscreen() {
  if (RenderSystem* render = engine_.GetSystem<RenderSystem>()) render->SetFullscreen(!render->IsFullscreen());
  // Reads the state back, so the label stays true even if the switch did not happen.
  ShowFullscreenState();
}

void OverlayPublisher::ShowFullscreenState() {
  shownFullscreen_ = Fullscreen();
  if (Text* t = fullscreenLabel_.Get()) t->SetText(shownFullscreen_ ? "Fullscreen: On" : "Fullscreen: Off");
}

// No render system counts as not fullscreen.
bool OverlayPublisher::Fullscreen() const {
  const RenderSystem* render = engine_.GetSystem<RenderSystem>();
  return render && render->IsFullscreen();
}

// The game's own buttons and keys (its sound button, F11) can change a setting while the menu
// shows it.
void OverlayPublisher::FollowSettings() {
  // Runs each frame while the page is open, so a text or icon is set only when the actual value
  // differs from the one shown.
  if (SoundOn() != shownSoundOn_) ShowSoundState();
  const auto& choices = BoundChoiceSettings();
  // Both bounds are checked because the rows date from when the menu was built, while the choices
  // are read afresh.
  for (std::size_t i = 0; i < choiceRows_.size() && i < choices.size(); ++i)
    if (choices[i].current && choices[i].current() != choiceRows_[i].shown) ShowChoiceState(i);
  if (Fullscreen() != shownFullscreen_) ShowFullscreenState();
}

// Adds one event as one line of JSON, stamped with the time in whole seconds. The file is opened
// for appending and closed again for each event, so earlier lines are kept and no handle stays
// open between events. An empty save folder turns the log off.
void OverlayPublisher::Append(const nlohmann::ordered_json& line) {
  if (options_.saveFolder.empty()) return;
  // The line is const, so the time goes into a copy; ordered_json keeps insertion order, which
  // puts unixTime last.
  nlohmann::ordered_json entry = line;
  entry["unixTime"] =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto file = options_.saveFolder / "analytics.jsonl";
  std::error_code ec;
  // With the error code this reports failure instead of throwing. If the folder can't be made,
  // opening the file fails too and ends in the warning below, so the game carries on.
  std::filesystem::create_directories(options_.saveFolder, ec);
  std::ofstream out(file, std::ios::app);
  out << entry.dump() << '\n';
  if (!out) engine_.GetLog().Warning("publisher: cannot append to " + file.string());
}

}  // namespace engine
