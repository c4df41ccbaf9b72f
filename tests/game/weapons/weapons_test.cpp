// The hero's weapons: pickups and the inventory, the hand and the range picture, the automatic
// attack on the first living guard in range and in view, the swap when a weapon runs out, the
// slot bar's choice, hiding, game over and revive, and the content checks.
//
// The room's weapons: a knife (2 uses, radius 2, cooldown its 0.6 s clip), a pistol (3 uses,
// radius 3, cooldown half its 0.8 s clip, its kill on the clip's Shoot frame at 0.25 s) and a
// rifle (4 uses, radius 6).

#include "../ArmedHeroFixture.h"
#include "engine/scene/DumpWriter.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameManager.h"

namespace {

using engine::Key;
using gametest::GuardAt;
using gametest::WallAt;
using gametest::WeaponAt;
using game::GameManager;
using game::GameState;
using game::Weapon;
using game::WeaponType;
using Events = std::vector<std::string>;

// Adds a record of the inventory's events to the shared armed-hero room. Tests can then compare
// what listeners were told with the weapon lines of the trace, which are a separate account of the
// same actions.
class Armed : public gametest::ArmedHeroFixture {
 protected:
  // What the inventory raised, in order: "equiped X", "updated X".
  void Listen() {
    // An emptied hand is announced with a null weapon, so the pointer is checked before its name
    // is read and null is recorded as "none". The update event passes a reference and needs no
    // such check.
    Weapons().OnWeaponEquiped.Add([this](Weapon* w) { raised_.push_back("equiped " + (w ? w->GetObject().Name() : "none")); });
    Weapons().OnWeaponsUpdated.Add([this](Weapon& w) { raised_.push_back("updated " + w.GetObject().Name()); });
  }
  // The frame a line of the trace was written in.
  static int FrameOf(const std::string& line) { return nlohmann::json::parse(line)["frame"].get<int>(); }

  // Filled only from the moment Listen is called and not cleared afterwards. Tests that care about
  // one action call Listen just before it, and a second call would record each event twice.
  Events raised_;
};

TEST_F(Armed, TheFirstWeaponIsTakenInHandOnceAndCountedTwiceAndStrikesOnTheNextFrame) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10) + "," + GuardAt("Guard", 2, 0));
  game::Enemy& guard = Arm("Guard");
  Listen();
  PickUp("Pistol");
  // The whole list is compared, so order and count both matter: one update for the gained weapon,
  // the equip, then another update for the weapon now in hand.
  EXPECT_EQ(raised_, (Events{"updated Pistol", "equiped Pistol", "updated Pistol"}));
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Pistol"));
  EXPECT_TRUE(WeaponNamed("Pistol").GetObject().ActiveInHierarchy());
  EXPECT_EQ(WeaponNamed("Pistol").GetTransform().Parent(), &harness_->Find("Hero/Model/Hand")->GetTransform());
  // Read before any frame has run, so this is the small starting size of the pop. The check after
  // 21 frames is an exact comparison, so the animation has to end on 1 and not merely near it.
  EXPECT_LT(WeaponNamed("Pistol").GetTransform().LocalScale().y, 0.7f) << "it pops in the hand";
  Run(1);
  EXPECT_EQ(WeaponEvents(), (Events{"pickup Pistol 3", "equip Pistol 3", "use Pistol 2 Guard"}));
  EXPECT_FALSE(guard.IsDead()) << "a gun's kill lands on the Shoot frame";
  Run(20);
  EXPECT_EQ(WeaponNamed("Pistol").GetTransform().LocalScale(), engine::Vec3{1.0f}) << "and settles at its own scale";
}

TEST_F(Armed, WalkingIntoAWeaponPicksItUpOnceAndItCanNoLongerBeTouched) {
  LoadRoom(WeaponAt("Knife", "Knife", 2, 0));
  Press(Key::Right);
  Run(40);
  // The hero keeps walking for all 40 frames, so a weapon that could still be touched would add a
  // second pickup line or raise the count above 2.
  EXPECT_EQ(WeaponEvents(), (Events{"pickup Knife 2", "equip Knife 2"}));
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Knife"));
  EXPECT_EQ(TraceLines("sound").front().find("\"clip\":\"pickup\"") != std::string::npos, true);
}

