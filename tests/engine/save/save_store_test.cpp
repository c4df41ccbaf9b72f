/*
 * Tests a key-value store kept in prefs.json: what survives reopening, what is refused, how
 * damaged files are set aside, and what a failed, interrupted or killed save leaves behind. A
 * store reads its file when constructed and writes it on Save, so opening a second SaveStore on
 * the same folder shows what is really on disk. The fixture gives each test its own folder and
 * collects log lines, whose count shows whether a fault was reported once or at all. An fsync
 * defined here records synced paths, and the last test kills a forked child that saves without
 * end.
 */
#include "engine/save/SaveStore.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/WindowPlacement.h"
#include "engine/save/DefaultSaveFolder.h"

namespace fs = std::filesystem;

namespace {

// The folders and files synced while a test listens; see fsync below.
std::vector<fs::path>* syncedPaths = nullptr;

}  // namespace

// Every fsync of this program passes here first, so a test can tell which folders a save made
// durable; the real one then does the work.
extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  // RTLD_NEXT finds the definition after this one in the search order, the C library's. Calling
  // fsync by name here would recurse into this function. The static keeps the lookup to one time.
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  // The pointer is null except while a test listens, so other syncs go through unrecorded.
  if (syncedPaths != nullptr) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // The link in /proc/self/fd names the file behind the descriptor. readlink adds no terminating
    // zero, so the string is built from the returned length.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n > 0) syncedPaths->emplace_back(std::string(target, static_cast<std::size_t>(n)));
  }
  return real(fd);
}

namespace {

// Supplies a fresh folder, a log that writes into lines_, and raw file access that bypasses the
// store. The process id and test name in the folder's name keep tests running in parallel
// processes apart.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("sneak-save-" + std::to_string(::getpid()) + "-" + test->name());
    // A process id can come round again, so leftovers of an earlier run under the same name are
    // cleared first.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    log_.SetSink([this](engine::Log::Level, std::string_view line) { lines_.emplace_back(line); });
  }

  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(std::string_view name) const { return folder_ / name; }

  void Write(std::string_view name, std::string_view bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test opens a store on it.
    std::ofstream(File(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A file that cannot be opened reads as an empty string.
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
    // The block ends this store's life before the folder is opened again, so the second store can
    // know the values from the file alone.
    engine::SaveStore store(folder_, log_);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_EQ(store.GetString("s", "none"), "none");
    store.SetString("s", R"({"Level":3,"MoneyAmount":120,"SoundSwitcher":1,"UpgradeLevel":2})");
    store.SetString("gone", "soon");
    store.SetString("cleared", "x");
    store.DeleteKey("gone");
    // An emptied key is not a deleted one: "cleared" must still exist after reopening and give its
    // empty value instead of the fallback, while "gone" must be absent.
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

// The window's place is a setting under its own key; it outlives the run, a size too small to
// use grows to the smallest window, and text that does not read is kept aside, not lost.
TEST_F(SaveStoreTest, TheWindowPlacementIsASettingOfItsOwnKeptAcrossRuns) {
  {
    engine::SaveStore store(folder_, log_);
    store.SetString("s", R"({"Level":3})");
    // The test calls no Save of its own, yet the next store must find both keys, so they have to
    // be on disk by the end of this block.
    engine::WindowPlacement::Write(store, {120, -40, 700, 1100, true});
  }
  engine::SaveStore next(folder_, log_);
  EXPECT_EQ(next.GetString("window"), R"({"x":120,"y":-40,"width":700,"height":1100,"fullscreen":true})");
  EXPECT_EQ(next.GetString("s"), R"({"Level":3})") << "the progress record is left as it was";
  const auto placement = engine::WindowPlacement::Read(next, log_);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->x, 120);
  EXPECT_EQ(placement->y, -40);
  EXPECT_TRUE(placement->fullscreen);
  engine::Window::Settings settings;
  engine::WindowPlacement::Apply(*placement, settings);
  EXPECT_EQ(settings.x, 120);
  EXPECT_EQ(settings.width, 700);
  EXPECT_TRUE(settings.fullscreen);

  // Both sizes are below the minimum, one of them negative, and both must come back as kMinSize.
  // The missing fullscreen member reads as false.
  next.SetString("window", R"({"x":5,"y":5,"width":3,"height":-9})");
  const auto tiny = engine::WindowPlacement::Read(next, log_);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->width, engine::WindowPlacement::kMinSize);
  EXPECT_EQ(tiny->height, engine::WindowPlacement::kMinSize);
  EXPECT_FALSE(tiny->fullscreen);

  // A position that is no number makes Read return nothing, move the text to a key of its own and
  // remove "window", with one log line.
  next.SetString("window", R"({"x":"left"})");
  EXPECT_FALSE(engine::WindowPlacement::Read(next, log_));
  EXPECT_EQ(next.GetString("window.bad-1"), R"({"x":"left"})");
  EXPECT_FALSE(next.HasKey("window"));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("kept as \"window.bad-1\""), std::string::npos) << lines_[0];
  EXPECT_FALSE(engine::WindowPlacement::Read(next, log_)) << "nothing stored now";
}

