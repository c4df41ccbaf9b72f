/*
 * Runs the level's on-screen display from events. Enabling hooks up the buttons and the game,
 * money and player-data events, and start fills the labels from stored progress. The exit's
 * objective is kept in _objective, which decides whose count reaches the counter box. A finished
 * level goes through routines: a delay, then the lose or win panel, and after a win the count-up
 * that AddMoneyAfterWinning starts and that ends by loading the next level. The count-up shares
 * _countedReward with the money label, so money arriving midway is shown together with the part
 * already counted.
 */
#include "game/ui/UIManager.h"

#include <cmath>

#include "engine/anim/Squash.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MoneySum.h"
#include "game/flow/PlayerResources.h"
#include "game/level/PrisonersContainer.h"
#include "game/services/Pool.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSwitch.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/ui/Helper.h"
#include "game/ui/LosePanal.h"
#include "game/ui/MoneyCounterUI.h"
#include "game/ui/WinPanal.h"

namespace game {

namespace {

// The negated >= also fails NaN, for which the comparison is false; isfinite then catches
// infinity, which would pass as 0 or more.
void RequireDelay(engine::FieldCheck& check, const char* field, float seconds) {
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) check.Fail(field, "must be 0 or more seconds");
}

template <class T>
void Require(engine::FieldCheck& check, const char* field, const T& reference, const char* what) {
  if (!reference) check.Fail(field, what);
}

}  // namespace

// Holds the fields set from outside. The objects given to Construct and the state of a run
// (_objective, _isCountingUp, _countedReward) are left out.
void UIManager::Describe(engine::Fields<UIManager>& f) {
  f.Field("_winPanal", &UIManager::_winPanal)
      .Field("_losePanal", &UIManager::_losePanal)
      .Field("_parentTransform", &UIManager::_parentTransform)
      .Field("_timeToShowLosePanal", &UIManager::_timeToShowLosePanal)
      .Field("_timeToShowWinPanal", &UIManager::_timeToShowWinPanal)
      .Field("_moneyText", &UIManager::_moneyText)
      .Field("_levelText", &UIManager::_levelText)
      .Field("_soundsOn", &UIManager::_soundsOn)
      .Field("_soundsOff", &UIManager::_soundsOff)
      .Field("_soundImage", &UIManager::_soundImage)
      .Field("_soundButton", &UIManager::_soundButton)
      .Field("_restartButton", &UIManager::_restartButton)
      .Field("_settingsButton", &UIManager::_settingsButton)
      .Field("_buyWeaponButton", &UIManager::_buyWeaponButton)
      .Field("_tutorialHand", &UIManager::_tutorialHand)
      .Field("_objectivesText", &UIManager::_objectivesText)
      .Field("_objectivesBackground", &UIManager::_objectivesBackground)
      .Field("_prisonersTextColor", &UIManager::_prisonersTextColor)
      .Field("_enemiesTextColor", &UIManager::_enemiesTextColor)
      .Field("_enemiesSprite", &UIManager::_enemiesSprite)
      .Field("_prisonersSprite", &UIManager::_prisonersSprite)
      .Field("_objectivesImage", &UIManager::_objectivesImage)
      .Field("_objectivePanal", &UIManager::_objectivePanal)
      .Field("_amountText", &UIManager::_amountText)
      .Field("_minLevelToShowButton", &UIManager::_minLevelToShowButton)
      .Field("_moneyEndPoint", &UIManager::_moneyEndPoint)
      .Field("_curtain", &UIManager::_curtain);
}

// Keeps bare pointers, so the five objects must outlive this component's use of them. The other
// methods test each pointer first and skip their part when it is null.
void UIManager::Construct(Pool& pool, LevelController& levelController, EnemiesContainer& enemiesContainer,
                          PrisonersContainer& prisonersContainer, SoundManager& soundManager) {
  _pool = &pool;
  _levelController = &levelController;
  _enemiesContainer = &enemiesContainer;
  _prisonersContainer = &prisonersContainer;
  _soundManager = &soundManager;
}

