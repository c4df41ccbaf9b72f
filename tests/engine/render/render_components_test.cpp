// The render components without a window: material instances, the main camera look-up and
// material files.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "render_fixture.h"

namespace engine {
namespace {

// The null window leaves the render system without drawing. GoogleTest builds the fixture anew for
// each test, so scenes and changed materials do not pass from one test to the next.
class Headless : public ::testing::Test {
 protected:
  Headless() : h(testing::RenderFixtureOptions(), testing::WithRendering(nullptr)) {}
  Harness h;
};

// GetMaterial hands out the renderer's own copy, SharedMaterial the asset that several renderers
// may name. Writing through the first must show in what that renderer draws and nowhere else.
TEST_F(Headless, MaterialInstancesArePerRenderer) {
  h.LoadSceneFile("scenes/Room.json");
  MeshRenderer* wall = h.Get<MeshRenderer>("Wall");
  MeshRenderer* other = h.Get<MeshRenderer>("Hidden");
  ASSERT_EQ(wall->SharedMaterial(), other->SharedMaterial()) << "both name the Wall material";
  // Held by value, so the later SetColor cannot change the colour the other materials are compared
  // with.
  const Color start = wall->GetMaterial()->GetColor();

  wall->GetMaterial()->SetColor(Color{0, 0, 1, 1});
  EXPECT_EQ(wall->MaterialForDrawing(0)->GetColor(), (Color{0, 0, 1, 1}));
  // Checked before the other renderer's first GetMaterial call, while it should still draw with
  // the shared asset; the next line then makes its copy and expects the same colour.
  EXPECT_EQ(other->MaterialForDrawing(0)->GetColor(), start) << "the other renderer keeps its colour";
  EXPECT_EQ(other->GetMaterial()->GetColor(), start);
  EXPECT_EQ(wall->SharedMaterial()->GetColor(), start) << "the shared asset is untouched";

  // A material set later is copied too: the key and lock take one of several shared ones.
  auto blue = h.GetEngine().GetAssets().Get<Material>("Spot");
  // The slot now names another asset, so the next GetMaterial must copy that one instead of
  // returning the copy made from the wall material.
  other->SetMaterial(0, blue);
  other->GetMaterial()->SetFloat("_Blend", 1.0f);
  // Still 0 in the asset although the copy was set to 1; the shader checked below shows that the
  // copy came from this asset.
  EXPECT_FLOAT_EQ(blue->GetFloat("_Blend"), 0.0f);
  EXPECT_EQ(other->GetMaterial()->GetShader(), Material::Shader::Stripes);
}

// Each scene load replaces the cameras, so the main one is looked up again after every load and
// the earlier pointer is not used further.
TEST_F(Headless, MainCameraIsTheTaggedOneAndFoundAgainAfterASceneChange) {
  h.LoadSceneFile("scenes/Room.json");
  Camera* first = Camera::Main(h.GetEngine());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->GetObject(), h.Find("Main Camera"));
  // The origin landing at half of 540 and half of 960 shows that the fixture's camera looks
  // straight at it.
  const Vec3 centre = first->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270.0f, 0.01f) << "the headless screen is 540 x 960";
  EXPECT_NEAR(centre.y, 480.0f, 0.01f);

  // The untagged camera comes first, so picking simply the first camera would fail. Two tagged
  // ones follow, to test the order and, later, the fallback.
  h.LoadSceneText(R"({ "objects": [
      { "name": "Side", "components": [ { "type": "Camera" } ] },
      { "name": "Top", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "Camera" } ] },
      { "name": "Spare", "tag": "MainCamera", "components": [ { "type": "Camera" } ] } ] })");
  Camera* second = Camera::Main(h.GetEngine());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(&second->GetObject(), h.Find("Top")) << "untagged cameras never count; the first tagged one does";
  // The z of a screen point is the depth in front of the camera: from 20 up, looking straight
  // down, the origin lies 20 away.
  EXPECT_NEAR(second->WorldToScreenPoint({0, 0, 0}).z, 20.0f, 1e-4f);

  // A disabled camera no longer counts, so the search moves on to the next tagged one; with no
  // camera at all the result is null.
  second->SetEnabled(false);
  EXPECT_EQ(&Camera::Main(h.GetEngine())->GetObject(), h.Find("Spare"));
  h.LoadSceneText(R"({ "objects": [ { "name": "Nothing" } ] })");
  EXPECT_EQ(Camera::Main(h.GetEngine()), nullptr);
}

TEST_F(Headless, ParticlesAgeWithoutAWindow) {
  h.LoadSceneText(R"({ "objects": [ { "name": "Dust", "components": [
      { "type": "ParticleSystem", "_emissionRate": 10, "_startLifetime": 5 } ] } ] })");
  // Eight steps of 0.125 s make one second, which at 10 per second gives 10 particles. The 5 s
  // lifetime keeps any of them from dying meanwhile.
  h.Step(8, 0.125f);
  ParticleSystem* dust = h.Get<ParticleSystem>("Dust");
  EXPECT_TRUE(dust->IsPlaying()) << "plays on awake";
  EXPECT_EQ(dust->ParticleCount(), 10);
  dust->GetObject().SetActive(false);
  h.Step(8, 0.125f);
  dust->GetObject().SetActive(true);
  // Read before any further step, so the count is what was left when the object went off: a second
  // spent inactive neither emits nor removes particles.
  EXPECT_EQ(dust->ParticleCount(), 10) << "paused while off";
}

