// Feeds arbitrary bytes to the material loader as a material file: it must refuse what it
// cannot read with a LoadError naming the file, and a material it accepts must answer for
// every property it was given.

#include <cstdint>
#include <string_view>

#include "ScratchFolder.h"
#include "engine/assets/Assets.h"
#include "engine/render/MaterialFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder content("material");
  content.Write("materials/Fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Assets assets(content.path);
  try {
    const auto material = engine::LoadMaterial("Fuzz", assets);
    if (!material) __builtin_trap();
    (void)material->GetColor(engine::Material::kBaseColor);
    (void)material->GetColor(engine::Material::kColorB);
    (void)material->GetFloat(engine::Material::kBlend);
  } catch (const engine::LoadError& e) {
    if (std::string_view(e.what()).find("Fuzz.json") == std::string_view::npos) __builtin_trap();
  }
  return 0;
}
