// The weapons a level lays out: the unlock table "Weapons" and its faults, the points hidden at
// load and shown by the stored upgrade level at the start and after every upgrade bought, a
// weapon once picked up never shown again, and the spawner's content checks.
//
// The room's table unlocks the knife at 0, the pistol at 2 and the rifle at 5.

#include <fstream>

#include "../ArmedHeroFixture.h"
#include "engine/assets/Assets.h"
#include "game/flow/PlayerResources.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/weapons/SpawnWeaponPoint.h"
#include "game/weapons/WeaponUnlockInfo.h"
#include "game/weapons/WeaponsSpawn.h"

namespace {

using game::WeaponType;
using gametest::WeaponAt;
using Names = std::vector<std::string>;

// A point of the type at (x, z) holding the listed weapon templates (its own type's by default).
std::string Point(const std::string& name, const std::string& type, float x, float z, Names weapons = {}) {
  // An empty list stands for one weapon of the point's own type, so this helper cannot build a
  // point that holds none; the NoWeapon case writes its JSON by hand.
  if (weapons.empty()) weapons = {type};
  std::string children;
  // The first weapon is named after its point and template, as in "Knife A Knife", and later ones
  // also get their index: two knives in "Double" become "Double Knife" and "Double Knife1".
  // WeaponAtPoint and the paths given to PickUp rely on the first form.
  for (std::size_t i = 0; i < weapons.size(); ++i)
    children += (i ? "," : "") + WeaponAt(weapons[i], name + " " + weapons[i] + (i ? std::to_string(i) : ""), 0, 0);
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "components": [{"type": "SpawnWeaponPoint", "WeaponType": ")" + type + R"("}], "children": [)" +
         children + "]}";
}
std::string Spawner(const std::string& points) {
  return R"({"name": "Weapons", "components": [{"type": "WeaponsSpawn"}], "children": [)" + points + "]}";
}
// Knife places at x 4 and 6, a pistol place at 8 and a rifle place at 10, all along z 5.
std::string FourPoints() {
  // The two knife points stand first and last among the children, so a spawn order of Knife A,
  // Knife B, Pistol A can only come from going through the table row by row; plain child order
  // would put the pistol second.
  return Spawner(Point("Knife A", "Knife", 4, 5) + "," + Point("Pistol A", "Pistol", 8, 5) + "," +
                 Point("Rifle A", "Rifle", 10, 5) + "," + Point("Knife B", "Knife", 6, 5));
}

// SetupData takes a whole record, so the current one is read first and only its upgrade level
// changed. Tests of what shows at the start call this before LoadRoom, since the spawner decides
// then.
void StoreUpgradeLevel(int level) {
  game::PlayerData data = game::PlayerResources::GetPlayerData();
  data.UpgradeLevel = level;
  game::PlayerResources::SetupData(data);
}

// The inherited constructors let SpawnTable pass a content directory of its own.
class Spawn : public gametest::ArmedHeroFixture {
 protected:
  using ArmedHeroFixture::ArmedHeroFixture;

