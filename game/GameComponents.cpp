/*
 * Connects the game to the engine: it makes the component types known by name, adds the game-wide
 * systems, and offers entry points for palettes, level checks and the stored progress. InstallGame
 * comes first; it fills the registry through RegisterGameComponents and then adds the systems that
 * later steps look up. LoadPalettes depends on that, since it fetches the ColorPalette system from
 * the engine and does nothing if there is none. The functions keep no state of their own here and
 * work on the engine or registry handed to them.
 */
#include "game/GameComponents.h"

#include "engine/scene/BindingInstaller.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/enemies/CameraDetection.h"
#include "game/enemies/CameraObject.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimations.h"
#include "game/enemies/EnemyChecks.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/FieldOfView.h"
#include "game/enemies/PatrolPointsVisualization.h"
#include "game/flow/GameStateTrace.h"
#include "game/flow/LevelChecks.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveLoadProgress.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SingleEventSystem.h"
#include "game/flow/UniqSavingIdentefiers.h"
#include "game/level/CarAnimation.h"
#include "game/level/CoinBounce.h"
#include "game/level/DestructableObject.h"
#include "game/level/DoorDistance.h"
#include "game/level/DoorWithLock.h"
#include "game/level/Exit.h"
#include "game/level/Key.h"
#include "game/level/LevelObjectChecks.h"
#include "game/level/LookAt.h"
#include "game/level/Money.h"
#include "game/level/PlayerInteractions.h"
#include "game/level/Prisoner.h"
#include "game/level/PrisonersContainer.h"
#include "game/level/Switcher.h"
#include "game/player/CameraMovement.h"
#include "game/player/ChangeMaterialObjects.h"
#include "game/player/ColorChangeWall.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WalkEffect.h"
#include "game/services/ColorPalette.h"
#include "game/services/LevelAmbience.h"
#include "game/services/PaletteColor.h"
#include "game/services/Pool.h"
#include "game/services/PoolObject.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSwitch.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/shop/UpgradeVisual.h"
#include "game/shop/UpgradeVisualsContainer.h"
#include "game/ui/LosePanal.h"
#include "game/ui/FlyingMoneyIcon.h"
#include "game/ui/MoneyCounterUI.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RestartButton.h"
#include "game/ui/ResultPanal.h"
#include "game/ui/ToggleSound.h"
#include "game/ui/UIIconPointer.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponSlot.h"
#include "game/ui/WeaponUIContainer.h"
#include "game/ui/WinPanal.h"
#include "game/weapons/Knife.h"
#include "game/weapons/Pistol.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Rifle.h"
#include "game/weapons/SpawnWeaponPoint.h"
#include "game/weapons/WeaponChecks.h"
#include "game/weapons/WeaponsSpawn.h"

namespace game {

// Pairs each C++ type with the name it is registered under. Nothing ties the two together at
// compile time: renaming a class leaves its registered name as it was, and a mistyped name still
// builds. Odd spellings such as LosePanal are therefore part of the name and have to match
// wherever the type is asked for by it.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LevelController>("LevelController");
  registry.Add<SceneLoader>("SceneLoader");
  registry.Add<SingleEventSystem>("SingleEventSystem");

  // The services of a level scene, each bound by its installer on the scene's context object.
  registry.Add<engine::BindingInstaller<BuyWeaponButton, "_buyWeaponButton">>("BuyWeaponButtonInstaller");
  // The second template argument carries a name such as _enemiesContainer as text. An installer
  // does not register its service: EnemiesContainer has its own entry further down. The joystick
  // is the exception in this group, as its type belongs to the engine and only its installer is
  // named in this function.
  registry.Add<engine::BindingInstaller<EnemiesContainer, "_enemiesContainer">>("EnemiesContainerInstaller");
  registry.Add<engine::BindingInstaller<engine::FloatingJoystick, "_floatingJoystick">>("FloatingJoystickInstaller");
  registry.Add<engine::BindingInstaller<LevelController, "_levelController">>("LevelControllerInstaller");
  registry.Add<engine::BindingInstaller<PlayerMovement, "_playerMovement">>("PlayerMovementInstaller");
  registry.Add<engine::BindingInstaller<Pool, "_pool">>("PoolInstaller");
  registry.Add<engine::BindingInstaller<PrisonersContainer, "_prisonersContainer">>("PrisonersContainerInstaller");
  registry.Add<engine::BindingInstaller<SoundManager, "_soundManager">>("SoundManagerInstaller");
  registry.Add<engine::BindingInstaller<UIManager, "_uiManager">>("UIManagerInstaller");
  // This name does not follow the type as its neighbours do: the class is WeaponsSpawn, the
  // registered text WeaponSpawnerInstaller.
  registry.Add<engine::BindingInstaller<WeaponsSpawn, "_weaponsSpawn">>("WeaponSpawnerInstaller");