// A weapon of a type already owned is merged into the owned one: 3 uses plus the 5 set here give
// 8. The frame run after the pickup comes before the lookup of the second pistol, which must find
// nothing by then.
TEST_F(Armed, ASecondPistolWhileHoldingAKnifeAddsItsUsesAndTheKnifeStaysInHand) {
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol 1", -12, -10) + "," +
           WeaponAt("Pistol", "Pistol 2", -14, -10, R"({"_useAmount": 5})"));
  PickUp("Knife");
  PickUp("Pistol 1");
  Listen();
  PickUp("Pistol 2");
  Run(1);
  // The update names the pistol that was already carried, not the one just touched, and no equip
  // event follows because the knife keeps the hand.
  EXPECT_EQ(raised_, (Events{"updated Pistol 1"}));
  EXPECT_EQ(WeaponNamed("Pistol 1").UseAmount(), 8);
  EXPECT_EQ(harness_->Find("Pistol 2"), nullptr) << "the new pistol is gone";
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Knife"));
  EXPECT_TRUE(WeaponNamed("Knife").GetObject().ActiveInHierarchy());
  EXPECT_FALSE(WeaponNamed("Pistol 1").GetObject().ActiveSelf()) << "a carried spare is out of sight";
}

TEST_F(Armed, TheRangePictureIsTheAttackDiameterAndHidesWithAnEmptyHand) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10) + "," + WeaponAt("Rifle", "Rifle", -12, -10));
  EXPECT_FALSE(RangePicture().ActiveSelf()) << "the hand is empty at the start";
  PickUp("Pistol");
  PickUp("Rifle");
  EXPECT_TRUE(RangePicture().ActiveSelf());
  // The size is twice the radius of the weapon in hand: 2 x 3 = 6 for the pistol. The rifle is
  // already owned here, but as a spare it must not widen the picture. Taking it in hand gives 2 x
  // 6 = 12.
  EXPECT_EQ(RangePicture().GetComponent<engine::UIRect>()->SizeDelta(), engine::Vec2(6.0f, 6.0f));
  Weapons().Equip(WeaponType::Rifle);
  EXPECT_EQ(RangePicture().GetComponent<engine::UIRect>()->SizeDelta(), engine::Vec2(12.0f, 12.0f));
  // Choosing the type that is already in hand puts it away, so the same call made twice in a row
  // is a toggle.
  Weapons().Equip(WeaponType::Rifle);
  EXPECT_FALSE(RangePicture().ActiveSelf()) << "put away";
}

// One arrangement of guards and walls with the guard expected to be struck. An empty attacked name
// means nobody is; it must not be null, because the test reads its first character.
struct TargetCase {
  const char* name;
  std::string room;  // guards First and Second, made in that order, and what else stands there
  bool firstDead;
  const char* attacked;
};

class Targets : public Armed, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, TheFirstGuardThatIsAliveAndInViewIsAttacked) {
  const TargetCase& c = GetParam();
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + c.room);
  game::Enemy& first = Arm("First");
  game::Enemy& second = Arm("Second");
  // Done before the pickup, because the knife strikes on the first frame after it is taken up and
  // the guard has to be dead by then.
  if (c.firstDead) first.Kill();
  PickUp("Knife");
  Run(1);
  const std::string last = WeaponEvents().back();
  // With a target, the last trace line is the use, which leaves 1 of the knife's 2 uses. Without
  // one, nothing follows the equip line, which still shows 2.
  EXPECT_EQ(last, *c.attacked ? std::string("use Knife 1 ") + c.attacked : std::string("equip Knife 2"));
  EXPECT_EQ(second.IsDead(), std::string(c.attacked) == "Second");
}