  // Finds the weapon only while it lies at its point: a picked up weapon moves under the hero's
  // hand, and this path no longer leads to it.
  engine::Object& WeaponAtPoint(const std::string& point, const std::string& type) {
    return *harness_->Find("Weapons/" + point + "/" + point + " " + type);
  }
  bool Shows(const std::string& point, const std::string& type) {
    return WeaponAtPoint(point, type).ActiveInHierarchy();
  }
  game::SpawnWeaponPoint& PointNamed(const std::string& point) {
    return *harness_->Get<game::SpawnWeaponPoint>("Weapons/" + point);
  }
  // Buys one upgrade step as the shop does: the stored level rises, then the button tells.
  void Buy(int newLevel) {
    // The level must be stored before the event is raised: the points are shown within Raise
    // itself, so the other order would judge them by the level before the purchase.
    StoreUpgradeLevel(newLevel);
    harness_->Find("Services/BuyWeaponButton")->GetComponent<game::BuyWeaponButton>()->OnWeaponUpgraded.Raise();
  }
  // Names of the points shown, in the order of their trace events, counted from the last
  // ForgetTrace.
  Names Spawned() { return Traced("spawn", "object"); }
};

TEST_F(Spawn, UnlockedTypesShowAtTheStartAndTheRifleAsSoonAsLevelFiveIsBought) {
  StoreUpgradeLevel(2);
  LoadRoom(FourPoints());
  EXPECT_TRUE(Shows("Knife A", "Knife"));
  EXPECT_TRUE(Shows("Knife B", "Knife"));
  EXPECT_TRUE(Shows("Pistol A", "Pistol"));
  EXPECT_FALSE(Shows("Rifle A", "Rifle"));
  EXPECT_EQ(Spawned(), (Names{"Knife A", "Knife B", "Pistol A"})) << "rows in table order, points in child order";
  EXPECT_EQ(Traced("spawn", "type"), (Names{"Knife", "Knife", "Pistol"}));

  // Levels 3 and 4 lie between the pistol's unlock at 2 and the rifle's at 5, so neither purchase
  // may show anything new.
  Buy(3);
  Buy(4);
  EXPECT_FALSE(Shows("Rifle A", "Rifle"));
  Buy(5);
  // No frame runs between the purchase and this check, so a point shown only on a later update
  // would fail here.
  EXPECT_TRUE(Shows("Rifle A", "Rifle")) << "shown at once, within the purchase";
  EXPECT_EQ(Spawned(), (Names{"Knife A", "Knife B", "Pistol A", "Rifle A"}));
  EXPECT_TRUE(PointNamed("Rifle A").IsSpawned());
  Buy(6);
  EXPECT_EQ(Spawned().size(), 4u) << "each point shows once";
}

TEST_F(Spawn, AtLevelZeroOnlyTheKnivesShowAndAHiddenWeaponCannotBeTouched) {
  // The rifle lies at x 2 on the hero's way to the right, while the knife lies far off that way,
  // so a pick-up event could only come from the hidden rifle.
  LoadRoom(Spawner(Point("Rifle A", "Rifle", 2, 0) + "," + Point("Knife A", "Knife", -10, -10)));
  EXPECT_TRUE(Shows("Knife A", "Knife"));
  EXPECT_FALSE(Shows("Rifle A", "Rifle"));
  EXPECT_FALSE(PointNamed("Rifle A").IsSpawned());
  Press(engine::Key::Right);
  Run(60);
  EXPECT_TRUE(WeaponEvents().empty()) << "the hero walked over the hidden rifle";
  EXPECT_TRUE(harness_->Find("Weapons/Rifle A/Rifle A Rifle")) << "the rifle still lies at its point";
}

TEST_F(Spawn, APickedUpWeaponIsNotShownAgainWhenAnUpgradeIsBought) {
  StoreUpgradeLevel(2);
  LoadRoom(FourPoints());
  // The knife is taken first so that the pistol becomes the spare, which is inactive in the hero's
  // hand. Showing its weapon again from the point would switch that spare on, which is what the
  // later check would catch.
  PickUp("Weapons/Knife A/Knife A Knife");
  PickUp("Weapons/Pistol A/Pistol A Pistol");
  engine::Object* pistol = harness_->Find("Hero/Model/Hand/Pistol A Pistol");
  ASSERT_NE(pistol, nullptr);
  ASSERT_FALSE(pistol->ActiveSelf()) << "the pistol is a spare, out of sight";
  EXPECT_FALSE(PointNamed("Pistol A").Showing());
  // Drops the spawn events of the load, so that the list after the purchase holds only what the
  // purchase itself showed.
  ForgetTrace();
  Buy(5);
  EXPECT_FALSE(pistol->ActiveSelf()) << "the spare stays out of sight";
  EXPECT_EQ(Spawned(), (Names{"Rifle A"}));
  // IsSpawned tells that the point has had its turn and stays true after the pick-up, while
  // Showing turns false once the weapon is gone. Knife B was never taken, so it still shows.
  EXPECT_TRUE(PointNamed("Pistol A").IsSpawned()) << "the point keeps its mark";
  EXPECT_TRUE(PointNamed("Knife B").Showing());
}

// ---- The table and the content checks -------------------------------------------------------

// A copy of the hero's room content with another unlock table.
class SpawnTable : public Spawn {
 protected:
  // The path is handed on before the directory exists. WriteTable creates it, so each test calls
  // that before it loads a room.
  SpawnTable() : Spawn(Scratch().string()) {}
  ~SpawnTable() override { std::filesystem::remove_all(Scratch()); }