TEST_F(SaveStoreTest, NothingIsWrittenUntilSave) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "1");
  EXPECT_FALSE(fs::exists(File("prefs.json")));
  // The first store still holds the change in memory; a second one sees the disk, where nothing
  // has arrived.
  EXPECT_FALSE(engine::SaveStore(folder_, log_).HasKey("s"));
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(engine::SaveStore(folder_, log_).HasKey("s"));
}

TEST_F(SaveStoreTest, SaveCreatesAMissingFolder) {
  // Neither "a" nor "b" exists yet, so Save has to make both levels.
  const fs::path nested = folder_ / "a" / "b";
  engine::SaveStore store(nested, log_);
  store.SetString("s", "1");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(engine::SaveStore(nested, log_).GetString("s"), "1");
}

// A new folder survives a crash once the folder that lists it has been synced, so creating
// new/deeper calls for a sync at each level, from folder_ down to the one that receives
// prefs.json.
TEST_F(SaveStoreTest, TheFirstSaveSyncsEachFolderItMakesIntoItsParent) {
  const fs::path outer = folder_ / "new";
  const fs::path inner = outer / "deeper";
  std::vector<fs::path> synced;
  syncedPaths = &synced;
  engine::SaveStore store(inner, log_);
  store.SetString("s", "1");
  const bool saved = store.Save();
  // Listening stops before the assertion, which may leave the test early and would leave the
  // pointer aimed at a destroyed vector.
  syncedPaths = nullptr;
  ASSERT_TRUE(saved);
  // The recorded paths come from the kernel with links resolved, so they match when the temporary
  // folder's path contains no symbolic link.
  auto wasSynced = [&](const fs::path& p) { return std::find(synced.begin(), synced.end(), p) != synced.end(); };
  EXPECT_TRUE(wasSynced(folder_)) << "the folder that got the new folder \"new\"";
  EXPECT_TRUE(wasSynced(outer)) << "the folder that got the new folder \"deeper\"";
  EXPECT_TRUE(wasSynced(inner)) << "the folder that got prefs.json";

  // Emptied so that the check below sees the second save's syncs and not those of the first.
  synced.clear();
  syncedPaths = &synced;
  store.SetString("s", "2");
  EXPECT_TRUE(store.Save());
  syncedPaths = nullptr;
  EXPECT_FALSE(wasSynced(outer)) << "later saves make no folder";
}

