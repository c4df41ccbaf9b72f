// Feeds arbitrary bytes to the save store as its prefs.json, and to the record reader.
// Besides not crashing, both must keep their promises: what the store saved reads back the same,
// and a record that was read writes text that reads back to the same record.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <string_view>
#include <utility>
#include <vector>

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
    v("Level", &Sample::Level);
    v("Speed", &Sample::Speed);
    v("Muted", &Sample::Muted);
    v("Name", &Sample::Name);
    v("Cost", &Sample::Cost);
    v("First", &Sample::First);
    v("WeaponInfo", &Sample::WeaponInfo);
  }
};

// Memory-backed when it can be, since the store syncs every save; removed when the run ends
// normally, kept after a crash.
struct ScratchFolder {
  ScratchFolder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    path = base / ("sneak-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path path;
};

void Check(bool promise) {
  if (!promise) {
    __builtin_trap();
  }
}

void FuzzStore(const std::filesystem::path& folder, std::string_view bytes) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
  std::ofstream(folder / "prefs.json", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  engine::SaveStore store(folder, log);
  const std::string before = store.GetString("s", "none");
  const bool stored = store.SetString("s", bytes);
  store.SetString("fuzz", before);
  Check(store.Save());

  engine::SaveStore reopened(folder, log);
  Check(reopened.GetString("fuzz") == before);
  Check(reopened.GetString("s", "none") == (stored ? bytes : before));
}

void FuzzRecord(std::string_view bytes) {
  Sample first;
  if (!engine::FromJson(bytes, first)) {
    return;
  }
  const std::string written = engine::ToJson(first);
  Sample second;
  Check(static_cast<bool>(engine::FromJson(written, second)));
  Check(engine::ToJson(second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder folder;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FuzzStore(folder.path, bytes);
  FuzzRecord(bytes);
  return 0;
}
