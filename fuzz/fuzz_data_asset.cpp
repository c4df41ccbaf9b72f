// Feeds arbitrary bytes to the data asset loader as a data file, read as both of the game's
// data assets: the upgrade prices ("Cost") and the weapon unlock table ("Weapons"). A fault must
// be a LoadError naming the file; a record that was read must write text that reads back to it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "engine/assets/Assets.h"

namespace {

enum class Kind { Knife, Pistol, Rifle };

constexpr auto EnumNames(Kind) {
  return std::array{std::pair{"Knife", Kind::Knife}, std::pair{"Pistol", Kind::Pistol},
                    std::pair{"Rifle", Kind::Rifle}};
}

// "Cost": the price of each upgrade step.
struct UpgradeSO {
  std::vector<int> Cost;
  template <class V>
  static void Members(V& v) {
    v("Cost", &UpgradeSO::Cost);
  }
};

// One row of "Weapons" (a WeaponInfo record).
struct Row {
  int UpgradeToUnlock = 0;
  Kind WeaponType = Kind::Knife;
  template <class V>
  static void Members(V& v) {
    v("UpgradeToUnlock", &Row::UpgradeToUnlock);
    v("WeaponType", &Row::WeaponType);
  }
};

// "Weapons": the unlock table.
struct WeaponUnlockInfo {
  std::vector<Row> WeaponInfo;
  template <class V>
  static void Members(V& v) {
    v("WeaponInfo", &WeaponUnlockInfo::WeaponInfo);
  }
};

template <class R>
void LoadAs(const engine::Assets& assets) {
  try {
    const R record = assets.LoadData<R>("Fuzz");
    const std::string written = engine::ToJson(record);
    R again{};
    if (!engine::FromJson(written, again) || engine::ToJson(again) != written) __builtin_trap();
  } catch (const engine::LoadError& e) {
    if (std::string_view(e.what()).find("data/Fuzz.json") == std::string_view::npos) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder content("data");
  content.Write("data/Fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  const engine::Assets assets(content.path);
  LoadAs<UpgradeSO>(assets);
  LoadAs<WeaponUnlockInfo>(assets);
  return 0;
}
