// The weapon upgrade shop on the HUD: steps bought with money or had for a rewarded video, the
// saved upgrade level, the weapon a step unlocks placed at once, the pips and pictures of the
// steps towards the next weapon, the button that hides once everything is bought, and the
// faults of the "Cost" table.

#include <filesystem>
#include <fstream>

#include "ShopFixture.h"
#include "engine/assets/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shop/UpgradeSO.h"
#include "game/weapons/SpawnWeaponPoint.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace {

using game::PlayerData;

class Shop : public gametest::ShopFixture {
 protected:
  bool PistolShows() { return Shown("Services/WeaponsSpawn/PistolPoint/Pistol"); }
  // Counts the trace lines of steps gained, whether paid with money or by video.
  int Upgrades() { return static_cast<int>(TraceLines("upgrade").size()); }
};

TEST_F(Shop, APurchaseTakesThePriceSavesTheStepAndPlacesTheUnlockedPistolAtOnce) {
  // With 2 steps bought the next is the third, at 500: 600 less 500 leaves 100, and step 3 is the
  // one that unlocks the pistol.
  Room(2, 600);
  EXPECT_TRUE(Shown(kButton));
  EXPECT_EQ(Price(), "500");
  EXPECT_EQ(Offer(), "purchase");
  EXPECT_FALSE(PistolShows()) << "the pistol unlocks at 3";

  ASSERT_TRUE(Buy());
  EXPECT_EQ(Data(), (PlayerData{3, 100, 0, 3}));
  EXPECT_EQ(OnDisk("s"), R"({"Level":3,"MoneyAmount":100,"SoundSwitcher":0,"UpgradeLevel":3})");
  EXPECT_TRUE(PistolShows()) << "placed in the frame of the purchase";
  EXPECT_FALSE(Shown("Services/WeaponsSpawn/RiflePoint/Rifle"));
  EXPECT_EQ(Label("HUD/Money/Amount"), "100");
  EXPECT_EQ(Price(), "550") << "the next step's price";
  ASSERT_EQ(Upgrades(), 1);
  EXPECT_NE(TraceLines("upgrade")[0].find(R"("level":3,"paid":"money","price":500)"), std::string::npos);
  EXPECT_NE(TraceLines("sound").back().find(R"("clip":"upgrade")"), std::string::npos) << "the upgrade jingle";
}

TEST_F(Shop, MoneyThatDoesNotCoverTheNextStepTurnsTheOfferIntoAVideo) {
  // The first step costs 150 and leaves 50, short of the 300 for the second, so the price gives
  // way to the video.
  Room(0, 200);
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Data().MoneyAmount, 50);
  EXPECT_EQ(Price(), "300");
  EXPECT_EQ(Offer(), "video");
  EXPECT_FALSE(Shown("HUD/UpgradeButton/Price"));
  EXPECT_TRUE(Shown("HUD/UpgradeButton/Video"));
}

// The upgrade level, offer and usability are those after the tap; every case starts at level 1.
struct VideoCase {
  const char* ads;
  int upgradeLevel;
  const char* offer;
  bool usable;
};

