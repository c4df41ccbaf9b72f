/*
 * Checks engine::ToJson and engine::FromJson on plain structs that describe themselves through a
 * static Members function, which hands a visitor each JSON key with its member pointer. One such
 * description serves both directions, so its strings and their order decide the text written and
 * the keys recognised. The tests pin the exact text, read it back, then run tables of good and
 * faulty input through the reader. A failed read must name the path to the fault and leave the
 * target object untouched; a good one overwrites the members it finds and keeps the rest.
 */
#include "engine/save/Record.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PlayerData {
  int Level = 0;
  int MoneyAmount = 0;
  int SoundSwitcher = 0;
  int UpgradeLevel = 0;

  // The visitor's type is left open, so the struct needs to know nothing about who walks its
  // members.
  template <class V>
  static void Members(V& v) {
    v("Level", &PlayerData::Level);
    v("MoneyAmount", &PlayerData::MoneyAmount);
    v("SoundSwitcher", &PlayerData::SoundSwitcher);
    v("UpgradeLevel", &PlayerData::UpgradeLevel);
  }

  // Comparing member by member lets one check prove that a failed read changed nothing.
  bool operator==(const PlayerData&) const = default;
};

enum class WeaponType { Knife, Pistol, Rifle };

// Code in another namespace finds this overload through the type of its argument, whose value is
// not used. The order here is also the order in which the error message lists the accepted names.
constexpr auto EnumNames(WeaponType) {
  return std::array{std::pair{"Knife", WeaponType::Knife}, std::pair{"Pistol", WeaponType::Pistol},
                    std::pair{"Rifle", WeaponType::Rifle}};
}

struct WeaponInfo {
  int UpgradeToUnlock = 0;
  WeaponType Type = WeaponType::Knife;

  template <class V>
  static void Members(V& v) {
    v("UpgradeToUnlock", &WeaponInfo::UpgradeToUnlock);
    // The key in the text is this string, not the member's own name, Type.
    v("WeaponType", &WeaponInfo::Type);
  }

  bool operator==(const WeaponInfo&) const = default;
};

// One member of every supported kind.
struct Loadout {
  std::string Name = "hero";
  float Speed = 4.5f;
  bool Crouched = false;
  PlayerData Progress;
  // Starts with elements so that a read which appended instead of replacing would show.
  std::vector<int> Cost = {1, 2, 3};
  std::vector<WeaponInfo> Weapons;
  // std::vector<bool> hands out proxies instead of bool references, so its elements cannot be
  // filled the way those of the other lists can.
  std::vector<bool> Flags;

  template <class V>
  static void Members(V& v) {
    v("Name", &Loadout::Name);
    v("Speed", &Loadout::Speed);
    v("Crouched", &Loadout::Crouched);
    v("Progress", &Loadout::Progress);
    v("Cost", &Loadout::Cost);
    v("WeaponInfo", &Loadout::Weapons);
    v("Flags", &Loadout::Flags);
  }

  bool operator==(const Loadout&) const = default;
};

// Each member differs from its default, so a member lost on the way out or back breaks the round
// trip.
Loadout FullLoadout() {
  Loadout loadout;
  loadout.Name = "hero \"one\"\n\x01";
  // A float cannot hold 0.1 exactly; the writer must give the short text 0.1, not the digits of
  // the nearest double.
  loadout.Speed = 0.1f;
  loadout.Crouched = true;
  loadout.Progress = {2, 0, 0, 1};
  loadout.Cost = {100, 250};
  loadout.Weapons = {{0, WeaponType::Knife}, {3, WeaponType::Rifle}};
  loadout.Flags = {true, false};
  return loadout;
}