// _curtain is not checked because a level may have none: both places that use it test for it.
void UIManager::CheckFields(engine::FieldCheck& check) {
  Require(check, "_winPanal", _winPanal, "names no WinPanal");
  Require(check, "_losePanal", _losePanal, "names no LosePanal");
  Require(check, "_parentTransform", _parentTransform, "names no UI rectangle for the flying money icons");
  RequireDelay(check, "_timeToShowLosePanal", _timeToShowLosePanal);
  RequireDelay(check, "_timeToShowWinPanal", _timeToShowWinPanal);
  Require(check, "_moneyText", _moneyText, "names no Text");
  Require(check, "_levelText", _levelText, "names no Text");
  Require(check, "_soundsOn", _soundsOn, "names no sprite");
  Require(check, "_soundsOff", _soundsOff, "names no sprite");
  Require(check, "_soundImage", _soundImage, "names no Image");
  Require(check, "_soundButton", _soundButton, "names no Button");
  Require(check, "_restartButton", _restartButton, "names no Button");
  Require(check, "_settingsButton", _settingsButton, "names no Button");
  Require(check, "_buyWeaponButton", _buyWeaponButton, "names no BuyWeaponButton");
  Require(check, "_tutorialHand", _tutorialHand, "names no object");
  Require(check, "_objectivesText", _objectivesText, "names no Text");
  Require(check, "_objectivesBackground", _objectivesBackground, "names no object");
  Require(check, "_enemiesSprite", _enemiesSprite, "names no sprite");
  Require(check, "_prisonersSprite", _prisonersSprite, "names no sprite");
  Require(check, "_objectivesImage", _objectivesImage, "names no Image");
  Require(check, "_objectivePanal", _objectivePanal, "names no object");
  Require(check, "_amountText", _amountText, "names no Text");
  Require(check, "_moneyEndPoint", _moneyEndPoint, "names no UI rectangle for the end of the money's flight");
}

// The button listeners are added by hand, so OnDisabled has to remove them, or a second enabling
// would run each handler twice per click. It clears all listeners of the three buttons, so nothing
// else may listen to them.
void UIManager::OnEnabled() {
  if (engine::Button* sound = _soundButton.Get()) sound->OnClick().AddListener(this, &UIManager::ToggleSound);
  if (engine::Button* settings = _settingsButton.Get())
    settings->OnClick().AddListener(this, &UIManager::OpenSettingsMenu);
  if (engine::Button* restart = _restartButton.Get()) restart->OnClick().AddListener(this, &UIManager::Restart);
  WhileEnabled(GameManager::OnGameStarted.Subscribe(this, &UIManager::StartGame));
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &UIManager::GameOver));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &UIManager::LevelCompleted));
  WhileEnabled(PlayerResources::OnMoneyChanged.Subscribe(this, &UIManager::MoneyChanged));
  // The publisher's settings menu flips the same switch as the sound button.
  WhileEnabled(PlayerResources::OnPlayerDataChanged.Subscribe(this, &UIManager::UpdateSoundIcon));
  // An objective set before this enabling needs its count subscription now; with none set yet this
  // does nothing, and SetupObjectives subscribes later.
  SubscribeCounter();
}

void UIManager::OnStart() { Setup(); }

void UIManager::OnDisabled() {
  if (engine::Button* sound = _soundButton.Get()) sound->OnClick().RemoveAllListeners();
  if (engine::Button* settings = _settingsButton.Get()) settings->OnClick().RemoveAllListeners();
  if (engine::Button* restart = _restartButton.Get()) restart->OnClick().RemoveAllListeners();
}

// The upgrade button needs both a high enough level and a step left to buy: with the default
// minimum of 2, level 1 hides it and level 2 shows it unless every step is bought. StartGame hides
// it again.
void UIManager::Setup() {
  const PlayerData data = PlayerResources::GetPlayerData();
  // The button answers whether anything is left to sell from the stored progress, so the order
  // in which it and this HUD start does not matter.
  if (BuyWeaponButton* button = _buyWeaponButton.Get())
    button->GetObject().SetActive(data.Level >= _minLevelToShowButton && !button->EveryStepBought());
  UpdateSoundIcon();
  if (engine::Text* level = _levelText.Get()) level->SetFormat("Level {0}", data.Level);
  UpdateMoneyUI(PlayerResources::GetCurrentMoneyAmount());
}

void UIManager::UpdateSoundIcon() {
  if (engine::UIImage* image = _soundImage.Get()) image->SetSprite(SoundSwitch::IsOn() ? _soundsOn : _soundsOff);
}

void UIManager::ToggleSound() {
  if (_soundManager) _soundManager->ToggleSound();
  UpdateSoundIcon();
}

void UIManager::OpenSettingsMenu() {
  if (auto* publisher = GetEngine().GetSystem<engine::PublisherSystem>()) publisher->Services().ShowSettings();
}

void UIManager::Restart() {
  if (_levelController) _levelController->Restart();
}