class Video : public Shop, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(Video, AWatchedVideoGivesTheStepForNothingOnceAndNoVideoGivesNothing) {
  const VideoCase& c = GetParam();
  // 30 does not cover the second step's 300, so the button offers a video from the start.
  Room(1, 30);
  Ads(c.ads);
  ASSERT_EQ(Offer(), "video");
  // Says only that the tap was taken, which holds even when no video can be shown; the outcome is
  // read after the frames below.
  ASSERT_TRUE(Buy());
  Frames(3);
  EXPECT_EQ(Data(), (PlayerData{3, 30, 0, c.upgradeLevel})) << "no money taken either way";
  EXPECT_EQ(Offer(), c.offer);
  EXPECT_EQ(Usable("HUD/UpgradeButton/PurchaseButton"), c.usable);
  // The level starts at 1, so a watched video gives 2 - 1 = 1 upgrade and the other cases 0.
  EXPECT_EQ(Upgrades(), c.upgradeLevel - 1);
  const float alpha = harness_->Get<engine::CanvasGroup>(kButton)->Alpha();
  EXPECT_EQ(alpha, c.usable ? 1.0f : 0.4f);
  if (!c.usable) {
    EXPECT_NE(TraceLines("upgrade")[0].find(R"("level":2,"paid":"video","price":300)"), std::string::npos);
    EXPECT_TRUE(Shown("HUD/UpgradeButton/Price")) << "the spent button shows the following price, dimmed";
    EXPECT_EQ(Price(), "500");
    EXPECT_FALSE(Buy()) << "one video a level";
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, Video,
                         ::testing::Values(VideoCase{"watched", 2, "spent", false},
                                           VideoCase{"closed", 1, "video", true}, VideoCase{"none", 1, "video", true}),
                         [](const auto& p) { return std::string(p.param.ads); });

// Two steps for one video would otherwise be had by a second tap while the first video plays.
TEST_F(Shop, ATapThatAsksForAVideoLocksTheButtonUntilTheAnswer) {
  Room(1, 30);
  engine::ScriptedPublisher& ads = Ads("watched@30");
  ASSERT_TRUE(Buy());
  // Tapped again at once, before a frame has run, so the lock has to be set by the first tap
  // itself.
  EXPECT_FALSE(Buy());
  Frames(10);
  EXPECT_FALSE(Buy());
  EXPECT_TRUE(Dumped(Button())["waitingForAdvert"]);
  // Ten frames were not enough for the answer, but after these 30 more it is in: one step, one
  // request to the publisher, and the wait is over.
  Frames(30);
  EXPECT_EQ(Data().UpgradeLevel, 2);
  EXPECT_EQ(Upgrades(), 1);
  EXPECT_EQ(ads.CountOf("ShowRewardedVideo"), 1);
  EXPECT_FALSE(Dumped(Button())["waitingForAdvert"]);
}

TEST_F(Shop, AfterTheLastStepTheButtonHidesAndNeverReturns) {
  // Six of the seven steps are bought, so 700 is the last price and paying it empties the table.
  Room(6, 1000);
  EXPECT_EQ(Price(), "700");
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Data().UpgradeLevel, 7);
  EXPECT_FALSE(Shown(kButton));
  EXPECT_TRUE(Button().EveryStepBought());
  // The start of play must not show the button again once nothing is left to sell.
  Raise(game::GameState::GameStarted);
  Frames(5);
  EXPECT_FALSE(Shown(kButton));

  // Nor in the next level, nor with a level beyond the table.
  for (int stored : {7, 12}) {
    // The room opens with the stored level in memory: 7 is exactly the end of the table and 12
    // lies past it. Both hide the button and leave the money alone.
    Room(stored, 1000);
    EXPECT_FALSE(Shown(kButton)) << stored;
    EXPECT_EQ(Data().MoneyAmount, 1000);
  }
}

// A stored level below 0 would index the prices before their start.
TEST_F(Shop, ADamagedUpgradeLevelBelowZeroSellsTheFirstStepAndKeepsTheRestOfTheRecord) {
  // -3 counts as 0, so the first step is offered at 150. Buying it stores 1, not -2, leaves 200 -
  // 150 = 50 and keeps level 4.
  Room(-3, 200, 4);
  EXPECT_TRUE(Shown(kButton));
  EXPECT_EQ(Price(), "150");
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Data(), (PlayerData{4, 50, 0, 1}));
}

TEST_F(Shop, APurchaseNeverTakesMoreMoneyThanIsHeld) {
  Room(2, 200);
  game::PlayerData poorer = Data();
  poorer.MoneyAmount = 100;
  // Lowers the money behind the button's back, so Purchase has to check the record as it is now
  // and not the offer it drew earlier.
  game::PlayerResources::SetupData(poorer);
  // 120 is more than the 100 held, and a price of -5 would add money. Both are refused, leaving
  // money, level and trace unchanged.
  for (int cost : {120, -5}) Button().Purchase(cost);
  EXPECT_EQ(Data(), (PlayerData{3, 100, 0, 2}));
  EXPECT_EQ(Upgrades(), 0);
  EXPECT_EQ(Offer(), "video") << "the offer shown again as it now stands";
}

// Pips are the steps between two unlocks and done is how many of them are bought. At level 6 the
// rifle at 7 follows the pistol at 3: 7 - 3 = 4 pips, 6 - 3 = 3 done.
struct StepCase {
  int upgradeLevel;
  const char* picture;
  int pips;
  int done;
};

