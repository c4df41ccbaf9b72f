// The progress record in the preference store: its exact stored text, the round trip, and how
// damaged texts read, each keeping the damaged text.

#include <climits>

#include "../GameFixture.h"
#include "game/flow/SaveLoadProgress.h"
#include "game/flow/UniqSavingIdentefiers.h"

namespace {

using game::PlayerData;
using game::SaveLoadProgress;
using game::UniqSavingIdentefiers;

// Runs a PlayerData record through the running engine's store and checks what is left on disk, in
// the trace and in the log. Save and Load share one identifier, which the store holds under the
// key "s". Raw texts are put in with StoreBefore ahead of Start, so the engine finds them there as
// if an earlier run had left them. A text that cannot be read loads as the all-zero record and
// stays in place until the next save, which first keeps it under a numbered "s.bad-" key.
class Progress : public gametest::GameFixture {
 protected:
  void Save(const PlayerData& data) { SaveLoadProgress::SaveData(GetEngine(), data, UniqSavingIdentefiers::PlayerData); }
  PlayerData Load() { return SaveLoadProgress::LoadData<PlayerData>(GetEngine(), UniqSavingIdentefiers::PlayerData); }
};

TEST_F(Progress, TheFirstLaunchRecordIsStoredInTheCompactForm) {
  Start();
  Save(PlayerData{1, 0, 0, 0});
  // Compared byte for byte, so a space, another member order or a renamed member fails here even
  // if the record would still load.
  const char* expected = R"({"Level":1,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0})";
  EXPECT_EQ(OnDisk("s"), expected);
  ASSERT_EQ(TraceLines("save").size(), 1u);
  // The record appears as a JSON string inside a JSON line, hence the escaped quotes; the frame is
  // 0 because none has run since Start.
  EXPECT_EQ(TraceLines("save")[0],
            R"({"frame":0,"event":"save","key":"s","value":"{\"Level\":1,\"MoneyAmount\":0,\"SoundSwitcher\":0,\"UpgradeLevel\":0}","ok":true})");
}

TEST_F(Progress, ASaveThatCannotBeWrittenIsTracedAsFailedAndKeptForTheNextSave) {
  StoreBefore("s", R"({"Level":3,"MoneyAmount":50,"SoundSwitcher":0,"UpgradeLevel":0})");
  Start();
  bool interrupt = true;
  // The callback returns false to stop the write. It holds the flag by reference, so clearing the
  // flag later lets the next save through without setting a new fault point.
  GetEngine().Prefs().SetFaultPoint([&] { return !interrupt; });
  Save(PlayerData{4, 60, 0, 0});
  // The new text goes to a temporary file first, so an interrupted write leaves the level 3 record
  // whole.
  EXPECT_EQ(OnDisk("s"), R"({"Level":3,"MoneyAmount":50,"SoundSwitcher":0,"UpgradeLevel":0})");
  ASSERT_EQ(TraceLines("save").size(), 1u);
  const std::string line = TraceLines("save")[0];
  // The error is matched in two pieces because the folder between them is not part of the check.
  EXPECT_NE(line.find(R"("ok":false,"error":"save store: cannot write )"), std::string::npos) << line;
  EXPECT_NE(line.find(R"(prefs.json: interrupted before the temporary file replaced it"})"), std::string::npos)
      << "the reason the log gives: " << line;
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(line.find(log_[0]), std::string::npos) << log_[0];

  interrupt = false;
  Save(PlayerData{4, 60, 0, 0});
  EXPECT_EQ(OnDisk("s"), R"({"Level":4,"MoneyAmount":60,"SoundSwitcher":0,"UpgradeLevel":0})");
  EXPECT_NE(TraceLines("save").back().find(R"("ok":true})"), std::string::npos) << TraceLines("save").back();
}

TEST_F(Progress, ASavedRecordReadsBackUnchangedInTheNextRun) {
  // The second row puts both int limits and a negative switch through the store, which must
  // neither clamp nor correct them.
  for (const PlayerData& data : {PlayerData{19, 1250, 1, 3}, PlayerData{INT_MAX, INT_MIN, -1, INT_MAX},
                                 PlayerData{0, 0, 0, 0}}) {
    Start();
    Save(data);
    // Ending the run drops whatever the engine holds in memory, so the Load below can only be
    // answered from the stored text.
    harness_.reset();
    Start();
    EXPECT_EQ(Load(), data);
    harness_.reset();
  }
}

TEST_F(Progress, NothingStoredReadsAsTheAllZeroRecord) {
  Start();
  EXPECT_EQ(Load(), PlayerData{});
  // A missing record is not a damaged one, so nothing is set aside.
  EXPECT_FALSE(OnDisk("s.bad-1"));
}

TEST_F(Progress, DeletingRemovesTheStoredRecord) {
  StoreBefore("s", R"({"Level":7,"MoneyAmount":30,"SoundSwitcher":1,"UpgradeLevel":2})");
  Start();
  game::DeleteSave(GetEngine());
  EXPECT_FALSE(OnDisk("s"));
  EXPECT_EQ(Load(), PlayerData{});
  EXPECT_EQ(TraceLines("delete_save"), (std::vector<std::string>{R"({"frame":0,"event":"delete_save","key":"s","ok":true})"}));
  EXPECT_TRUE(TraceLines("save").empty()) << "a deletion is not a save";
}

struct ReadCase {
  const char* name;
  const char* text;
  PlayerData expected;
  // True when the text cannot be read as a record: the load then gives all zeros, and a copy and
  // one log line are expected.
  bool damaged;
};

class StoredTexts : public Progress, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(StoredTexts, ReadAsTheirRuleSaysAndDamagedOnesAreKept) {
  const ReadCase& c = GetParam();
  StoreBefore("s", c.text);
  Start();
  EXPECT_EQ(Load(), c.expected);
  EXPECT_EQ(OnDisk("s"), c.text) << "reading writes nothing";

  // The first save after the read is what would replace the damaged text.
  Save(PlayerData{1, 0, 0, 0});
  if (c.damaged) {
    EXPECT_EQ(OnDisk("s.bad-1"), c.text);
    // One entry for the load and the save together, so the damage is not reported twice.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("kept as \"s.bad-1\""), std::string::npos) << log_[0];
  } else {
    EXPECT_FALSE(OnDisk("s.bad-1"));
    EXPECT_TRUE(log_.empty());
  }
}

// The first five rows are readable: member order is free, a missing member reads as 0, an unknown
// one is skipped and both int limits are included. In the rest one bad value spoils the whole
// record: BelowTheIntRange has a good Level of 1 but still expects 0. 7.5 is refused, not cut to
// 7, and 2147483648 is one above INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTexts,
    ::testing::Values(
        ReadCase{"Reordered", R"({"UpgradeLevel":4,"Level":7,"SoundSwitcher":1,"MoneyAmount":30})", {7, 30, 1, 4}, false},
        ReadCase{"MembersMissing", R"({"Level":7,"SoundSwitcher":2})", {7, 0, 2, 0}, false},
        ReadCase{"ExtraMembers", R"({"Level":7,"Name":"hero","Stars":[1,2],"MoneyAmount":5})", {7, 5, 0, 0}, false},
        ReadCase{"EmptyObject", "{}", {}, false},
        ReadCase{"Extremes", R"({"Level":2147483647,"MoneyAmount":-2147483648})", {INT_MAX, INT_MIN, 0, 0}, false},
        ReadCase{"NotJson", R"({"Level":7,"MoneyAmount":)", {}, true},
        ReadCase{"EmptyText", "", {}, true},
        ReadCase{"AnArray", "[7,30,1,4]", {}, true},
        ReadCase{"ANumber", "7", {}, true},
        ReadCase{"AString", R"("Level 7")", {}, true},
        ReadCase{"TextForAnInteger", R"({"Level":"7"})", {}, true},
        ReadCase{"Fraction", R"({"Level":7.5})", {}, true},
        ReadCase{"Boolean", R"({"Level":7,"SoundSwitcher":true})", {}, true},
        ReadCase{"Null", R"({"Level":null})", {}, true},
        ReadCase{"AboveTheIntRange", R"({"Level":2147483648})", {}, true},
        ReadCase{"BelowTheIntRange", R"({"Level":1,"MoneyAmount":-2147483649})", {}, true},
        ReadCase{"BeyondADouble", R"({"Level":1e400})", {}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Progress, ASecondDamagedTextIsKeptBesideTheFirst) {
  StoreBefore("s.bad-1", "older damage");
  StoreBefore("s", "{oops");
  Start();
  EXPECT_EQ(Load(), PlayerData{});
  Save(PlayerData{1, 0, 0, 0});
  // With "s.bad-1" taken, the new text goes to the next number, so earlier damage is not
  // overwritten.
  EXPECT_EQ(OnDisk("s.bad-1"), "older damage");
  EXPECT_EQ(OnDisk("s.bad-2"), "{oops");
}

}  // namespace