// A wrong value in a scene must stop the load with a LoadError whose text leads to the faulty
// field or, for an unknown asset or mesh, to the name that was not found.
TEST_F(Headless, RenderFieldFaultsNameTheField) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  // Values at or just past a limit: zero where a field must be positive, 2 and 1.5 where a share
  // ends at 1, and an empty list where one material is needed.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"MeshRenderer","_materials":[]}]}]})", "_materials"},
      {R"({"objects":[{"name":"A","components":[{"type":"MeshRenderer","_materials":["Nope"]}]}]})", "Nope"},
      {R"({"objects":[{"name":"A","components":[{"type":"MeshFilter","_mesh":"Teapot"}]}]})", "Teapot"},
      {R"({"objects":[{"name":"A","components":[{"type":"Camera","_fieldOfView":0}]}]})", "_fieldOfView"},
      {R"({"objects":[{"name":"A","components":[{"type":"ParticleSystem","_maxParticles":0}]}]})", "_maxParticles"},
      {R"({"objects":[{"name":"A","components":[{"type":"BlobShadow","_opacity":2}]}]})", "_opacity"},
      {R"({"objects":[{"name":"A","components":[{"type":"Light","_shadowStrength":1.5}]}]})", "_shadowStrength"},
      {R"({"objects":[{"name":"A","components":[{"type":"Light","_shadowDistance":0}]}]})", "_shadowDistance"},
  };
  for (const Case& c : cases) {
    try {
      h.LoadSceneText(c.scene, "faulty");
      // Reached only when the load did not throw. It records a failure without leaving the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.scene;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("A"), std::string::npos) << e.what();
    }
  }
}

// The second argument is the file name used in error messages, the third the name the material
// gets.
TEST(MaterialFileTest, ReadsShaderSurfaceColoursAndFloats) {
  const Material m = ReadMaterialFile(R"({
      // a comment is fine
      "shader": "Stripes", "surface": "Transparent",
      "colors": { "_BaseColor": "#FF000080", "_ColorB": [0, 0, 1] },
      "floats": { "_Blend": 0.25, "_StripeWidth": 0.5 } })",
                                      "Spot.json", "Spot");
  EXPECT_EQ(m.Name(), "Spot");
  EXPECT_EQ(m.GetShader(), Material::Shader::Stripes);
  EXPECT_EQ(m.GetSurface(), Material::Surface::Transparent);
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(m.GetColor().a, 128.0f / 255.0f, 1e-6f);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(m.GetColor("_ColorB"), (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.25f);
  EXPECT_FLOAT_EQ(m.GetFloat("_StripeWidth"), 0.5f);
  const Material striped = ReadMaterialFile(R"({ "shader": "Stripes" })", "Striped.json", "Striped");
  EXPECT_FLOAT_EQ(striped.GetFloat(Material::kStripeWidth), Material::kDefaultStripeWidth) << "the default width";
  // An empty object is a valid material: every key is optional, leaving a lit shader and white.
  const Material plain = ReadMaterialFile("{}", "Plain.json", "Plain");
  EXPECT_EQ(plain.GetShader(), Material::Shader::Lit);
  EXPECT_EQ(plain.GetColor(), Color::White());
}

// Covers a wrong kind of document, unknown names, wrong value types, numbers out of range, an
// unknown key and text that breaks off. Each message must open with the file and then name the
// field by its dotted path, or state the fault where there is no field.
TEST(MaterialFileTest, FaultsNameFileAndField) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"[1, 2]", "expected a material"},
      {"{ \"shader\": \"Shiny\" }", "shader"},
      {"{ \"surface\": 3 }", "surface"},
      {"{ \"colors\": { \"_BaseColor\": \"red\" } }", "colors._BaseColor"},
      {"{ \"colors\": [1, 0, 0] }", "colors"},
      {"{ \"floats\": { \"_Blend\": \"half\" } }", "floats._Blend"},
      {"{ \"shader\": \"Stripes\", \"floats\": { \"_StripeWidth\": 0 } }", "floats._StripeWidth: must be above 0"},
      {"{ \"shader\": \"Cone\", \"floats\": { \"_EdgeOpacity\": 1.5 } }", "floats._EdgeOpacity: must lie between 0 and 1"},
      {"{ \"shader\": \"Cone\", \"floats\": { \"_EdgeWidth\": -1 } }", "floats._EdgeWidth: must be 0 or more"},
      {"{ \"colour\": {} }", "colour"},
      {"{ \"shader\": ", "not valid JSON"},
      // A number beyond a double is not a parse error to the JSON library but its own kind.
      {"{ \"floats\": { \"_Blend\": 1e400 } }", "floats._Blend: the number 1e400 is beyond any range"},
  };
  for (const Case& c : cases) {
    try {
      ReadMaterialFile(c.text, "materials/Bad.json", "Bad");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LoadError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test: the file name must come first, not just somewhere in the text.
      EXPECT_EQ(what.rfind("materials/Bad.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace engine