// The knife reaches 2, so guards at 1.5 on either side are both in range and only death, walls or
// creation order decide. A wall at 0.8 stands between the hero and the guard at 1.5, and guards at
// 3 are simply too far. The case names become part of the test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Guards, Targets,
    ::testing::Values(
        TargetCase{"TheFirstOfTwo", GuardAt("First", 1.5f, 0) + "," + GuardAt("Second", -1.5f, 0), false, "First"},
        TargetCase{"ADeadOneIsSkipped", GuardAt("First", 1.5f, 0) + "," + GuardAt("Second", -1.5f, 0), true, "Second"},
        TargetCase{"OneBehindAWallIsSkipped", GuardAt("First", 1.5f, 0) + "," + GuardAt("Second", -1.5f, 0) + "," + WallAt(0.8f),
                   false, "Second"},
        TargetCase{"NoneInView", GuardAt("First", 1.5f, 0) + "," + GuardAt("Second", -1.5f, 0) + "," + WallAt(0.8f) + "," +
                                     WallAt(-0.8f, "Other wall"),
                   false, ""},
        TargetCase{"NoneInRange", GuardAt("First", 3, 0) + "," + GuardAt("Second", -3, 0), false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Armed, NothingIsAttackedWhileTheHeroHides) {
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + GuardAt("Guard", 1.5f, 0) + "," +
           R"({"template": "ColorZone", "name": "Zone", "position": [0, 0.5, 0], "scale": [4, 1, 4]})");
  game::Enemy& guard = Arm("Guard");
  // The zone has to take effect before the knife is picked up. Otherwise the knife would strike
  // the guard at 1.5, well inside its radius of 2, on the next frame.
  Run(2);
  ASSERT_TRUE(Disguise().IsHiding());
  PickUp("Knife");
  Run(30);
  EXPECT_FALSE(guard.IsDead());
  EXPECT_FALSE(WeaponNamed("Knife").GetObject().ActiveSelf()) << "taken up in cover, it stays out of sight";
  EXPECT_TRUE(RangePicture().ActiveSelf()) << "the range shows whatever the cover";
}

TEST_F(Armed, TheKnifeKillsOnTheFrameOfItsUseAndThePistolAQuarterSecondLater) {
  // The distances share out the targets: the guard at 2.5 is beyond the knife's 2 but within the
  // pistol's 3. The knife can only take Close, which leaves Away for the pistol.
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol", -12, -10) + "," +
           GuardAt("Close", 1.5f, 0) + "," + GuardAt("Away", -2.5f, 0));
  game::Enemy& close = Arm("Close");
  game::Enemy& away = Arm("Away");
  PickUp("Knife");
  Run(1);
  EXPECT_TRUE(close.IsDead()) << "in the frame the knife is used";
  ASSERT_EQ(TraceLines("weapon").back().find("\"what\":\"use\"") != std::string::npos, true);

  PickUp("Pistol");
  // The knife still holds the hand after the pickup, so the pistol has to be chosen before it can
  // fire.
  Weapons().Equip(WeaponType::Pistol);
  Run(1);
  ASSERT_EQ(WeaponEvents().back(), "use Pistol 2 Away");
  const int used = FrameOf(TraceLines("weapon").back());
  int after = 0;
  // Steps one frame at a time to count the frames from use to death. The limit of 60 turns a kill
  // that never comes into a failed check instead of an endless loop.
  while (!away.IsDead() && after < 60) {
    Run(1);
    ++after;
  }
  EXPECT_NEAR(after * kStep, 0.25f, 0.02f) << "the kill lands on the Shoot frame of the pistol clip";
  ASSERT_EQ(TraceLines("shot").size(), 1u);
  // Ties the trace to the game: the shot line must be written in the same frame in which the guard
  // was seen to die.
  EXPECT_EQ(FrameOf(TraceLines("shot").front()) - used, after);
  EXPECT_EQ(nlohmann::json::parse(TraceLines("shot").front())["killed"], true);
}