  static std::filesystem::path Scratch() {
    // The process id keeps parallel runs apart. A parameterized test's name contains a slash,
    // which would mean a nested folder, so "AreLoadErrorsNamingTheFileAndRow/NoRow" ends in
    // "-NoRow" instead.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    return std::filesystem::temp_directory_path() / ("sneak-table-" + std::to_string(::getpid()) + "-" + name);
  }
  // Writes the table over the copy's, copying the room content first, and the prices of the
  // upgrade steps when given: the upgrade button refuses prices that end anywhere but at the
  // last row's unlock.
  static void WriteTable(const std::string& text, const std::string& cost = "") {
    // Copies only once: a second copy over existing files would throw, as no overwrite option is
    // set.
    if (!std::filesystem::exists(Scratch()))
      std::filesystem::copy(SNEAK_TEST_FIXTURES "/hero", Scratch(), std::filesystem::copy_options::recursive);
    // The unnamed stream closes at the end of the statement, so the table is fully on disk before
    // anything loads it.
    std::ofstream(Scratch() / "data/Weapons.json") << text;
    if (!cost.empty()) std::ofstream(Scratch() / "data/Cost.json") << cost;
  }
};

// The lowest row counts for each type: the pistol unlocks at 1 out of 4 and 1, the rifle at 2 out
// of 9 and 2. Two prices make two upgrade steps, which end at the last row's unlock of 2.
TEST_F(SpawnTable, TwoRowsForOneTypeTheLowerUnlockDecides) {
  WriteTable(R"({"WeaponInfo": [{"UpgradeToUnlock": 4, "WeaponType": "Pistol"}, {"UpgradeToUnlock": 0, "WeaponType": "Knife"},
                                {"UpgradeToUnlock": 1, "WeaponType": "Pistol"}, {"UpgradeToUnlock": 9, "WeaponType": "Rifle"},
                                {"UpgradeToUnlock": 2, "WeaponType": "Rifle"}]})",
             R"({"Cost": [10, 20]})");
  StoreUpgradeLevel(1);
  LoadRoom(FourPoints());
  EXPECT_TRUE(Shows("Pistol A", "Pistol")) << "the later row of 1 unlocks it, though the first says 4";
  EXPECT_FALSE(Shows("Rifle A", "Rifle"));
  Buy(2);
  EXPECT_TRUE(Shows("Rifle A", "Rifle")) << "the later row of 2 unlocks it, though the first says 9";
  EXPECT_EQ(Spawned(), (Names{"Knife A", "Knife B", "Pistol A", "Rifle A"}));
}

struct TableCase {
  const char* name;
  std::string table;
  std::string message;
  // GoogleTest finds this by argument lookup and prints the case's name in its messages.
  friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class TableFaults : public SpawnTable, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableFaults, AreLoadErrorsNamingTheFileAndRow) {
  WriteTable(GetParam().table);
  const engine::Assets assets(Scratch());
  try {
    game::WeaponUnlockInfo::Load(assets);
    FAIL() << "the table loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check. Cases such as UnknownType can therefore give just the beginning of their
    // message.
    EXPECT_EQ(what.rfind((Scratch() / "data/Weapons.json").string() + ": " + GetParam().message, 0), 0u) << what;
  }
  // A level with a spawner is refused with the same words, on the field of the table's first
  // reader: the room's upgrade button, which reads it too, comes before the spawner.
  const std::string fault = RoomFault(Spawner(""));
  EXPECT_NE(fault.find("BuyWeaponButton._weaponUnlockInfo: "), std::string::npos) << fault;
  EXPECT_NE(fault.find(GetParam().message), std::string::npos) << fault;
}