TEST_F(SaveStoreTest, KeysAndValuesWithOddCharactersRoundTrip) {
  // Each text serves as a key and as part of its value, so escaping is tested on both sides. The
  // empty string is a valid key, and the zero byte is added through a constructor because a
  // literal would end there.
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

// Bad bytes are refused in the key as well as in the value, with one log line per refusal and
// nothing stored.
TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRefused) {
  engine::SaveStore store(folder_, log_);
  EXPECT_FALSE(store.SetString("bad\xff", "v"));
  EXPECT_FALSE(store.SetString("k", "\xc0\xaf"));  // an overlong '/'
  EXPECT_FALSE(store.SetString("k", "\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(lines_.size(), 3u);
}

TEST_F(SaveStoreTest, AStoreTooLargeToReadBackIsNotWritten) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "small");
  ASSERT_TRUE(store.Save());
  // The value alone fills the limit, so the key, quotes and braces around it push the file past
  // it.
  store.SetString("s", std::string(engine::SaveStore::kMaxFileBytes, 'x'));
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(lines_.size(), 1u);
  // The refused save must leave the earlier file in place.
  EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "small");
}

TEST_F(SaveStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldStore) {
  engine::SaveStore store(folder_, log_);
  store.SetString("s", "old");
  ASSERT_TRUE(store.Save());
  const std::string oldBytes = Read("prefs.json");

  store.SetString("s", "new");
  // The fault point makes the save stop after the temporary file is written and before it takes
  // the place of prefs.json, as the checks below confirm.
  store.SetFaultPoint([] { return false; });
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(lines_.size(), 1u);

  EXPECT_TRUE(fs::exists(File("prefs.json.tmp")));
  EXPECT_EQ(Read("prefs.json"), oldBytes);
  // Opening this second store also removes the leftover temporary file, so the later Save has to
  // write a new one.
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

// The bytes are a std::string because one case is built at run time to exceed the size limit.
struct BadStore {
  const char* what;
  std::string bytes;
};

TEST_F(SaveStoreTest, AnUnreadableStoreIsKeptAsideAndTheStoreStartsEmpty) {
  // A store must be one flat object of string values in strict JSON, so a comment is refused here
  // although the record reader accepts one. The last row is well formed and fails for its size
  // alone.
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
      {"larger than a store can be", R"({"s":")" + std::string(engine::SaveStore::kMaxFileBytes, 'x') + R"("})"},
  };
  for (const BadStore& bad : cases) {
    SCOPED_TRACE(bad.what);
    // Starting over for each case keeps the name prefs.json.bad-1 free; otherwise the second case
    // would be kept as bad-2.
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

    // Once the bad file is out of the way, saving works as usual and must not touch the kept copy.
    store.SetString("s", "fresh");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "fresh");
    EXPECT_EQ(Read("prefs.json.bad-1"), bad.bytes);
  }
}

// Anything but a regular file at prefs.json, and a file whose reading fails, is kept aside
// like a damaged store: opening never blocks (a FIFO) and never throws (a folder, an I/O error).
TEST_F(SaveStoreTest, AStoreThatIsNoReadableFileIsKeptAside) {
  // The make function puts the obstacle at the given path, and kept is the file type that must
  // turn up under the new name.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::file_type kept;
  };
  // Opening a FIFO for reading would wait for a writer, and /dev/zero never ends, so the store has
  // to look at the kind of file before reading it. For the two links it is the link itself that is
  // moved, hence the symlink type.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); std::ofstream(p / "inside") << "x"; },
       fs::file_type::directory},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
      // The process's own memory file reads with EIO at address 0: an I/O error on read.
      {"a file whose reading fails", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
       fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    lines_.clear();
    c.make(File("prefs.json"));

    engine::SaveStore store(folder_, log_);
    // symlink_status looks at the entry itself, so a link left behind would count even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File("prefs.json"))));
    EXPECT_EQ(fs::symlink_status(File("prefs.json.bad-1")).type(), c.kept);
    // The folder has to move with its contents.
    if (c.kept == fs::file_type::directory) {
      EXPECT_EQ(Read("prefs.json.bad-1/inside"), "x");
    }
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("prefs.json.bad-1"), std::string::npos) << lines_[0];

    store.SetString("s", "fresh");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::SaveStore(folder_, log_).GetString("s"), "fresh");
  }
}

