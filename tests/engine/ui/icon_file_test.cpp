// Icons are content: the game's icons are read from their files into the atlas, and a fault in
// an icon file is a load error in the one form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "UiTest.h"
#include "engine/scene/LoadError.h"
#include "engine/ui/IconFile.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIImage.h"

namespace {

TEST(IconFiles, TheGameShipsEveryIconItsScreensUse) {
  const auto library = std::make_shared<engine::SpriteLibrary>(SNEAK_CONTENT_DIR "/icons");
  std::vector<std::string_view> names = library->Names();
  // The vectors compare item by item, so sorting leaves only the question of which icons there
  // are. The list below has to stay sorted too.
  std::sort(names.begin(), names.end());
  // The match is exact both ways: an icon file added to the folder or taken from it fails here
  // until the list is changed with it.
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "AttackRange", "Close", "Coin", "ExclamationMark", "GuardCounter", "Heart", "JoystickBase", "JoystickKnob",
                       "Knife", "Lock", "Pip", "Pistol", "PointerArrow", "PrisonerCounter", "QuestionMark", "Restart",
                       "Rifle", "RoundedPanel", "Settings", "SlotPanel", "SlotSelected", "SoundOff", "SoundOn", "TutorialHand", "Video",
                       "WhiteCircle", "WhiteSquare"}));
  // The size of the one texture that holds all these icons, so a change in how they pack shows up
  // here.
  EXPECT_EQ(library->Atlas().width, 1024);
  EXPECT_EQ(library->Atlas().height, 512);
  EXPECT_EQ(library->Find("RoundedPanel")->border, engine::Vec4(24.0f)) << "sliced with its corners kept";
  EXPECT_EQ(library->Find("JoystickBase")->size, engine::Vec2(192.0f));
}

TEST(IconFiles, ReadShapesIntoTheirPixels) {
  // A white disc with a hole, on a clear ground.
  const engine::IconRecipe recipe = engine::ReadIconFile(R"({"size": 16, "layers": [{"shapes": [
      {"shape": "circle", "at": [0, 0], "radius": 0.9}, {"shape": "circle", "at": [0, 0], "radius": 0.4, "cut": true}]}]})",
                                                         "Ring.json");
  engine::UITexture texture;
  texture.width = texture.height = 16;
  // Four bytes a pixel, all zero, so a pixel that no shape touches reads as clear.
  texture.rgba.assign(16 * 16 * 4, 0);
  recipe.icon.Rasterize(texture, 0, 0, recipe.size);
  // Rows follow one another from y 0, and the fourth byte of a pixel is its alpha: (2, 8) is byte
  // (8 * 16 + 2) * 4 + 3 = 523.
  const auto alpha = [&](int x, int y) { return texture.rgba[static_cast<std::size_t>(y * 16 + x) * 4 + 3]; };
  // Take 1 unit as half the icon, 8 pixels. The middle of pixel (0, 0) is then about 1.33 from the
  // centre, beyond the disc's 0.9; (8, 8) is about 0.09 away, within the hole's 0.4; (2, 8) is
  // about 0.69 away, between the two.
  EXPECT_EQ(alpha(0, 0), 0) << "outside the disc";
  EXPECT_EQ(alpha(8, 8), 0) << "in the hole";
  EXPECT_EQ(alpha(2, 8), 255) << "on the ring";
}

// One faulty icon text and the whole message it must give.
struct BadIcon {
  // Also the test's suffix in gtest, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  const char* text;
  const char* message;
};

// gtest finds this by the argument's type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const BadIcon& c, std::ostream* os) { *os << c.name; }

class IconFaults : public testing::TestWithParam<BadIcon> {};

TEST_P(IconFaults, NameTheFileTheLayerAndTheField) {
  try {
    // The text is passed in directly, and the path serves as the name the message opens with.
    engine::ReadIconFile(GetParam().text, "icons/Bad.json");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // The whole message is compared, so a change to its wording or to a range it quotes needs the
    // table changed as well.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Places in a message count from 0: from[1] is the second number of "from", the 9 in [0, 9], and
// color[2] is the third channel.
INSTANTIATE_TEST_SUITE_P(
    Table, IconFaults,
    testing::Values(
        BadIcon{"NoLayers", R"({"size": 96})", "icons/Bad.json: layers: missing"},
        BadIcon{"Size", R"({"size": 2000, "layers": []})", "icons/Bad.json: size: expected a whole number from 8 to 512, got 2000"},
        BadIcon{"UnknownShape", R"({"layers": [{"shapes": [{"shape": "star"}]}]})",
                "icons/Bad.json: layers[0].shapes[0].shape: expected one of circle, ring, box, capsule, polygon, arc, got \"star\""},
        BadIcon{"FieldOfAnotherShape", R"({"layers": [{"shapes": [{"shape": "circle", "at": [0, 0], "radius": 1, "width": 1}]}]})",
                "icons/Bad.json: layers[0].shapes[0].width: unknown key (known: shape, at, radius, cut)"},
        BadIcon{"PointOffTheIcon", R"({"layers": [{"shapes": [{"shape": "capsule", "from": [0, 9], "to": [0, 0], "radius": 1}]}]})",
                "icons/Bad.json: layers[0].shapes[0].from[1]: expected a number from -2 to 2, got 9"},
        BadIcon{"ColourChannel", R"({"layers": [{"color": [1, 1, 3], "shapes": [{"shape": "circle", "at": [0, 0], "radius": 1}]}]})",
                "icons/Bad.json: layers[0].color[2]: expected a number from 0 to 1, got 3"},
        BadIcon{"TwoPointPolygon", R"({"layers": [{"shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]}]})",
                "icons/Bad.json: layers[0].shapes[0].points: expected a list of 3 to 256 points, got a list of 2 items"},
        BadIcon{"NoShapes", R"({"layers": [{"shapes": []}]})",
                "icons/Bad.json: layers[0].shapes: expected a list of 1 to 64 shapes, got an empty list"}),
    [](const testing::TestParamInfo<BadIcon>& p) { return p.param.name; });

// A content folder's own icons replace the game's; a fault in one refuses the field that asks
// for a sprite, with the icon file's message after the field.
TEST(IconFiles, AFaultyIconRefusesTheSceneThatShowsIt) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("sneak-icons-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "icons");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the scene load needs the file.
  std::ofstream(dir / "icons/Dot.json") << R"({"layers": [{"shapes": [{"shape": "circle", "at": [0, 0], "radius": -1}]}]})";
  engine::EngineOptions options;
  options.contentDir = dir;
  // A plain Harness, since UiHarness would bring the test fixtures' content folder in place of
  // this one.
  engine::Harness h(options, [](engine::Engine& e) { engine::InstallUi(e); });
  try {
    h.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Dot", "components": [{"type": "UIRect"}, {"type": "Image", "_sprite": "Dot"}]}]}]})",
                    "hud.json");
    // Not FAIL, which would return at once and leave the folder behind.
    ADD_FAILURE() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // The message nests from the outside in: the scene file, the object's path, the component and
    // field, then the icon file's own message with its full path.
    EXPECT_EQ(std::string(e.what()), "hud.json: Canvas/Dot: Image._sprite: " + (dir / "icons/Dot.json").string() +
                                         ": layers[0].shapes[0].radius: expected a number from 0 to 2, got -1");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