// Rows are counted from 0, so the fault in BelowZero's second row is reported as WeaponInfo[1]. A
// table without the key gives the same message as an empty list.
INSTANTIATE_TEST_SUITE_P(
    Spawn, TableFaults,
    ::testing::Values(
        TableCase{"NoRow", R"({"WeaponInfo": []})", "WeaponInfo: the table lists no weapon, so no level could place one"},
        TableCase{"NoTable", "{}", "WeaponInfo: the table lists no weapon, so no level could place one"},
        TableCase{"BelowZero", R"({"WeaponInfo": [{"UpgradeToUnlock": 0, "WeaponType": "Knife"}, {"UpgradeToUnlock": -1, "WeaponType": "Rifle"}]})",
                  "WeaponInfo[1].UpgradeToUnlock: upgrade levels start at 0, got -1"},
        TableCase{"UnknownType", R"({"WeaponInfo": [{"UpgradeToUnlock": 0, "WeaponType": "Shotgun"}]})",
                  "WeaponInfo[0].WeaponType"},
        TableCase{"Misspelt", R"({"WeaponInfo": [{"UpgradeToUnlock": 0, "Type": "Knife"}]})", "WeaponInfo[0].Type"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WeaponsTable, TheGamesTableUnlocksTheKnifeAtZeroAndListsEachTypeInSlotOrder) {
  const auto table = game::WeaponUnlockInfo::Load(engine::Assets(SNEAK_CONTENT_DIR));
  // Stops the test on another size, since the lines below index three rows.
  ASSERT_EQ(table.WeaponInfo.size(), 3u);
  EXPECT_EQ(table.WeaponInfo[0].WeaponType, WeaponType::Knife);
  EXPECT_EQ(table.WeaponInfo[0].UpgradeToUnlock, 0) << "every level can be won without buying";
  EXPECT_EQ(table.WeaponInfo[1].WeaponType, WeaponType::Pistol);
  EXPECT_EQ(table.WeaponInfo[2].WeaponType, WeaponType::Rifle);
  // Strictly rising unlocks mean that no two types arrive with the same upgrade, and with the
  // knife at 0 the pistol needs at least one purchase.
  EXPECT_LT(table.WeaponInfo[0].UpgradeToUnlock, table.WeaponInfo[1].UpgradeToUnlock);
  EXPECT_LT(table.WeaponInfo[1].UpgradeToUnlock, table.WeaponInfo[2].UpgradeToUnlock);
}

struct PointCase {
  const char* name;
  std::string objects;
  std::string message;
  friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }
};

class PointFaults : public Spawn, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointFaults, AreLoadErrorsNamingTheObjectAndField) {
  const std::string fault = RoomFault(GetParam().objects);
  // The message may stand anywhere in the fault, so a case leaves out whatever the loader puts
  // around it.
  EXPECT_NE(fault.find(GetParam().message), std::string::npos) << fault;
}

// Each message gives the object's path, then the component and field. Mixed is a pistol point
// given a knife, which Point names "Mixed Knife", and Stray is left without a Spawner around it.
INSTANTIATE_TEST_SUITE_P(
    Spawn, PointFaults,
    ::testing::Values(
        PointCase{"NotAPoint", Spawner(Point("Knife A", "Knife", 0, 0) + R"(, {"name": "Crate"})"),
                  "Weapons: WeaponsSpawn._allPoints: Crate is no SpawnWeaponPoint"},
        PointCase{"NoWeapon", Spawner(R"({"name": "Empty", "components": [{"type": "SpawnWeaponPoint"}]})"),
                  "Weapons/Empty: SpawnWeaponPoint._weaponInPoint: a point holds exactly one weapon among its children, this one holds 0"},
        PointCase{"TwoWeapons", Spawner(Point("Double", "Knife", 0, 0, {"Knife", "Knife"})),
                  "Weapons/Double: SpawnWeaponPoint._weaponInPoint: a point holds exactly one weapon among its children, this one holds 2"},
        PointCase{"OtherType", Spawner(Point("Mixed", "Pistol", 0, 0, {"Knife"})),
                  "Weapons/Mixed: SpawnWeaponPoint.WeaponType: the point offers a Pistol but holds a Knife, Mixed Knife"},
        PointCase{"OutsideTheSpawner", Point("Stray", "Knife", 0, 0),
                  "Stray: SpawnWeaponPoint._weaponInPoint: the point must stand directly under the level's WeaponsSpawn"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