class Steps : public Shop, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ShowTheNextWeaponWithAPipForEveryStepTowardsIt) {
  const StepCase& c = GetParam();
  Room(c.upgradeLevel, 0);
  for (const char* picture : {"Knife", "Pistol", "Rifle"})
    EXPECT_EQ(Shown(std::string(kButton) + "/" + picture), std::string(picture) == c.picture) << picture;
  // Four is the longest stretch, the rifle's, so for the pistol the fourth pip must be hidden.
  for (int i = 1; i <= 4; ++i) {
    const std::string pip = std::string(kButton) + "/Pips/Pip" + std::to_string(i);
    EXPECT_EQ(Shown(pip), i <= c.pips) << pip;
    if (i <= c.pips) {
      // A bought step is pure white and a step still to come any other colour; the done ones fill
      // from the first pip on.
      EXPECT_EQ(Image(pip).GetColor() == engine::Color::White(), i <= c.done) << pip;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Steps,
                         ::testing::Values(StepCase{0, "Pistol", 3, 0}, StepCase{1, "Pistol", 3, 1},
                                           StepCase{2, "Pistol", 3, 2}, StepCase{3, "Rifle", 4, 0},
                                           StepCase{6, "Rifle", 4, 3}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.upgradeLevel); });

// The "Cost" table beside a "Weapons" table, each written to a content folder of its own.
class CostTable : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  CostTable() : folder_(std::filesystem::temp_directory_path() / ("sneak-cost-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_ / "data");
  }
  ~CostTable() override { std::filesystem::remove_all(folder_); }

  // Writes both tables, loads them and gives either the number of steps or the text of the error.
  std::string Load(const std::string& cost, const std::string& weapons) {
    // The unnamed streams close at the end of their own statements, so both files are complete
    // before the assets read them.
    std::ofstream(folder_ / "data/Cost.json") << cost;
    std::ofstream(folder_ / "data/Weapons.json") << weapons;
    engine::Assets assets(folder_);
    try {
      // The unlocks come first because the cost table is checked against the last of them.
      const game::WeaponUnlockInfo unlocks = game::WeaponUnlockInfo::Load(assets);
      return std::to_string(game::UpgradeSO::Load(assets, unlocks).Cost.size()) + " steps";
    } catch (const engine::LoadError& e) {
      std::string message = e.what();
      // Puts "content" in place of the temporary path, which differs from run to run, so whole
      // messages can be compared.
      for (std::string::size_type at; (at = message.find(folder_.string())) != std::string::npos;)
        message.replace(at, folder_.string().size(), "content");
      return message;
    }
  }

  std::filesystem::path folder_;
};

TEST_F(CostTable, EndsWhereTheLastWeaponUnlocksAndHoldsNoPriceBelowZero) {
  const std::string weapons =
      R"({"WeaponInfo": [{"UpgradeToUnlock": 0, "WeaponType": "Knife"}, {"UpgradeToUnlock": 2, "WeaponType": "Pistol"},
                         {"UpgradeToUnlock": 4, "WeaponType": "Rifle"}]})";
  // The last weapon unlocks at 4, so exactly four prices fit, and a price of 0 is allowed.
  EXPECT_EQ(Load(R"({"Cost": [10, 20, 0, 40]})", weapons), "4 steps");
  EXPECT_EQ(Load(R"({"Cost": [10, 20, 30]})", weapons),
            "content/data/Cost.json: Cost: 3 steps, but content/data/Weapons.json unlocks its last weapon, the Rifle, "
            "at 4: the steps end where the last weapon unlocks");
  // One step too many is refused as well as one too few; 36 characters reach just past the count,
  // and the rest is as above.
  EXPECT_EQ(Load(R"({"Cost": [10, 20, 30, 40, 50]})", weapons).substr(0, 36), "content/data/Cost.json: Cost: 5 step");
  EXPECT_EQ(Load(R"({"Cost": [10, -20, 30, 40]})", weapons),
            "content/data/Cost.json: Cost[1]: a price is 0 or more, got -20");
  // A price has to be a whole number, and the fault names the entry by its index from 0.
  EXPECT_NE(Load(R"({"Cost": [10, 20.5, 30, 40]})", weapons).find("Cost[1]"), std::string::npos);
  // A table under the wrong key is refused by that key's name instead of passing as an empty one.
  EXPECT_NE(Load(R"({"Prices": [10, 20, 30, 40]})", weapons).find("Prices"), std::string::npos);
}

}  // namespace