TEST_F(Armed, TheLastUseSwapsToTheFirstWeaponWithUsesAtTheEndOfTheClip) {
  // The rifle is picked up before the knife and both have uses, so the choice between them shows
  // that pickup order decides.
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10, R"({"_useAmount": 1})") + "," + WeaponAt("Rifle", "Rifle", -12, -10) + "," +
           WeaponAt("Knife", "Knife", -14, -10) + "," + GuardAt("Guard", 2, 0));
  Arm("Guard");
  PickUp("Pistol");
  PickUp("Rifle");
  PickUp("Knife");
  Listen();
  Run(1);
  EXPECT_EQ(WeaponNamed("Pistol").UseAmount(), 0) << "the last use";
  // The pistol's cooldown is half of its 0.8 s clip, but the swap waits for the whole clip. After
  // 31 frames the empty pistol must still be in hand, and ten frames later it must be gone.
  Run(30);
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Pistol")) << "the clip has not ended";
  Run(10);
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Rifle")) << "the first with uses in pickup order";
  // The only update comes from the shot. The swap raises just the equip event, and the rifle then
  // has nobody to shoot because the one guard is already dead.
  EXPECT_EQ(raised_, (Events{"updated Pistol", "equiped Rifle"}));
  EXPECT_FALSE(WeaponNamed("Pistol").GetObject().ActiveSelf());
  EXPECT_TRUE(WeaponNamed("Rifle").GetObject().ActiveSelf());
  EXPECT_EQ(WeaponEvents().back(), "swap Rifle 4");
}

TEST_F(Armed, TheLastUseOfTheOnlyWeaponEmptiesTheHand) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10, R"({"_useAmount": 1})") + "," + GuardAt("Guard", 2, 0));
  Arm("Guard");
  PickUp("Pistol");
  Listen();
  Run(45);
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr);
  // With nothing left to swap to, listeners are still told, with a null weapon, so that whatever
  // shows the hand can clear itself. The trace writes the same event as "none" with 0 uses.
  EXPECT_EQ(raised_, (Events{"updated Pistol", "equiped none"}));
  EXPECT_FALSE(RangePicture().ActiveSelf());
  EXPECT_EQ(WeaponEvents().back(), "swap none 0");
}

TEST_F(Armed, AnEmptyWeaponNeverStrikesAgain) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10, R"({"_useAmount": 1})") + "," + GuardAt("First", 2, 0) + "," +
           GuardAt("Second", -2, 0));
  game::Enemy& first = Arm("First");
  game::Enemy& second = Arm("Second");
  PickUp("Pistol");
  // The cooldown ends at half the clip, while the emptied pistol is still in hand and the second
  // guard stands in range at 2. Only the count of 0 holds back another shot in that stretch.
  Run(30);
  EXPECT_TRUE(first.IsDead());
  EXPECT_EQ(WeaponNamed("Pistol").UseAmount(), 0) << "no use was left for a second attack";
  Run(30);
  EXPECT_FALSE(second.IsDead());
}

TEST_F(Armed, ThePlayersChoicePutsAwayAndTakesUpReadyToStrikeOnTheNextFrame) {
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol", -12, -10) + "," + GuardAt("Guard", 1.5f, 0));
  game::Enemy& guard = Arm("Guard");
  PickUp("Knife");
  PickUp("Pistol");
  Listen();
  // No frame has run since the pickups, so the knife has not struck yet although the guard is
  // within reach at 1.5.
  Weapons().Equip(WeaponType::Knife);
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr);
  EXPECT_FALSE(WeaponNamed("Knife").GetObject().ActiveSelf());
  // The carried pistol has uses and reaches the guard too, so these frames also show that putting
  // a weapon away does not bring out another.
  Run(10);
  EXPECT_FALSE(guard.IsDead()) << "put away: no attacks";
  Weapons().Equip(WeaponType::Knife);
  EXPECT_TRUE(WeaponNamed("Knife").GetObject().ActiveSelf());
  Run(1);
  EXPECT_TRUE(guard.IsDead()) << "taken back, it strikes on the next frame";
  EXPECT_EQ(raised_, (Events{"equiped none", "equiped Knife", "updated Knife"}));
  EXPECT_EQ(WeaponEvents(), (Events{"pickup Knife 2", "equip Knife 2", "pickup Pistol 3", "putaway Knife 2", "equip Knife 2",
                                    "use Knife 1 Guard"}));
}