TEST(RecordWriter, WritesCompactTextInDeclarationOrder) {
  EXPECT_EQ(engine::ToJson(PlayerData{1, 0, 0, 0}), R"({"Level":1,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0})");
  // The lowest int is spelled as a subtraction because 2147483648 by itself does not fit an int.
  EXPECT_EQ(engine::ToJson(PlayerData{-2147483647 - 1, 2147483647, 1, 7}),
            R"({"Level":-2147483648,"MoneyAmount":2147483647,"SoundSwitcher":1,"UpgradeLevel":7})");
  EXPECT_EQ(engine::ToJson(FullLoadout()),
            R"({"Name":"hero \"one\"\n\u0001","Speed":0.1,"Crouched":true,)"
            R"("Progress":{"Level":2,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":1},"Cost":[100,250],)"
            R"("WeaponInfo":[{"UpgradeToUnlock":0,"WeaponType":"Knife"},{"UpgradeToUnlock":3,"WeaponType":"Rifle"}],)"
            R"("Flags":[true,false]})");

  // Values that JSON cannot carry: the stray byte must come out as U+FFFD (bytes EF BF BD) and
  // infinity as null. The expected text leaves the raw literal for those bytes, since escapes are
  // not processed inside one.
  Loadout empty;
  empty.Cost.clear();
  empty.Name = "bad \xff byte";
  empty.Speed = std::numeric_limits<float>::infinity();
  EXPECT_EQ(engine::ToJson(empty),
            R"({"Name":"bad )" "\xEF\xBF\xBD" R"( byte","Speed":null,"Crouched":false,)"
            R"("Progress":{"Level":0,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0},"Cost":[],"WeaponInfo":[],"Flags":[]})");
}

TEST(RecordReader, ReadsBackWhatWasWritten) {
  Loadout read;
  const engine::ReadResult result = engine::FromJson(engine::ToJson(FullLoadout()), read);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(read, FullLoadout());
}

struct PlayerCase {
  const char* text;
  bool ok;
  PlayerData expected;
  const char* error;  // a part of the message when the read fails
};

// Nines differ from the defaults and from what the rows write, so an untouched member is
// recognisable: {"MoneyAmount":5} must give {9, 5, 9, 9}.
constexpr PlayerData kBefore{9, 9, 9, 9};