// Any value but the three handled here leaves the HUD as it was. Prisoners turns the prisoners'
// pointers on and the enemies' off, Enemies does the reverse, and Open turns both off and empties
// the sentence.
void UIManager::SetupObjectives(ExitState exitState) {
  const bool prisoners = exitState == ExitState::Prisoners;
  const bool enemies = exitState == ExitState::Enemies;
  if (!prisoners && !enemies && exitState != ExitState::Open) return;
  if (_prisonersContainer) {
    if (prisoners) {
      _prisonersContainer->EnablePointers();
    } else {
      _prisonersContainer->DisablePointers();
    }
  }
  if (_enemiesContainer) {
    if (enemies) {
      _enemiesContainer->EnablePointers();
    } else {
      _enemiesContainer->DisablePointers();
    }
  }
  if (engine::Object* background = _objectivesBackground.Get()) background->SetActive(prisoners || enemies);
  if (engine::Text* text = _objectivesText.Get()) {
    if (prisoners) {
      text->SetColor(_prisonersTextColor);
      text->SetText("Save all prisoners");
    } else if (enemies) {
      text->SetColor(_enemiesTextColor);
      text->SetText("Kill all enemies");
    } else {
      text->SetText("");
    }
  }
  // Stored before the calls below: SubscribeCounter picks the event by it, and the two update
  // methods drop a count that does not match it.
  _objective = exitState;
  if (exitState == ExitState::Open) {
    if (engine::Object* counter = _objectivePanal.Get()) counter->SetActive(false);
    engine::Trace& trace = GetEngine().GetTrace();
    if (trace.On()) trace.Write("objective", {{"objective", NameOf(exitState)}});
    return;
  }
  SubscribeCounter();
  // The counter shows the count now, whichever of the exit and the container started first.
  if (prisoners && _prisonersContainer) UpdatePrisonersVisual(_prisonersContainer->Count());
  if (enemies && _enemiesContainer) UpdateEnemiesVisuals(_enemiesContainer->Count());
}

// Called from both OnEnabled and SetupObjectives, because either can come first: the subscription
// is made by the one that finds both an objective and an enabled component.
void UIManager::SubscribeCounter() {
  if (!_objective || !IsEnabled()) return;
  if (*_objective == ExitState::Prisoners && _prisonersContainer)
    WhileEnabled(_prisonersContainer->OnPrisonersAmountChanged.Subscribe(this, &UIManager::UpdatePrisonersVisual));
  if (*_objective == ExitState::Enemies && _enemiesContainer)
    WhileEnabled(_enemiesContainer->OnEnemyKilled.Subscribe(this, &UIManager::UpdateEnemiesVisuals));
}

void UIManager::StartGame() {
  if (engine::Object* hand = _tutorialHand.Get()) hand->SetActive(false);
  if (BuyWeaponButton* button = _buyWeaponButton.Get()) button->GetObject().SetActive(false);
}

void UIManager::GameOver() { StartRoutine(ShowLosePanal()); }

void UIManager::LevelCompleted() {
  if (engine::Button* restart = _restartButton.Get()) restart->SetInteractable(false);
  StartRoutine(ShowWinPanal());
}

// The panel's handle is read after the wait, not before, so a panel that is gone by then is
// skipped. ShowWinPanal works the same way.
engine::Routine UIManager::ShowLosePanal() {
  co_await engine::Seconds(_timeToShowLosePanal);
  if (LosePanal* panel = _losePanal.Get()) panel->Setup();
}

engine::Routine UIManager::ShowWinPanal() {
  co_await Helper::GetWait(_timeToShowWinPanal);
  if (WinPanal* panel = _winPanal.Get()) panel->Setup();
}

// _isCountingUp is never set back, so a second call is ignored even after the count-up has ended,
// and the reward is paid once per HUD.
void UIManager::AddMoneyAfterWinning(int amount) {
  if (_isCountingUp) return;
  _isCountingUp = true;
  StartRoutine(StartEarnMoney(amount));
}