TEST_F(Armed, TakingUpATypeWithoutUsesLeavesTheHandEmptyAndSaysSo) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10, R"({"_useAmount": 1})") + "," + WeaponAt("Knife", "Knife", -12, -10) + "," +
           GuardAt("Guard", 2, 0));
  Arm("Guard");
  PickUp("Pistol");
  PickUp("Knife");
  // Long enough for the single shot, the end of its clip and the swap to the knife. The guard is
  // dead by then, so the knife keeps both its uses.
  Run(45);
  ASSERT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Knife")) << "the emptied pistol made way";
  Listen();
  Weapons().Equip(WeaponType::Pistol);
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr);
  // The event and the trace differ on purpose: listeners hear of an empty hand, while the trace
  // names the type that was asked for and its 0 uses. The knife is put away even though nothing
  // replaces it.
  EXPECT_EQ(raised_, (Events{"equiped none"}));
  EXPECT_FALSE(RangePicture().ActiveSelf());
  EXPECT_FALSE(WeaponNamed("Knife").GetObject().ActiveSelf());
  EXPECT_EQ(WeaponEvents().back(), "equip Pistol 0");
}

// Hiding counts with an empty hand too: a weapon taken up in cover waits out of sight, and one
// put away in cover and taken up outside shows and strikes.
TEST_F(Armed, HidingIsFollowedWhateverIsInHand) {
  // The guard at 3.5 is out of the knife's reach of 2 from the starting place. The hero has to
  // walk right, which both takes him out of the zone and brings the guard into range.
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + GuardAt("Guard", 3.5f, 0) + "," +
           R"({"template": "ColorZone", "name": "Zone", "position": [0, 0.5, 0], "scale": [2.5, 1, 2.5]})");
  game::Enemy& guard = Arm("Guard");
  PickUp("Knife");
  // Puts the knife away before the hero hides, so the cover begins while the hand is empty. The
  // next two choices take it up in cover and put it away again.
  Weapons().Equip(WeaponType::Knife);
  Run(2);
  ASSERT_TRUE(Disguise().IsHiding());
  Weapons().Equip(WeaponType::Knife);
  EXPECT_FALSE(WeaponNamed("Knife").GetObject().ActiveSelf()) << "taken up in cover";
  Weapons().Equip(WeaponType::Knife);
  Press(Key::Right);
  Run(45);
  Release(Key::Right);
  ASSERT_FALSE(Disguise().IsHiding());
  EXPECT_FALSE(guard.IsDead()) << "nothing in hand";
  Weapons().Equip(WeaponType::Knife);
  EXPECT_TRUE(WeaponNamed("Knife").GetObject().ActiveSelf());
  Run(1);
  EXPECT_TRUE(guard.IsDead());
}

TEST_F(Armed, GameOverEmptiesTheHandAndReviveHandsOverAKnife) {
  LoadRoom(WeaponAt("Pistol", "Pistol", -10, -10));
  PickUp("Pistol");
  GameManager::ChangeGameState(GameState::GameOver);
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr);
  EXPECT_FALSE(WeaponNamed("Pistol").GetObject().ActiveSelf());
  GameManager::ChangeGameState(GameState::Revive);
  Weapon* knife = Weapons().EquipedWeapon();
  ASSERT_NE(knife, nullptr);
  EXPECT_EQ(knife->GetWeaponType(), WeaponType::Knife);
  // The uses come from the revive knife itself, since this hero never owned one. It is handed over
  // even though a pistol with uses is still carried.
  EXPECT_EQ(knife->UseAmount(), 2);
  EXPECT_EQ(knife->GetTransform().Parent(), &harness_->Find("Hero/Model/Hand")->GetTransform());
  EXPECT_EQ(knife->Cooldown(), 0.0f) << "a plain copy knows no clips";
}

