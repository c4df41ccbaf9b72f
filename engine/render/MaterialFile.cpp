#include "engine/render/MaterialFile.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, std::string_view field, std::string_view what) {
  throw LoadError(file + ": " + std::string(field) + ": " + std::string(what));
}

// Materials refer to nothing else; a colour is read the same way as in scene files.
class NoReferences : public FieldReader {
 public:
  Object& ResolveObject(std::string_view) override { throw FieldError("a material cannot refer to objects"); }
  int LayerIndex(std::string_view) override { throw FieldError("a material has no layers"); }
  const Template& ResolveTemplate(std::string_view) override { throw FieldError("a material cannot refer to templates"); }
  Assets& GetAssets() override { throw FieldError("a material cannot refer to assets"); }
  const ComponentRegistry& Registry() override { throw FieldError("a material has no components"); }
};

template <class E>
E ReadChoice(const nlohmann::json& j, const std::string& file, std::string_view field,
             std::initializer_list<std::pair<const char*, E>> choices) {
  std::string known;
  for (const auto& [name, value] : choices) {
    if (j.is_string() && j.get<std::string>() == name) return value;
    known += known.empty() ? "" : ", ";
    known += name;
  }
  Fail(file, field, "expected one of " + known + ", got " + JsonKind(j));
}

}  // namespace

Material ReadMaterialFile(std::string_view text, const std::string& file, std::string name) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    throw LoadError(file + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw LoadError(file + ": a material file holds an object");
  for (const auto& [key, value] : doc.items()) {
    if (key != "shader" && key != "surface" && key != "colors" && key != "floats") {
      Fail(file, key, "unknown key (known: shader, surface, colors, floats)");
    }
  }

  Material::Shader shader = Material::Shader::Lit;
  if (auto it = doc.find("shader"); it != doc.end()) {
    shader = ReadChoice<Material::Shader>(*it, file, "shader",
                                          {{"Lit", Material::Shader::Lit},
                                           {"Unlit", Material::Shader::Unlit},
                                           {"Stripes", Material::Shader::Stripes}});
  }
  Material::Surface surface = Material::Surface::Opaque;
  if (auto it = doc.find("surface"); it != doc.end()) {
    surface = ReadChoice<Material::Surface>(
        *it, file, "surface", {{"Opaque", Material::Surface::Opaque}, {"Transparent", Material::Surface::Transparent}});
  }
  Material material(std::move(name), shader, surface);

  NoReferences none;
  if (auto it = doc.find("colors"); it != doc.end()) {
    if (!it->is_object()) Fail(file, "colors", "expected an object of named colours, got " + JsonKind(*it));
    for (const auto& [key, value] : it->items()) {
      Color c;
      try {
        FieldCodec<Color>::Read(value, c, none);
      } catch (const FieldError& e) {
        Fail(file, "colors." + key, e.what());
      }
      material.SetColor(key, c);
    }
  }
  if (auto it = doc.find("floats"); it != doc.end()) {
    if (!it->is_object()) Fail(file, "floats", "expected an object of named numbers, got " + JsonKind(*it));
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number()) Fail(file, "floats." + key, "expected a number, got " + JsonKind(value));
      material.SetFloat(key, value.get<float>());
    }
  }
  if (shader == Material::Shader::Stripes && !(material.GetFloat(Material::kStripeWidth) > 0.0f)) {
    Fail(file, "floats._StripeWidth", "must be above 0");
  }
  return material;
}

std::shared_ptr<Material> LoadMaterial(std::string_view name, Assets& assets) {
  const std::string relative = "materials/" + std::string(name) + ".json";
  const std::string file = assets.PathOf(relative).string();
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    throw LoadError(file + ": not a usable material name \"" + std::string(name) + "\"");
  }
  if (!assets.Exists(relative)) return nullptr;
  return std::make_shared<Material>(ReadMaterialFile(assets.ReadText(relative), file, std::string(name)));
}

}  // namespace engine