TEST_F(SaveStoreTest, AStoreThatCannotBeMovedAsideIsNeverSavedOverAndSaysSoOnce) {
  // Takes the names bad-1 to bad-10000, so the store finds no free name to move the bad entry to.
  for (int n = 1; n <= 10000; ++n) ::close(::open(File("prefs.json.bad-" + std::to_string(n)).c_str(), O_CREAT | O_WRONLY, 0600));
  fs::create_directory(File("prefs.json"));
  std::ofstream(File("prefs.json") / "inside") << "kept";

  engine::SaveStore store(folder_, log_);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("without saving"), std::string::npos) << lines_[0];
  store.SetString("s", "fresh");
  // With the old entry still in place, Save must refuse, or it would destroy what could not be
  // kept. The second call checks that the refusal is not logged again.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(lines_.size(), 1u) << "one message, not one per save";
  EXPECT_EQ(Read("prefs.json/inside"), "kept");
  EXPECT_EQ(store.GetString("s"), "fresh") << "the session goes on in memory";
}

TEST_F(SaveStoreTest, ATemporaryFileLeftByAnInterruptedSaveIsRemovedAtStart) {
  Write("prefs.json", R"({"s":"done"})");
  // The text breaks off inside a string, as after a write cut short; the finished prefs.json
  // beside it is the one that counts.
  Write("prefs.json.tmp", R"({"s":"half way)");
  engine::SaveStore store(folder_, log_);
  EXPECT_EQ(store.GetString("s"), "done");
  EXPECT_FALSE(fs::exists(File("prefs.json.tmp")));
  EXPECT_TRUE(lines_.empty());

  // A folder of that name is no save's doing: it stays, and saving says why it cannot write.
  fs::create_directory(File("prefs.json.tmp"));
  // Opening must leave the folder alone, so the later Save fails on it and names the temporary
  // file in its one log line.
  engine::SaveStore again(folder_, log_);
  EXPECT_TRUE(fs::is_directory(File("prefs.json.tmp")));
  again.SetString("s", "new");
  EXPECT_FALSE(again.Save());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("prefs.json.tmp"), std::string::npos) << lines_[0];
}

TEST_F(SaveStoreTest, ASecondBadStoreDoesNotReplaceTheFirstKeptOne) {
  Write("prefs.json", "first bad");
  engine::SaveStore first(folder_, log_);
  // The first store has already moved its bad file away, so prefs.json is free to be written
  // again. The second opening must pass over the taken bad-1 and use bad-2.
  Write("prefs.json", "second bad");
  engine::SaveStore second(folder_, log_);

  EXPECT_EQ(Read("prefs.json.bad-1"), "first bad");
  EXPECT_EQ(Read("prefs.json.bad-2"), "second bad");
  EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(SaveStoreTest, TheDataDirVariableChoosesTheSaveFolder) {
  ::setenv("SNEAK_DATA_DIR", folder_.c_str(), 1);
  // The variable has to be set before this call and is removed afterwards, so later tests in the
  // same process do not see it.
  EXPECT_EQ(engine::DefaultSaveFolder(log_), folder_);
  ::unsetenv("SNEAK_DATA_DIR");
}

}  // namespace

