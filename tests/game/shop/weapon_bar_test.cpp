// The HUD's weapon bar: the slots of the unlocked weapons opened as play begins, the uses each
// shows, a tap that puts the weapon in hand away or takes another up, the slot a pickup opens,
// and the buttons gone while the level is over.

#include "ShopFixture.h"

namespace {

using game::GameState;

// The helpers take a weapon's type name, so one string such as "Knife" leads to the slot's button,
// its mark and its traced events.
class WeaponBar : public gametest::ShopFixture {
 protected:
  bool Opened(const char* type) { return Shown(SlotButton(type)); }
  // The mark is a change of the button's sprite, so the sprite's name tells which weapon is in
  // hand.
  bool Selected(const char* type) { return SpriteOf(SlotButton(type)) == "SlotSelected"; }
  std::vector<std::string> SlotEvents() { return Story({"slot"}); }
};

struct OpenCase {
  int upgradeLevel;
  bool pistol;
  bool rifle;
};

class Opening : public WeaponBar, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Opening, OpensTheUnlockedSlotsAsPlayBegins) {
  const OpenCase& c = GetParam();
  Room(c.upgradeLevel, 0);
  // The slots are checked before the state is raised as well, so a bar that opened them on load
  // would fail here.
  for (const char* type : {"Knife", "Pistol", "Rifle"}) EXPECT_FALSE(Opened(type)) << "nothing before play";
  Raise(GameState::GameStarted);
  EXPECT_TRUE(Opened("Knife"));
  EXPECT_EQ(Opened("Pistol"), c.pistol);
  EXPECT_EQ(Opened("Rifle"), c.rifle);
  EXPECT_EQ(Shown(Slot("Rifle")), c.rifle) << "a locked slot hides whole";
  // An open slot and a carried weapon are separate things: the knife's slot is open at 0 uses,
  // with a lock for its icon and a button that takes no tap.
  EXPECT_EQ(Uses("Knife"), "0");
  EXPECT_EQ(SpriteOf(SlotButton("Knife") + "/Icon"), "Lock");
  EXPECT_FALSE(Usable(SlotButton("Knife"))) << "nothing to take up yet";
}

// Level 0 opens the knife alone, 4 adds the pistol and 7 the rifle. The tests below at level 3
// find the pistol open and the rifle hidden.
INSTANTIATE_TEST_SUITE_P(Levels, Opening,
                         ::testing::Values(OpenCase{0, false, false}, OpenCase{4, true, false},
                                           OpenCase{7, true, true}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.upgradeLevel); });

TEST_F(WeaponBar, ATapPutsTheWeaponAwayAndASecondTapTakesItBack) {
  Room(3, 0);
  Raise(GameState::GameStarted);
  PickUp("Lying Knife");
  EXPECT_EQ(Uses("Knife"), "2");
  EXPECT_TRUE(Selected("Knife"));
  EXPECT_EQ(SpriteOf(SlotButton("Knife") + "/Icon"), "Knife");

  ASSERT_TRUE(Tap("KnifeButton"));
  EXPECT_EQ(Weapons().EquipedWeapon(), nullptr);
  EXPECT_FALSE(Selected("Knife"));
  ASSERT_TRUE(Tap("KnifeButton"));
  // This has to be an ASSERT, since the next line reads through the pointer.
  ASSERT_NE(Weapons().EquipedWeapon(), nullptr);
  EXPECT_EQ(Weapons().EquipedWeapon()->GetWeaponType(), game::WeaponType::Knife);
  EXPECT_TRUE(Selected("Knife"));
  // The order matters: both slots open at 0 uses as play begins, so the pickup selects the knife
  // and opens nothing again. The uses stay at 2 through the deselect and the second select, so
  // putting a weapon away costs none.
  EXPECT_EQ(SlotEvents(), (std::vector<std::string>{R"({"event":"slot","type":"Knife","what":"open","uses":0})",
                                                    R"({"event":"slot","type":"Pistol","what":"open","uses":0})",
                                                    R"({"event":"slot","type":"Knife","what":"select","uses":2})",
                                                    R"({"event":"slot","type":"Knife","what":"deselect","uses":2})",
                                                    R"({"event":"slot","type":"Knife","what":"select","uses":2})"}));
}

TEST_F(WeaponBar, TakingUpAnotherWeaponMovesTheMark) {
  Room(3, 0);
  Raise(GameState::GameStarted);
  PickUp("Lying Knife");
  PickUp("Lying Pistol");
  EXPECT_TRUE(Selected("Knife")) << "a pickup leaves the weapon in hand there";
  ASSERT_TRUE(Tap("PistolButton"));
  EXPECT_TRUE(Selected("Pistol"));
  EXPECT_FALSE(Selected("Knife"));
}

// The pickup reports the stock once, before the slot it opens can hear: without being handed
// the weapon the slot would read "0" and refuse a tap until the pistol's next use.
TEST_F(WeaponBar, ASlotOpenedByAPickupShowsItsUsesAtOnce) {
  // At upgrade level 0 the pistol's slot is still hidden when play begins, which leaves its
  // opening to the pickup.
  Room(0, 0);
  Raise(GameState::GameStarted);
  PickUp("Lying Knife");
  EXPECT_FALSE(Shown(Slot("Pistol")));
  PickUp("Lying Pistol");
  EXPECT_TRUE(Opened("Pistol"));
  EXPECT_EQ(Uses("Pistol"), "3");
  EXPECT_EQ(SpriteOf(SlotButton("Pistol") + "/Icon"), "Pistol");
  EXPECT_TRUE(Usable(SlotButton("Pistol")));
  // The open event is the last one, already with 3 uses, because the knife stays in hand and no
  // select follows.
  EXPECT_EQ(SlotEvents().back(), R"({"event":"slot","type":"Pistol","what":"open","uses":3})");
  ASSERT_TRUE(Tap("PistolButton"));
  EXPECT_EQ(Weapons().EquipedWeapon()->GetWeaponType(), game::WeaponType::Pistol);
}

TEST_F(WeaponBar, TheButtonsGoWhileTheLevelIsOverAndComeBackOnRevive) {
  Room(3, 0);
  Raise(GameState::GameStarted);
  Raise(GameState::GameOver);
  EXPECT_FALSE(Opened("Knife"));
  EXPECT_FALSE(Opened("Pistol"));
  Raise(GameState::Revive);
  EXPECT_TRUE(Opened("Knife"));
  EXPECT_TRUE(Opened("Pistol"));
  EXPECT_FALSE(Shown(Slot("Rifle"))) << "a hidden slot stays hidden";
  // Nothing was picked up in this test, so the 2 uses can only have come with the revive.
  EXPECT_EQ(Uses("Knife"), "2") << "the revive knife";
  // Winning hides the buttons just as the capture did, even after a revive has brought them back.
  Raise(GameState::LevelCompleted);
  EXPECT_FALSE(Opened("Knife"));
}

}  // namespace