TEST_F(Armed, AReviveWithAKnifeOwnedAddsTheUsesToItAndTheCopyGoes) {
  LoadRoom(WeaponAt("Knife", "Own knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol", -12, -10));
  PickUp("Own knife");
  PickUp("Pistol");
  Weapons().Equip(WeaponType::Pistol);
  Run(2);
  GameManager::ChangeGameState(GameState::GameOver);
  GameManager::ChangeGameState(GameState::Revive);
  EXPECT_EQ(Weapons().EquipedWeapon(), &WeaponNamed("Own knife"));
  // The owned knife's 2 uses plus the revive knife's 2. It also comes back to the hand, although
  // the pistol was held when the game ended.
  EXPECT_EQ(WeaponNamed("Own knife").UseAmount(), 4);
  EXPECT_NEAR(WeaponNamed("Own knife").Cooldown(), 0.6f, 1e-5f) << "the owned knife keeps its cooldown";
  Run(1);
  std::vector<game::Weapon*> weapons;
  // The pistol is an inactive spare, so inactive objects must be included for the count to reach
  // 2: the owned knife and the pistol. A leftover copy would make it 3.
  harness_->Find("Hero/Model/Hand")->GetComponentsInChildren(weapons, true);
  EXPECT_EQ(weapons.size(), 2u) << "the copy is gone";
}

// The revive knife has no cooldown: with four guards around, it kills one a frame for as long
// as it has uses, and not one more.
TEST_F(Armed, TheReviveKnifeAmongSeveralGuardsKillsAtMostItsUses) {
  // All four guards stand 1.2 away, inside the knife's radius of 2, so the number of uses is the
  // only limit: 2 uses, 2 dead, 2 left standing.
  LoadRoom(GuardAt("G1", 1.2f, 0) + "," + GuardAt("G2", -1.2f, 0) + "," + GuardAt("G3", 0, 1.2f) + "," + GuardAt("G4", 0, -1.2f));
  std::vector<game::Enemy*> guards{&Arm("G1"), &Arm("G2"), &Arm("G3"), &Arm("G4")};
  GameManager::ChangeGameState(GameState::GameOver);
  GameManager::ChangeGameState(GameState::Revive);
  Run(40);
  int dead = 0;
  for (const game::Enemy* g : guards) dead += g->IsDead() ? 1 : 0;
  EXPECT_EQ(dead, 2);
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr) << "emptied, and nothing else to take";
  // Looks for a count that went below zero in any weapon line, which would mean a strike was made
  // with no uses left.
  for (const std::string& e : WeaponEvents()) EXPECT_EQ(e.find("-1"), std::string::npos) << e;
}

TEST_F(Armed, TheDumpShowsTheHandAndTheUsesLeft) {
  LoadRoom(WeaponAt("Knife", "Knife", -10, -10) + "," + WeaponAt("Pistol", "Pistol", -12, -10));
  PickUp("Knife");
  PickUp("Pistol");
  nlohmann::ordered_json state;
  engine::DumpWriter out(state);
  Weapons().DumpState(out);
  // Compared as text, so key names, their order and the number format are all fixed here. The list
  // holds the carried pistol as well as the knife in hand.
  EXPECT_EQ(state.dump(), R"({"equiped":"Knife","weapons":{"Knife":2,"Pistol":3}})");
}

// One broken object and the load error expected for it. The message is searched for inside the
// whole error, so other text may stand around it.
struct FaultCase {
  const char* name;
  std::string objects;
  const char* message;
};

class ContentFaults : public Armed, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, AreLoadErrorsNamingObjectAndField) {
  const FaultCase& c = GetParam();
  const std::string fault = RoomFault(c.objects);
  EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
}

