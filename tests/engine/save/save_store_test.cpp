#include "engine/save/SaveStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/DefaultSaveFolder.h"

namespace fs = std::filesystem;

namespace {

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("sneak-save-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    log_.SetSink([this](engine::Log::Level, std::string_view line) { lines_.emplace_back(line); });
  }

  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(std::string_view name) const { return folder_ / name; }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(File(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
  engine::Log log_;
  std::vector<std::string> lines_;
};

TEST_F(SaveStoreTest, ValuesSurviveSavingAndReopening) {
  {
    engine::SaveStore store(folder_, log_);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_EQ(store.GetString("s", "none"), "none");
    store.SetString("s", R"({"Level":3,"MoneyAmount":120,"SoundSwitcher":1,"UpgradeLevel":2})");
    store.SetString("gone", "soon");
    store.SetString("cleared", "x");
    store.DeleteKey("gone");
    store.SetString("cleared", "");
    ASSERT_TRUE(store.Save());
  }
  engine::SaveStore reopened(folder_, log_);
  EXPECT_EQ(reopened.GetString("s"), R"({"Level":3,"MoneyAmount":120,"SoundSwitcher":1,"UpgradeLevel":2})");
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_TRUE(reopened.HasKey("cleared"));
  EXPECT_EQ(reopened.GetString("cleared", "fallback"), "");

  reopened.DeleteAll();
  ASSERT_TRUE(reopened.Save());
  EXPECT_FALSE(engine::SaveStore(folder_, log_).HasKey("s"));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SaveStoreTest, NothingIsWrittenUntilSave) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "1");
  EXPECT_FALSE(fs::exists(File("prefs.json")));
  EXPECT_FALSE(engine::SaveStore(folder_, log_).HasKey("s"));
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(engine::SaveStore(folder_, log_).HasKey("s"));
}

TEST_F(SaveStoreTest, SaveCreatesAMissingFolder) {
  const fs::path nested = folder_ / "a" / "b";
  engine::SaveStore store(nested, log_);
  store.SetString("s", "1");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(engine::SaveStore(nested, log_).GetString("s"), "1");
}

TEST_F(SaveStoreTest, KeysAndValuesWithOddCharactersRoundTrip) {
  const std::vector<std::string> texts = {
      "",          "with space",       "quote\"inside", "back\\slash",   "new\nline\r\ttab",
      "\x01\x1f",  std::string(1, '\0') + "nul", "é 日本 🎮",   "{\"json\":[1]}", "\x7f del",
  };
  {
    engine::SaveStore store(folder_, log_);
    for (const std::string& text : texts) {
      ASSERT_TRUE(store.SetString(text, "value of " + text));
    }
    ASSERT_TRUE(store.Save());
  }
  engine::SaveStore reopened(folder_, log_);
  for (const std::string& text : texts) {
    EXPECT_EQ(reopened.GetString(text, "missing"), "value of " + text) << "key " << testing::PrintToString(text);
  }
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRefused) {
  engine::SaveStore store(folder_, log_);
  EXPECT_FALSE(store.SetString("bad\xff", "v"));
  EXPECT_FALSE(store.SetString("k", "\xc0\xaf"));  // an overlong '/'
  EXPECT_FALSE(store.SetString("k", "\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(lines_.size(), 3u);
}

TEST_F(SaveStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldStore) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "old");
  ASSERT_TRUE(store.Save());
  const std::string oldBytes = Read("prefs.json");

  store.SetString("s", "new");
  store.SetFaultPoint([] { return false; });
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(lines_.size(), 1u);

  EXPECT_TRUE(fs::exists(File("prefs.json.tmp")));
  EXPECT_EQ(Read("prefs.json"), oldBytes);
  EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "old");
  EXPECT_EQ(lines_.size(), 1u) << "the leftover temporary file must not disturb reading";

  // The change is still pending and goes through once writing works again.
  store.SetFaultPoint(nullptr);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "new");
}

TEST_F(SaveStoreTest, AFailedWriteIsReportedAndLeavesTheOldStore) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "old");
  ASSERT_TRUE(store.Save());
  const std::string oldBytes = Read("prefs.json");

  fs::create_directory(File("prefs.json.tmp"));  // the temporary file cannot be created
  store.SetString("s", "new");
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("prefs.json"), std::string::npos) << lines_[0];
  EXPECT_EQ(Read("prefs.json"), oldBytes);
}

struct BadStore {
  const char* what;
  std::string bytes;
};

TEST_F(SaveStoreTest, AnUnreadableStoreIsKeptAsideAndTheStoreStartsEmpty) {
  const BadStore cases[] = {
      {"empty file", ""},
      {"not JSON", "this is not json"},
      {"cut short", R"({"s":"{\"Level\":1)"},
      {"an array", R"(["s","1"])"},
      {"a number value", R"({"s":1})"},
      {"a nested object", R"({"s":{"Level":1}})"},
      {"not UTF-8", "{\"s\":\"\xff\"}"},
      {"trailing text", R"({"s":"1"} x)"},
      {"a comment", "{\"s\":\"1\"} // note"},
      {"a number too large", R"({"s":"1","n":1e400})"},
  };
  for (const BadStore& bad : cases) {
    SCOPED_TRACE(bad.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    lines_.clear();
    Write("prefs.json", bad.bytes);

    engine::SaveStore store(folder_, log_);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(fs::exists(File("prefs.json")));
    EXPECT_EQ(Read("prefs.json.bad-1"), bad.bytes);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("prefs.json.bad-1"), std::string::npos) << lines_[0];

    store.SetString("s", "fresh");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "fresh");
    EXPECT_EQ(Read("prefs.json.bad-1"), bad.bytes);
  }
}

TEST_F(SaveStoreTest, ASecondBadStoreDoesNotReplaceTheFirstKeptOne) {
  Write("prefs.json", "first bad");
  engine::SaveStore first(folder_, log_);
  Write("prefs.json", "second bad");
  engine::SaveStore second(folder_, log_);

  EXPECT_EQ(Read("prefs.json.bad-1"), "first bad");
  EXPECT_EQ(Read("prefs.json.bad-2"), "second bad");
  EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(SaveStoreTest, TheDataDirVariableChoosesTheSaveFolder) {
  ::setenv("SNEAK_DATA_DIR", folder_.c_str(), 1);
  EXPECT_EQ(engine::DefaultSaveFolder(log_), folder_);
  ::unsetenv("SNEAK_DATA_DIR");
}

}  // namespace