TEST(RecordReader, PlayerDataTable) {
  // Good rows come first: keys in another order, missing or unknown keys, a comment, and both ends
  // of the int range. Among the failures, 1.0 and 1e2 are refused although their values are whole,
  // and a duplicate key or an oversized number fails even inside an unknown member. The row with
  // Level 5 and a faulty UpgradeLevel still expects four nines, so a good member read before the
  // fault must not reach the target.
  const PlayerCase cases[] = {
      {R"({"Level":1,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0})", true, {1, 0, 0, 0}, ""},
      {R"({"UpgradeLevel":4,"SoundSwitcher":1,"MoneyAmount":250,"Level":12})", true, {12, 250, 1, 4}, ""},
      {R"({"MoneyAmount":5})", true, {9, 5, 9, 9}, ""},
      {"{}", true, kBefore, ""},
      {R"({"Level":2,"Bonus":[1,{"x":null}],"Name":"x"})", true, {2, 9, 9, 9}, ""},
      {"{ \"Level\" : 3 /* was 2 */ }\n", true, {3, 9, 9, 9}, ""},
      {R"({"Level":2147483647,"MoneyAmount":-2147483648})", true, {2147483647, -2147483647 - 1, 9, 9}, ""},
      {R"({"Level":2147483648})", false, kBefore, "Level: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
      {R"({"MoneyAmount":-2147483649})", false, kBefore, "MoneyAmount: expected a whole number"},
      {R"({"Level":18446744073709551616})", false, kBefore, "Level: expected a whole number"},
      {R"({"Level":1.5})", false, kBefore, "Level: expected a whole number from -2147483648 to 2147483647, got 1.5"},
      {R"({"Level":1.0})", false, kBefore, "Level: "},
      {R"({"Level":1e2})", false, kBefore, "Level: "},
      {R"({"Level":"1"})", false, kBefore, "Level: expected a whole number from -2147483648 to 2147483647, got \"1\""},
      {R"({"Level":true})", false, kBefore, "Level: "},
      {R"({"Level":null})", false, kBefore, "Level: "},
      {R"({"Level":[1]})", false, kBefore, "Level: expected a whole number from -2147483648 to 2147483647, got a list of 1 item"},
      {R"({"Level":5,"UpgradeLevel":"x"})", false, kBefore, "UpgradeLevel: "},
      {R"({"Level":1,"Level":2})", false, kBefore, "Level: \"Level\" is written twice in one object"},
      {R"({"Level":1,"Extra":{"x":1,"x":2}})", false, kBefore, "Extra.x: \"x\" is written twice in one object"},
      {"", false, kBefore, "not valid JSON"},
      {"{", false, kBefore, "not valid JSON"},
      {R"({"Level":1,})", false, kBefore, "not valid JSON"},
      {R"({"Level":1} x)", false, kBefore, "not valid JSON"},
      {R"({"Level":1,"Extra":1e400})", false, kBefore, "Extra: the number 1e400 is beyond any range"},
      {"{\"Level\":1,\"Name\":\"\xff\"}", false, kBefore, "not valid JSON"},
      {"[]", false, kBefore, "expected an object, got an empty list"},
      {"1", false, kBefore, "expected an object, got 1"},
      {R"("s")", false, kBefore, "expected an object, got \"s\""},
      {"null", false, kBefore, "expected an object, got null"},
  };
  for (const PlayerCase& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerData read = kBefore;
    const engine::ReadResult result = engine::FromJson(c.text, read);
    EXPECT_EQ(result.ok, c.ok) << result.error;
    EXPECT_EQ(read, c.expected);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // A message must be present exactly when the read failed.
    EXPECT_EQ(result.error.empty(), c.ok) << result.error;
  }
}

struct FaultCase {
  const char* text;
  const char* error;
};

TEST(RecordReader, FaultsInsideNamesThePathToTheMember) {
  // Paths join keys with dots and count elements from zero, so WeaponInfo[1] is the second weapon.
  // The 1e39 row fits a double but exceeds the largest float, about 3.4e38, and so gets a range
  // message.
  const FaultCase cases[] = {
      {R"({"WeaponInfo":[{"UpgradeToUnlock":0},{"UpgradeToUnlock":1.5}]})", "WeaponInfo[1].UpgradeToUnlock: expected a whole number"},
      {R"({"WeaponInfo":[{"WeaponType":"Sword"}]})", "WeaponInfo[0].WeaponType: expected one of Knife, Pistol, Rifle, got \"Sword\""},
      {R"({"WeaponInfo":[{"WeaponType":1}]})", "WeaponInfo[0].WeaponType: expected one of Knife, Pistol, Rifle, got 1"},
      {R"({"WeaponInfo":[7]})", "WeaponInfo[0]: expected an object, got 7"},
      {R"({"Cost":[1,"2"]})", "Cost[1]: expected a whole number"},
      {R"({"Cost":{}})", "Cost: expected a list, got an object"},
      {R"({"Progress":{"Level":-2147483649}})", "Progress.Level: expected a whole number"},
      {R"({"Progress":[]})", "Progress: expected an object, got an empty list"},
      {R"({"Speed":"fast"})", "Speed: expected a number, got \"fast\""},
      {R"({"Speed":1e39})", "Speed: expected a number within the range of a float, got 1e+39"},
      {R"({"Crouched":1})", "Crouched: expected true or false, got 1"},
      {R"({"Flags":[true,0]})", "Flags[1]: expected true or false, got 0"},
      {R"({"Name":5})", "Name: expected a string, got 5"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    Loadout read;
    const engine::ReadResult result = engine::FromJson(c.text, read);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // Even where Cost[0] was good before Cost[1] failed, the default list 1, 2, 3 must survive.
    EXPECT_EQ(read, Loadout{});
  }
}

TEST(RecordReader, NumbersAndArraysReadAsTheirMembers) {
  Loadout read;
  // A whole number is fine for a float member, while the int members above refuse 1.0.
  ASSERT_TRUE(engine::FromJson(R"({"Speed":3,"Cost":[7],"WeaponInfo":[{"WeaponType":"Pistol"}]})", read));
  EXPECT_EQ(read.Speed, 3.0f);
  EXPECT_EQ(read.Cost, std::vector<int>{7}) << "an array replaces the default elements";
  ASSERT_EQ(read.Weapons.size(), 1u);
  EXPECT_EQ(read.Weapons[0], (WeaponInfo{0, WeaponType::Pistol})) << "missing members of an element take its defaults";
  EXPECT_EQ(read.Name, "hero");
}

}  // namespace
