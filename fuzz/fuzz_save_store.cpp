// Feeds arbitrary bytes to the save store as its prefs.json, and to the record reader.
// Besides not crashing, both must keep their promises: what the store saved reads back the same,
// and a record that was read writes text that reads back to the same record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/save/Record.h"
#include "engine/save/SaveStore.h"

namespace {

enum class Kind { Knife, Pistol, Rifle };

constexpr auto EnumNames(Kind) {
  return std::array{std::pair{"Knife", Kind::Knife}, std::pair{"Pistol", Kind::Pistol},
                    std::pair{"Rifle", Kind::Rifle}};
}

struct Entry {
  int UpgradeToUnlock = 0;
  Kind WeaponType = Kind::Knife;

  template <class V>
  static void Members(V& v) {
    v("UpgradeToUnlock", &Entry::UpgradeToUnlock);
    v("WeaponType", &Entry::WeaponType);
  }
};

// Mixes scalars, text, a list, a nested record and a list of records, so one input can reach them
// all.
struct Sample {
  int Level = 0;
  float Speed = 0.0f;
  bool Muted = false;
  std::string Name;
  std::vector<int> Cost;
  Entry First;
  std::vector<Entry> WeaponInfo;

  template <class V>
  static void Members(V& v) {
    // A new field takes part in the round trip only once it is listed here.
    v("Level", &Sample::Level);
    v("Speed", &Sample::Speed);
    v("Muted", &Sample::Muted);
    v("Name", &Sample::Name);
    v("Cost", &Sample::Cost);
    v("First", &Sample::First);
    v("WeaponInfo", &Sample::WeaponInfo);
  }
};

// Traps rather than asserts, so a broken promise stops the run in builds with NDEBUG too.
void Check(bool promise) {
  if (!promise) {
    __builtin_trap();
  }
}

void FuzzStore(const fuzz::ScratchFolder& folder, std::string_view bytes) {
  // The folder is shared by every input, so files left from the last one must go or they could
  // affect this one.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
    std::filesystem::remove_all(entry.path());
  }
  folder.Write("prefs.json", bytes);

  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  engine::SaveStore store(folder.path, log);
  const std::string before = store.GetString("s", "none");
  // The store may refuse the bytes; the result decides which value is expected under "s" after
  // reopening.
  const bool stored = store.SetString("s", bytes);
  store.SetString("fuzz", before);
  Check(store.Save());

  // A second store on the same folder has to get its values from what Save wrote, not from the
  // first one's memory.
  engine::SaveStore reopened(folder.path, log);
  Check(reopened.GetString("fuzz") == before);
  // After a refusal "s" must read as it did before, which is "none" if it was absent.
  Check(reopened.GetString("s", "none") == (stored ? bytes : before));
}

void FuzzRecord(std::string_view bytes) {
  Sample first;
  // Refusing the input is a valid outcome; the promise covers only records that were read.
  if (!engine::FromJson(bytes, first)) {
    return;
  }
  const std::string written = engine::ToJson(first);
  Sample second;
  Check(static_cast<bool>(engine::FromJson(written, second)));
  // Compares the written texts, since Sample has no equality operator.
  Check(engine::ToJson(second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so one folder serves the whole run and is removed at normal exit.
  static const fuzz::ScratchFolder folder("save");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FuzzStore(folder, bytes);
  FuzzRecord(bytes);
  return 0;
}