// The reward counts in over the money held, which coins collected meanwhile still add to: the
// label shows the money held and the part counted so far, and the money in memory takes the whole
// reward once, at the end, so no coin of the count-up is lost. The level after it saves it.
engine::Routine UIManager::StartEarnMoney(int amount) {
  // About a hundredth of the reward per frame. A reward of 500 gives steps of 5: at 60 frames a
  // second the label gains 300 before the second is up, while at 120 the 100th step reaches 500
  // after about 0.83 s and ends the loop early. A reward of 1 to 49 rounds to a step of 0, so the
  // label stands still, yet the whole amount is paid at the end.
  const int step = engine::RoundToInt(static_cast<float>(amount) / 100.0f);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On())
    trace.Write("countup", {{"what", "start"},
                            {"amount", amount},
                            {"step", step},
                            {"from", PlayerResources::GetCurrentMoneyAmount()}});

  // A second of frames is a second: the engine's own sum of frame times, with an allowance for
  // the frame times' float rounding far below any frame (a float sum of sixty 1/60 s frames, or
  // fifty 0.02 s ones, falls short of 1 and would count one frame more).
  constexpr double kSecond = 1.0 - 1e-6;
  const engine::Time& time = GetEngine().GetTime();
  const double began = time.Elapsed();
  _countedReward = 0;
  // The step and its test come before the wait, so a reward of 0 leaves in the first pass without
  // spending a frame. The money held is read anew in each pass to take in coins collected
  // meanwhile.
  do {
    _countedReward += step;
    if (_countedReward >= amount) break;
    UpdateMoneyUI(PlayerResources::GetCurrentMoneyAmount());
    CloseCurtainWithin(kSecond - (time.Elapsed() - began));
    co_await engine::NextFrame{};
  } while (time.Elapsed() - began < kSecond);

  // A count-up cut short (nothing to count) leaves the curtain no time: it closes at once.
  if (engine::UIFade* curtain = _curtain.Get()) {
    // Activated here too, for a curtain that CloseCurtainWithin never started; Finish then ends
    // the fade before LoadNext is called.
    curtain->GetObject().SetActive(true);
    curtain->Finish();
  }
  // Cleared before AddMoney, since the label adds this part to the money held: with 1000 held, 300
  // counted and a reward of 500, a redraw at the new total would show 1800 instead of 1500.
  _countedReward = 0;
  PlayerResources::AddMoney(GetEngine(), amount);
  if (trace.On()) trace.Write("countup", {{"what", "end"}, {"total", PlayerResources::GetCurrentMoneyAmount()}});
  if (_levelController) _levelController->LoadNext();
}

// Gets the seconds left in each waiting pass of the count-up. A curtain of 0.3 s starts once 0.3 s
// or less remain, about 0.7 s in; one already active is left alone so that it starts only once.
void UIManager::CloseCurtainWithin(double left) {
  engine::UIFade* curtain = _curtain.Get();
  if (!curtain || curtain->GetObject().ActiveSelf() || left > curtain->Duration()) return;
  curtain->GetObject().SetActive(true);
}

// The position is set after the parent, so the point passed in has the last word on where the
// label stands.
void UIManager::CreateMoneyCounterIcon(engine::Vec3 position, int amount) {
  if (!_pool) return;
  MoneyCounterUI& label = _pool->GetMoneyCounterUI();
  label.GetTransform().SetParent(&GetTransform(), true);
  label.GetTransform().SetPosition(position);
  label.SetupAmount(amount);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("popup", {{"amount", amount}});
}

// Each counter shows only while its objective is the level's.
void UIManager::UpdatePrisonersVisual(int amount) {
  if (_objective == ExitState::Prisoners) ShowCounter(_prisonersSprite, amount);
}

void UIManager::UpdateEnemiesVisuals(int amount) {
  if (_objective == ExitState::Enemies) ShowCounter(_enemiesSprite, amount);
}

// Dereferences _objective, so one must be set. Both callers ensure it by comparing _objective with
// their own state first, which is false while it is empty.
void UIManager::ShowCounter(const std::shared_ptr<engine::Sprite>& sprite, int amount) {
  if (engine::UIImage* image = _objectivesImage.Get()) image->SetSprite(sprite);
  if (engine::Text* text = _amountText.Get()) text->SetFormat("{0}", amount);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("objective", {{"objective", NameOf(*_objective)}, {"count", amount}});
}

void UIManager::UpdateMoneyUI(int amount) {
  if (engine::Text* text = _moneyText.Get()) text->SetFormat("{0}", MoneySum(amount, _countedReward));
}

// Setup and the count-up's passes call UpdateMoneyUI directly, so the coin pops only when a money
// change is reported.
void UIManager::MoneyChanged(int amount) {
  UpdateMoneyUI(amount);
  if (engine::UIRect* coin = _moneyEndPoint.Get()) engine::Squash::On(coin->GetObject()).Play();
}

// countingUp stays true after the count-up has finished, as nothing resets it.
void UIManager::DumpState(engine::DumpWriter& out) const {
  if (_objective) {
    out.String("objective", NameOf(*_objective));
  } else {
    out.Null("objective");
  }
  out.Bool("countingUp", _isCountingUp);
}

}  // namespace game