namespace {

// The value of save number n: several pages long and shaped by n, so that a torn file or one
// mixing two saves shows.
std::string SaveNumber(std::uint64_t n) {
  // Save 27, for example, is "27:" followed by 8219 letters b: 27 % 101 adds 27 to 8192, and 27 %
  // 26 is 1. Neighbouring saves therefore differ in number, length and letter.
  return std::to_string(n) + ":" + std::string(8192 + n % 101, static_cast<char>('a' + n % 26));
}

// The save number a value holds, or nothing when the value is not one whole save.
std::optional<std::uint64_t> NumberOf(const std::string& value) {
  const auto colon = value.find(':');
  // Without a colon, or with no digits before it, there is no number to read.
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  // Building the whole value again and comparing catches a wrong length, a mixed filling, leading
  // zeros, and a number so large that n wrapped round.
  if (value != SaveNumber(n)) return std::nullopt;
  return n;
}

// The child's whole life: go on from the store's save number, saving the next one again and
// again, and report each save that finished.
[[noreturn]] void SaveForever(const fs::path& folder, int reportTo) {
  engine::Log log;
  // Silences the child, whose messages would otherwise mix with the test's output.
  log.SetSink([](engine::Log::Level, std::string_view) {});
  engine::SaveStore store(folder, log);
  // An empty store counts as save 0, so the first save made is number 1.
  std::uint64_t n = NumberOf(store.GetString("s", SaveNumber(0))).value_or(0);
  for (;;) {
    ++n;
    store.SetString("s", SaveNumber(n));
    // _exit skips the destructors and exit handlers that the child inherited from the test
    // program. The codes 3 and 4 tell a failed save from a failed report in the parent's message.
    if (!store.Save()) ::_exit(3);
    // The number goes out after Save has returned, so whatever the parent reads was a finished
    // save. A write this small enters a pipe whole or not at all.
    if (::write(reportTo, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
}

// A process killed at any moment of saving leaves a whole store: the last save it finished, or
// the one it was in the middle of. Memory-backed where it can be, so that many saves fit between
// two kills and the kills land in every step of a save, not mostly in a sync.
TEST_F(SaveStoreTest, AKillAtAnyMomentOfSavingLeavesTheLastSaveOrTheOneInFlight) {
  // In /dev/shm the folder lies outside folder_, where TearDown does not reach, so the test
  // removes it itself at the end.
  const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / folder_.filename() : folder_ / "kills";
  fs::remove_all(folder);
  // The fixed seed repeats the same delays on each run; where in a save they land still depends on
  // scheduling.
  std::mt19937 random(21);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  std::uint64_t known = 0;  // the save number the store held after the previous kill
  int saves = 0;
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      // Never returns, so the child cannot run on into the parent's checks.
      SaveForever(folder, report[1]);
    }
    ::close(report[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting first means the child is dead and its end of the pipe closed. As the parent has
    // closed its own write end too, the read loop below drains the buffered numbers and then meets
    // the end of the pipe instead of blocking.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with code " << WEXITSTATUS(status);
    // If the child was killed before finishing a save, the store should still hold what the
    // previous round left.
    std::uint64_t finished = known;
    for (std::uint64_t n = 0; ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
      finished = n;
      ++saves;
    }
    ::close(report[0]);

    lines_.clear();
    engine::SaveStore store(folder, log_);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // Before its first save the store holds nothing: save number 0.
    const std::string value = store.GetString("s", SaveNumber(0));
    const std::optional<std::uint64_t> held = NumberOf(value);
    ASSERT_TRUE(held) << "not one whole save: " << value.substr(0, 40);
    // After a report of save 7 the store may hold 7, or 8 if the kill fell after the new file was
    // in place but before its number was sent. Anything lower is a lost save.
    EXPECT_TRUE(*held == finished || *held == finished + 1)
        << "holds save " << *held << " after save " << finished << " finished";
    EXPECT_FALSE(fs::exists(folder / "prefs.json.bad-1"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp")) << "opening removes what a kill left";
    // Takes what the store holds, not the last report: if it holds an unreported 8, the next child
    // goes on with 9, and a kill before that must find 8 again.
    known = *held;
  }
  // Guards against a run in which the children barely save, where the checks above would prove
  // little.
  EXPECT_GT(saves, kKills) << "the kills should fall among many saves";
  fs::remove_all(folder);
}

}  // namespace