// Each case spoils a single field, so the error can only come from that rule. Messages read as
// object, component and field, then the reason. The last case builds its object without the weapon
// helper in order to have no collider.
INSTANTIATE_TEST_SUITE_P(
    Weapons, ContentFaults,
    ::testing::Values(
        FaultCase{"NoDivisor", WeaponAt("Pistol", "P", 5, 5, R"({"_decreaseAnimationLength": 0})"),
                  "P: Pistol._decreaseAnimationLength: must be above 0"},
        FaultCase{"NoUses", WeaponAt("Knife", "K", 5, 5, R"({"_useAmount": 0})"), "K: Knife._useAmount: must be at least 1"},
        FaultCase{"KnifeOfAnotherType", WeaponAt("Knife", "K", 5, 5, R"({"_weaponType": "Pistol"})"),
                  "K: Knife._weaponType: a Knife is of the type Knife"},
        FaultCase{"GunOfTheKnifeType", WeaponAt("Rifle", "R", 5, 5, R"({"_weaponType": "Knife"})"),
                  "R: Rifle._weaponType: a knife is the Knife component"},
        FaultCase{"NoCollider", R"({"name": "Bare", "components": [{"type": "Pistol", "_weaponType": "Pistol"}]})",
                  "Bare: Pistol._collider: the weapon has no collider"}),
    [](const auto& p) { return std::string(p.param.name); });

// Here the room stays empty and the hero is spoiled instead. The overrides are keyed by the path
// below the hero: an empty key is the hero itself and "Model" is its child, as the paths in the
// messages show.
struct HeroFaultCase {
  const char* name;
  const char* overrides;
  const char* message;
};

class HeroFaults : public Armed, public ::testing::WithParamInterface<HeroFaultCase> {};

TEST_P(HeroFaults, AreLoadErrorsNamingTheHerosField) {
  const HeroFaultCase& c = GetParam();
  const std::string fault = RoomFault({}, c.overrides);
  EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
}

// A reference can fail in two ways, and both are covered: it names nothing, or it names something
// unsuitable, such as a pistol template for the revive knife or a clip that the controller does
// not have.
INSTANTIATE_TEST_SUITE_P(
    Hero, HeroFaults,
    ::testing::Values(
        HeroFaultCase{"NoHand", R"({"": {"PlayerWeapons": {"_weaponParent": null}}})", "Hero: PlayerWeapons._weaponParent: names no hand"},
        HeroFaultCase{"NoPicture", R"({"": {"PlayerWeapons": {"_attackImage": null}}})",
                      "Hero: PlayerWeapons._attackImage: names no UI rectangle"},
        HeroFaultCase{"NoReviveKnife", R"({"": {"PlayerWeapons": {"_reviveKnifePref": null}}})",
                      "Hero: PlayerWeapons._reviveKnifePref: names no template"},
        HeroFaultCase{"ReviveWithAPistol", R"({"": {"PlayerWeapons": {"_reviveKnifePref": "Pistol"}}})",
                      "Hero: PlayerWeapons._reviveKnifePref: the template \"Pistol\" has no Knife on its root"},
        HeroFaultCase{"NoGuardsMask", R"({"": {"PlayerWeapons": {"_enemyMask": []}}})", "Hero: PlayerWeapons._enemyMask: has no layers"},
        HeroFaultCase{"AClipTheControllerLacks", R"({"Model": {"PlayerAnimations": {"_pistolAnimation": "Pistol"}}})",
                      "Hero/Model: PlayerAnimations._pistolAnimation: names no clip \"Pistol\" of the controller \"hero\""},
        HeroFaultCase{"NoHideSound", R"({"Model": {"PlayerAnimations": {"_hideSound": null}}})",
                      "Hero/Model: PlayerAnimations._hideSound: names no sound clip"},
        HeroFaultCase{"DustWithoutASpeed", R"({"": {"WalkEffect": {"_maxSpeed": 0}}})", "Hero: WalkEffect._maxSpeed: must be above 0"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