  registry.Add<PlayerMovement>("PlayerMovement");
  registry.Add<CameraMovement>("CameraMovement");
  registry.Add<PlayerDisguise>("PlayerDisguise");
  registry.Add<ColorChangeWall>("ColorChangeWall");
  registry.Add<PaletteColor>("PaletteColor");
  registry.Add<ChangeMaterialObjects>("ChangeMaterialObjects");
  registry.Add<PlayerAnimations>("PlayerAnimations");
  registry.Add<WalkEffect>("WalkEffect");
  registry.Add<PlayerWeapons>("PlayerWeapons");
  registry.Add<Knife>("Knife");
  registry.Add<Pistol>("Pistol");
  registry.Add<Rifle>("Rifle");
  registry.Add<PlayerInteractions>("PlayerInteractions");
  registry.Add<Key>("Key");
  registry.Add<DoorWithLock>("DoorWithLock");
  registry.Add<DoorDistance>("DoorDistance");
  registry.Add<Switcher>("Switcher");
  registry.Add<DestructableObject>("DestructableObject");
  registry.Add<Exit>("Exit");
  registry.Add<CarAnimation>("CarAnimation");
  registry.Add<LookAt>("LookAt");
  registry.Add<EnemiesContainer>("EnemiesContainer");
  // A guard's field checks ask for a FieldOfView on its object, an EnemyImpressions on or below it
  // and an EnemiesContainer above it, so those types must stay registered along with Enemy.
  registry.Add<Enemy>("Enemy");
  registry.Add<EnemyAnimations>("EnemyAnimations");
  registry.Add<EnemyImpressions>("EnemyImpressions");
  // A camera takes both types: CameraDetection notices the hero and calls the CameraObject it
  // stands on or under.
  registry.Add<CameraObject>("CameraObject");
  registry.Add<CameraDetection>("CameraDetection");
  registry.Add<FieldOfView>("FieldOfView");
  registry.Add<PatrolPointsVisualization>("PatrolPointsVisualization");
  registry.Add<PrisonersContainer>("PrisonersContainer");
  registry.Add<Prisoner>("Prisoner");
  registry.Add<WeaponsSpawn>("WeaponsSpawn");
  registry.Add<SpawnWeaponPoint>("SpawnWeaponPoint");
  registry.Add<BuyWeaponButton>("BuyWeaponButton");
  registry.Add<UpgradeVisual>("UpgradeVisual");
  registry.Add<UpgradeVisualsContainer>("UpgradeVisualsContainer");
  registry.Add<UIManager>("UIManager");
  registry.Add<LosePanal>("LosePanal");
  registry.Add<WinPanal>("WinPanal");
  registry.Add<ResultPanal>("ResultPanal");
  registry.Add<MoneyCounterUI>("MoneyCounterUI");
  registry.Add<Pool>("Pool");
  registry.Add<PoolObject>("PoolObject");
  registry.Add<Money>("Money");
  registry.Add<CoinBounce>("CoinBounce");
  registry.Add<FlyingMoneyIcon>("FlyingMoneyIcon");
  registry.Add<SoundManager>("SoundManager");
  registry.Add<LevelAmbience>("LevelAmbience");
  registry.Add<RestartButton>("RestartButton");
  registry.Add<ToggleSound>("ToggleSound");
  registry.Add<UIIconPointer>("UIIconPointer");
  registry.Add<WeaponSlot>("WeaponSlot");
  registry.Add<WeaponUIContainer>("WeaponUIContainer");
  registry.Add<PauseMenu>("PauseMenu");
}

namespace {

// What the publisher's settings menu reminds the player of.
constexpr const char* kControlsReminder =
    "Move: arrow keys or WASD; pad stick or d-pad\n"
    "Sneak at half speed: left Shift\n"
    "Pause: Esc, or Start on a pad\n"
    "Menus on a pad: the letter shown; B goes back\n"
    "Fullscreen: F11";

}  // namespace

void InstallGame(engine::Engine& engine) {
  RegisterGameComponents(engine.Registry());
  engine.AddSystem<GameStateTrace>(engine.GetTrace());
  // Guards fetch this system in OnCreated and keep the pointer, so it has to be there before the
  // first scene: a guard created without it does not subscribe to palette changes.
  engine.AddSystem<ColorPalette>(engine);
  SingleEventSystem::Init(engine);
  SoundSwitch::BindToPublisher(engine);
  // The lookup happens once, so a publisher system added after this call gets no reminder; without
  // one the step is skipped.
  if (auto* publisher = engine.GetSystem<engine::PublisherSystem>())
    publisher->Services().SetControlsReminder(kControlsReminder);
}

// A LoadError from Load is not caught here and reaches the caller; a missing ColorPalette system
// is passed over in silence.
void LoadPalettes(engine::Engine& engine) {
  if (ColorPalette* palette = engine.GetSystem<ColorPalette>()) palette->Load();
}

// Supplies the game's own list of steps to the overload that takes one. A new step that adds
// passages belongs with the first three, ahead of CheckVisionCones; a step that only checks goes
// after them.
int CheckLevels(engine::Engine& engine, std::ostream& report) {
  // Passages first: what the later checks call reachable depends on the doors they open.
  static constexpr LevelCheckStep kSteps[] = {AddLockedDoorPassages, AddRemoteDoorPassages, AddExitPassages,
                                              CheckVisionCones, CheckPatrols, CheckKeysAndDoors,
                                              CheckPrisoners, CheckSwitches, CheckWeaponPoints, CheckExit};
  // Three arguments select the other CheckLevels, so this is no recursion; its result is passed on
  // unchanged.
  return CheckLevels(engine, kSteps, report);
}

// Names one record, PlayerData, through the shared constant, so the key is not spelled out a
// second time here.
void DeleteSave(engine::Engine& engine) {
  SaveLoadProgress::DeleteData(engine, UniqSavingIdentefiers::PlayerData);
}

}  // namespace game
