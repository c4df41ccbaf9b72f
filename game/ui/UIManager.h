#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFade.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/level/ExitState.h"

namespace game {

class BuyWeaponButton;
class EnemiesContainer;
class LevelController;
class LosePanal;
class Pool;
class PrisonersContainer;
class SoundManager;
class WinPanal;

// The level's heads-up display: the level label, the money counter, the sound, settings and
// restart buttons, the upgrade button and the tutorial hand before play, and the objective box
// with its counter. It opens the lose or the win panel a while after the level ends, and counts
// the level's reward into the money before it saves and moves on to the next level. Money
// pop-ups are placed under its own node.
//
// Each of its three buttons belongs to it alone. The restart button is off once the level is
// won, so that no restart can leave the saved level ahead of the scene during the count-up.
class UIManager : public engine::Component {
 public:
  static void Describe(engine::Fields<UIManager>& f);

  void Construct(Pool& pool, LevelController& levelController, EnemiesContainer& enemiesContainer,
                 PrisonersContainer& prisonersContainer, SoundManager& soundManager);

  // Where the win panel puts its flying money icons.
  engine::UIRect* GetParentTransform() const { return _parentTransform.Get(); }
  // Where the flying money icons end their flight.
  engine::UIRect* GetEndPoint() const { return _moneyEndPoint.Get(); }

  // The sound button shows the switch as it is now.
  void UpdateSoundIcon();
  // Shows the level's objective: its sentence, its counter with the count as it is now, and the
  // pointers of the guards or prisoners to reach. Called by the exit as it sets itself up.
  void SetupObjectives(ExitState exitState);
  // Counts the level's reward into the money, one step a frame for at most a second, then puts
  // it in memory and loads the next level, which saves it. Once per level: the win panel asks
  // for it. The curtain, when there is one, closes over the count-up's last moments, so that it
  // stands closed in the frame the next level is asked for: the load comes no later for it.
  void AddMoneyAfterWinning(int amount);
  // A pop-up of the amount collected at position, a screen point (x, y in pixels, z the depth).
  void CreateMoneyCounterIcon(engine::Vec3 position, int amount);

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;
  // "objective" (its name, or null before the exit has set one) and "countingUp".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void Setup();
  void OpenSettingsMenu();
  void ToggleSound();
  void Restart();
  void SubscribeCounter();

  void StartGame();
  void GameOver();
  void LevelCompleted();
  engine::Routine ShowLosePanal();
  engine::Routine ShowWinPanal();
  engine::Routine StartEarnMoney(int amount);

  void UpdatePrisonersVisual(int amount);
  void UpdateEnemiesVisuals(int amount);
  void ShowCounter(const std::shared_ptr<engine::Sprite>& sprite, int amount);
  void UpdateMoneyUI(int amount);
  // The money changed: the counter shows it, and its coin pops as the money arrives.
  void MoneyChanged(int amount);
  // Starts closing the curtain once what is left of the count-up is the curtain's own time.
  void CloseCurtainWithin(double left);

  engine::Handle<WinPanal> _winPanal;
  engine::Handle<LosePanal> _losePanal;
  engine::Handle<engine::UIRect> _parentTransform;
  float _timeToShowLosePanal = 1.0f;
  float _timeToShowWinPanal = 1.0f;
  engine::Handle<engine::Text> _moneyText;
  engine::Handle<engine::Text> _levelText;
  std::shared_ptr<engine::Sprite> _soundsOn;
  std::shared_ptr<engine::Sprite> _soundsOff;
  engine::Handle<engine::UIImage> _soundImage;
  engine::Handle<engine::Button> _soundButton;
  engine::Handle<engine::Button> _restartButton;
  engine::Handle<engine::Button> _settingsButton;
  engine::Handle<BuyWeaponButton> _buyWeaponButton;
  engine::Handle<engine::Object> _tutorialHand;
  engine::Handle<engine::Text> _objectivesText;
  engine::Handle<engine::Object> _objectivesBackground;
  // The sentence's colour by objective, chosen to read on the backdrop.
  engine::Color _prisonersTextColor{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Color _enemiesTextColor = engine::Color::White();
  std::shared_ptr<engine::Sprite> _enemiesSprite;
  std::shared_ptr<engine::Sprite> _prisonersSprite;
  engine::Handle<engine::UIImage> _objectivesImage;
  // The counter box: the picture and the amount.
  engine::Handle<engine::Object> _objectivePanal;
  engine::Handle<engine::Text> _amountText;
  // The lowest level at which the upgrade button shows.
  int _minLevelToShowButton = 2;
  engine::Handle<engine::UIRect> _moneyEndPoint;
  // Closes over the level as the next one is asked for; none for no curtain.
  engine::Handle<engine::UIFade> _curtain;
  Pool* _pool = nullptr;
  LevelController* _levelController = nullptr;
  EnemiesContainer* _enemiesContainer = nullptr;
  PrisonersContainer* _prisonersContainer = nullptr;
  SoundManager* _soundManager = nullptr;

  std::optional<ExitState> _objective;
  bool _isCountingUp = false;
  // The part of the reward the count-up shows over the money held.
  std::int64_t _countedReward = 0;
};

}  // namespace game
