/*
 * Turns a material's JSON text into a Material, and finds that text by material name. LoadMaterial
 * builds the path, refuses unusable names and hands the text to ReadMaterialFile. That function
 * picks shader and surface first, copies in the colours and floats, and only then checks ranges,
 * because the checks read the finished material. A missing file gives nullptr, while an unusable
 * name throws, so a caller can tell the two apart.
 */
#include "engine/render/MaterialFile.h"

#include "engine/assets/Assets.h"
#include "engine/core/Color.h"
#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

constexpr std::pair<const char*, Material::Shader> kShaders[] = {
    {"Lit", Material::Shader::Lit}, {"Unlit", Material::Shader::Unlit}, {"Stripes", Material::Shader::Stripes},
    {"Cone", Material::Shader::Cone}};
constexpr std::pair<const char*, Material::Surface> kSurfaces[] = {{"Opaque", Material::Surface::Opaque},
                                                                   {"Transparent", Material::Surface::Transparent}};

}  // namespace

Material ReadMaterialFile(std::string_view text, const std::string& file, std::string name) {
  const auto doc = JsonDocument::Parse(text, file);
  const JsonCursor in = doc->Root();
  if (!in.IsObject()) in.FailExpected("a material, {\"shader\", \"surface\", \"colors\", \"floats\"}");
  in.KnownKeys({"shader", "surface", "colors", "floats"});
  Material material(std::move(name), in.Choice("shader", Material::Shader::Lit, kShaders),
                    in.Choice("surface", Material::Surface::Opaque, kSurfaces));
  if (const auto colors = in.Optional("colors"))
    for (const JsonCursor& c : colors->Members()) material.SetColor(c.Key(), ReadColor(c));
  if (const auto floats = in.Optional("floats"))
    for (const JsonCursor& f : floats->Members()) material.SetFloat(f.Key(), f.Float());
  // The comparison is negated so that NaN fails too: NaN > 0 is false, as is every ordered
  // comparison with NaN. Only the Stripes shader demands a width.
  if (material.GetShader() == Material::Shader::Stripes && !(material.GetFloat(Material::kStripeWidth) > 0.0f))
    in.Member("floats").FailAt("_StripeWidth", "must be above 0");
  // Checked for every shader, but only when the material has the value. Both ends are allowed, so
  // 0 and 1 pass.
  if (material.HasFloat(Material::kEdgeOpacity) &&
      !(material.GetFloat(Material::kEdgeOpacity) >= 0.0f && material.GetFloat(Material::kEdgeOpacity) <= 1.0f))
    in.Member("floats").FailAt("_EdgeOpacity", "must lie between 0 and 1");
  if (material.HasFloat(Material::kEdgeWidth) && !(material.GetFloat(Material::kEdgeWidth) >= 0.0f))
    in.Member("floats").FailAt("_EdgeWidth", "must be 0 or more");
  return material;
}

std::shared_ptr<Material> LoadMaterial(std::string_view name, Assets& assets) {
  const std::string relative = "materials/" + std::string(name) + ".json";
  const std::string file = assets.PathOf(relative).string();
  // The path above is built first so that this message can quote it. "../x" and "/x" both stop
  // here, before the existence check and the read.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    throw LoadError(file + ": not a usable material name \"" + std::string(name) + "\"");
  }
  if (!assets.Exists(relative)) return nullptr;
  return std::make_shared<Material>(ReadMaterialFile(assets.ReadText(relative), file, std::string(name)));
}

}  // namespace engine
