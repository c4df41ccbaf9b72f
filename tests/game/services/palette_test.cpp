// The colour palettes: the shipped ones stay apart under simulated red-green colour blindness,
// the player's palette paints walls, zones, keys and locks with their colours and patterns, and
// the choice is a setting of its own that outlives the run.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <numbers>

#include "../HeroFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/LoadError.h"
#include "engine/services/PublisherSystem.h"
#include "game/services/ColorPalette.h"

namespace {

using engine::Color;
using game::ColorPalette;
using game::ConeState;
using game::KeysColors;
using Pattern = engine::Material::Pattern;

// ---- Colour science: what a player with a colour-vision deficiency sees, and how far apart ----

struct Lab {
  // L is lightness from 0 to 100, a runs from green to red and b from blue to yellow; a and b are
  // both 0 for a neutral grey.
  double L, a, b;
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The inverse of Linear. The clamp matters because a simulated colour can leave the range: pure
// green under the protanopia matrix has a red of 1.05, which is cut to 1.
double Encoded(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

using Matrix = std::array<std::array<double, 3>, 3>;
// Machado, Oliveira and Fernandes (2009), full severity, applied to linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Each row of the simulation matrices sums to 1 within rounding, which is why equal channels stay
// equal and greys survive. An edited coefficient must keep that sum.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
// The identity, so that normal vision goes through the same code as the simulations.
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

struct Vision {
  const char* name;
  Matrix simulation;
};
// Normal vision must stay first: the palette test recognises it by the address of element 0.
constexpr Vision kVisions[] = {{"normal", kNormal}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia}};

// The colour as seen, in CIELAB (D65), from the sRGB colour the game shows.
Lab Seen(const Color& c, const Matrix& m) {
  const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
  double rgb[3];
  // Encoding and decoding again looks idle, but it passes the value through the clamp in Encoded,
  // so out-of-range results become colours a screen can show.
  for (int i = 0; i < 3; ++i) rgb[i] = Linear(Encoded(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]));
  // Each sum is divided by its value for the white point, so white gives 1 on all three axes and
  // ends at L 100 with a and b near 0. Alpha is not read; a see-through colour has to go through
  // Over first.
  const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
  const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
  const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
  // A cube root with a straight line near zero. For black f(0) is 16/116, which makes L exactly
  // 116 * 16/116 - 16 = 0 up to rounding.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double DeltaE2000(const Lab& p, const Lab& q) {
  constexpr double kPi = std::numbers::pi;
  auto deg = [](double r) { return r * 180.0 / kPi; };
  auto rad = [](double d) { return d * kPi / 180.0; };
  const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2.0;
  // Stretches the a axis for colours near grey. At a mean chroma of 0 the factor 1 + g is 1.5, at
  // 25 it is about 1.15, and for strong colours it approaches 1.
  const double g = 0.5 * (1.0 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
  // Hue angle in degrees from 0 up to 360. A neutral colour has no hue and gets 0, which the mean
  // hue further down relies on; atan2 returns negative angles for the lower half, so these are
  // shifted by 360.
  auto hue = [&](double a, double b) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1 = hue(a1, p.b), h2 = hue(a2, q.b);
  double dh = 0.0;
  // With a neutral colour on either side there is no hue difference to measure. Otherwise the
  // shorter way round the circle is taken: from 350 to 10 degrees the raw -340 becomes 20.
  if (c1 * c2 != 0.0) {
    dh = h2 - h1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dL = q.L - p.L, dC = c2 - c1;
  // Turns the hue angle into a distance comparable with dL and dC; its sign follows dh, which the
  // last term of the result needs.
  const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2.0));
  const double lBar = (p.L + q.L) / 2.0, cBarP = (c1 + c2) / 2.0;
  // If one colour is neutral its hue is 0, so the plain sum is already the other colour's hue and
  // must not be halved.
  double hBar = h1 + h2;
  if (c1 * c2 != 0.0) {
    hBar = (h1 + h2) / 2.0;
    // Moves the mean to the near side of the circle. Hues 350 and 20 average to 185, and
    // subtracting 180 gives 5; hues 350 and 8 average to 179, and adding 180 gives 359.
    if (std::abs(h1 - h2) > 180.0) hBar += h1 + h2 < 360.0 ? 180.0 : -180.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                   0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
  // A bell around hue 275, in the blues, with a peak of 30 degrees. At hue 200 it has fallen below
  // 0.01, so the rotation term rT matters only near blue.
  const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2));
  const double rC = 2.0 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
  // Lightness differences count fully around L 50 and less towards black and white: the divisor is
  // 1 at 50 and about 1.75 at 0 or 100.
  const double sL = 1.0 + 0.015 * std::pow(lBar - 50.0, 2) / std::sqrt(20.0 + std::pow(lBar - 50.0, 2));
  const double sC = 1.0 + 0.045 * cBarP, sH = 1.0 + 0.015 * cBarP * t;
  const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
  // The last term couples chroma and hue, and is negative when both differ in the same direction.
  // Swapping the two colours flips both signs, so the result stays the same.
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

// Checks the two tools the palette test below rests on, the colour distance and the simulations,
// before any palette is judged by them.
TEST(ColourScience, CIEDE2000MatchesThePublishedTestPairsAndTheSimulationsKeepGreys) {
  struct Pair {
    Lab p, q;
    double dE;
  };
  // From the test data of Sharma, Wu and Dalal (2005).
  for (const Pair& c : {Pair{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                        Pair{{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
                        Pair{{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
                        Pair{{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                        Pair{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                        Pair{{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082}}) {
    EXPECT_NEAR(DeltaE2000(c.p, c.q), c.dE, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.q, c.p), c.dE, 1e-4) << "the same both ways";
  }
  for (const Vision& v : kVisions) {
    for (const float grey : {0.0f, 0.5f, 1.0f}) {
      const Lab seen = Seen({grey, grey, grey, 1.0f}, v.simulation);
      EXPECT_LT(DeltaE2000(seen, Seen({grey, grey, grey, 1.0f}, kNormal)), 1.0) << v.name << " keeps greys";
    }
  }
  // The standard red (#E63946) and green (#3FA34D), far apart for most players, run together for
  // a deuteranope.
  const Color red{0.902f, 0.2235f, 0.2745f, 1.0f}, green{0.2471f, 0.6392f, 0.302f, 1.0f};
  EXPECT_GT(DeltaE2000(Seen(red, kNormal), Seen(green, kNormal)), 50.0);
  EXPECT_LT(DeltaE2000(Seen(red, kDeuteranopia), Seen(green, kDeuteranopia)), 5.0);
}

// A see-through cone colour as it shows over the floor.
Color Over(const Color& c, const Color& floor) {
  // Mixes by alpha on the sRGB values and returns an opaque colour. Red at alpha 0.2 over a white
  // floor gives (1, 0.8, 0.8).
  return {c.a * c.r + (1 - c.a) * floor.r, c.a * c.g + (1 - c.a) * floor.g, c.a * c.b + (1 - c.a) * floor.b, 1.0f};
}

// The distance starts far above any real one, so the first pair compared replaces it. A list with
// fewer than two colours leaves 1e9 and an empty pair name.
struct Closest {
  double dE = 1e9;
  std::string pair;
};

Closest ClosestPair(const std::vector<std::pair<std::string, Color>>& colors, const Matrix& m) {
  Closest closest;
  // Takes each pair once, since the distance is the same both ways: five key colours make 10
  // pairs, three cones make 3. On a tie the earlier pair is kept.
  for (std::size_t i = 0; i < colors.size(); ++i)
    for (std::size_t j = i + 1; j < colors.size(); ++j) {
      const double dE = DeltaE2000(Seen(colors[i].second, m), Seen(colors[j].second, m));
      if (dE < closest.dE) closest = {dE, colors[i].first + "-" + colors[j].first};
    }
  return closest;
}

// Below this the colours of two things the player must tell apart read as near neighbours.
constexpr double kThreshold = 20.0;

// Each palette is chosen in turn, and its key colours and its cones over the floor are measured
// under the three visions. The safe palette must reach the threshold in all of them, the standard
// one in normal vision only.
TEST(ShippedPalettes, TheSafePaletteStaysApartUnderRedGreenColourBlindnessAndEveryPaletteKeepsItsPatterns) {
  engine::EngineOptions options;
  options.contentDir = SNEAK_CONTENT_DIR;
  // The render asset types are registered because the test reads the Floor material below.
  engine::Harness h(options, [](engine::Engine& e) { engine::RegisterRenderAssets(e.GetAssets()); });
  ColorPalette palette(h.GetEngine());
  palette.Load();
  ASSERT_EQ(palette.Count(), 2);
  // The names are asserted because the loop picks its rules by name. After a rename of the safe
  // palette the strict branch would silently stop running.
  ASSERT_EQ(palette.NameOf(0), "Standard");
  ASSERT_EQ(palette.NameOf(1), "RedGreenSafe");
  const Color floor = h.GetEngine().GetAssets().Get<engine::Material>("Floor")->GetColor();

  std::ostringstream figures;
  figures << std::fixed << std::setprecision(1);
  for (int p = 0; p < palette.Count(); ++p) {
    // ColorOf and ConeColor take no palette, they answer for the chosen one, so the choice has to
    // come before the lists are filled.
    palette.Choose(p);
    std::vector<std::pair<std::string, Color>> keys;
    for (const auto& [name, color] : game::EnumNames(KeysColors{})) keys.emplace_back(name, palette.ColorOf(color));
    std::vector<std::pair<std::string, Color>> cones{
        {"patrolling", Over(palette.ConeColor(ConeState::Patrolling), floor)},
        {"detection", Over(palette.ConeColor(ConeState::Detection), floor)},
        {"chasing", Over(palette.ConeColor(ConeState::Chasing), floor)}};
    for (const Vision& v : kVisions) {
      const Closest k = ClosestPair(keys, v.simulation);
      const Closest c = ClosestPair(cones, v.simulation);
      double onFloor = 1e9;
      for (const auto& cone : cones)
        onFloor = std::min(onFloor, DeltaE2000(Seen(cone.second, v.simulation), Seen(floor, v.simulation)));
      figures << palette.NameOf(p) << ", " << v.name << ": colours " << k.dE << " (" << k.pair << "), cones " << c.dE
              << " (" << c.pair << "), cones on the floor " << onFloor << "\n";
      // Compares addresses, so v must remain a reference into kVisions; a copy would never match.
      const bool normal = &v == &kVisions[0];
      if (palette.NameOf(p) == "RedGreenSafe") {
        EXPECT_GE(k.dE, kThreshold) << v.name << ": " << k.pair;
        EXPECT_GE(c.dE, kThreshold) << v.name << ": " << c.pair;
        EXPECT_GE(onFloor, kThreshold) << v.name;
      } else if (normal) {
        // The standard look tells the colours apart by hue; patrolling and detection share a
        // yellow and differ by their pattern alone.
        EXPECT_GE(k.dE, kThreshold) << k.pair;
        // Indexes follow the order of the cones list: 0 is patrolling and 2 is chasing.
        EXPECT_GE(DeltaE2000(Seen(cones[0].second, kNormal), Seen(cones[2].second, kNormal)), kThreshold);
        EXPECT_GE(onFloor, kThreshold);
      }
    }
  }
  // Printed whether or not the checks pass, so a palette that is close to the threshold can be
  // seen before it falls below.
  std::cout << "CIEDE2000, the closest pair (the threshold is " << kThreshold << "):\n" << figures.str();
  ::testing::Test::RecordProperty("figures", figures.str());

  // The second cue: a pattern of its own for each colour and each cone state.
  std::vector<Pattern> patterns, conePatterns;
  // Read once, after the loop, because the patterns are one list for the whole palette file and
  // not part of a palette.
  for (const auto& [name, color] : game::EnumNames(KeysColors{})) patterns.push_back(palette.PatternOf(color));
  for (const ConeState s : {ConeState::Patrolling, ConeState::Detection, ConeState::Chasing}) conePatterns.push_back(palette.ConePattern(s));
  for (const auto* list : {&patterns, &conePatterns}) {
    std::vector<Pattern> sorted = *list;
    // Sorting puts equal patterns side by side, where adjacent_find sees them.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every pattern differs";
  }
  // Only the key colours are held to this; a cone state may be plain, as patrolling is in the
  // fixture's palettes.
  EXPECT_EQ(std::count(patterns.begin(), patterns.end(), Pattern::None), 0) << "every colour has a pattern";
}

// ---- Painting, and the choice kept as a setting ----

// A room with a wall painted blue, a pink key and a yellow lock; the fixture's palettes are
// "Standard" (pure colours) and "Dim" (the same at half strength).
class Painting : public gametest::HeroFixture {
 protected:
  // The wall starts with the material WallRed while its PaletteColor says Blue, so a blue wall in
  // a test proves that the palette painted it. Key and lock get their colours through template
  // overrides.
  void LoadPaintedRoom() {
    LoadRoom(R"({"name": "Wall", "layer": "Obstacles", "position": [1.5, 1, 0], "scale": [0.5, 2, 4], "components": [
                   {"type": "BoxCollider"}, {"type": "MeshFilter", "_mesh": "Box"}, {"type": "MeshRenderer", "_materials": ["WallRed"]},
                   {"type": "PaletteColor", "_color": "Blue", "_renderer": "Wall"}, {"type": "ColorChangeWall", "_meshRenderer": "Wall"}]},
                {"template": "Key", "name": "Key", "position": [-4, 0.5, 0], "overrides": {"": {"Key": {"KeyColor": "Pink"}}}},
                {"template": "DoorWithLock", "name": "Door", "position": [0, 0, 6],
                 "overrides": {"": {"DoorWithLock": {"_keyColor": "Yellow"}}}})");
  }
  ColorPalette& Palette() { return *GetEngine().GetSystem<ColorPalette>(); }
  // Looks the material up anew at each call, so a check after a palette change sees what the
  // renderer holds now.
  const engine::Material& MaterialOf(const char* path) {
    return *harness_->Get<engine::MeshRenderer>(path)->GetMaterial(0);
  }
  // Compares the renderer's first material only, and leaves alpha out.
  void ExpectPainted(const char* path, Color color, Pattern pattern) {
    const engine::Material& m = MaterialOf(path);
    EXPECT_NEAR(m.GetColor().r, color.r, 1e-3f) << path;
    EXPECT_NEAR(m.GetColor().g, color.g, 1e-3f) << path;
    EXPECT_NEAR(m.GetColor().b, color.b, 1e-3f) << path;
    EXPECT_EQ(m.GetPattern(), pattern) << path;
  }
};

constexpr float kHalf = 128.0f / 255.0f;

TEST_F(Painting, WallsKeysAndLocksWearThePlayersPaletteAndFollowItsChange) {
  LoadPaintedRoom();
  Run(1);
  ExpectPainted("Wall", {0, 0, 1, 1}, Pattern::Dots);
  ExpectPainted("Key/Mesh", {1, 0, 1, 1}, Pattern::Zigzag);
  ExpectPainted("Door/Lock", {1, 1, 0, 1}, Pattern::Grid);

  // No step runs between the choice and the checks: Choose itself must repaint the objects already
  // in the room, which the trace confirms by still saying frame 1.
  Palette().Choose(Palette().Find("Dim"));
  ExpectPainted("Wall", {0, 0, kHalf, 1}, Pattern::Dots);
  ExpectPainted("Key/Mesh", {kHalf, 0, kHalf, 1}, Pattern::Zigzag);
  ExpectPainted("Door/Lock", {kHalf, kHalf, 0, 1}, Pattern::Grid);
  EXPECT_EQ(TraceLines("palette").back(), R"({"frame":1,"event":"palette","palette":"Dim","ok":true})");

  // The hero hiding by the wall takes on the colour the palette gave it.
  Press(engine::Key::Right);
  // Gives the hero time to reach the wall and take on its colour. The tolerance of 0.03 below is
  // loose, but still far from the full blue of the standard palette.
  Run(60);
  ASSERT_TRUE(Disguise().IsHiding());
  const Color body = MaterialOf("Hero/Model/Body").GetColor();
  EXPECT_NEAR(body.b, kHalf, 0.03f);
  EXPECT_NEAR(body.r, 0.0f, 0.03f);
}

TEST_F(Painting, TheChoiceIsASettingOfItsOwnThatOutlivesTheRunAndTheMenuOffersIt) {
  LoadPaintedRoom();
  // Writes a progress record first, so that there is one to search for the palette further down.
  game::PlayerResources::SetupData({3, 40, 0, 0});
  game::PlayerResources::SaveData(GetEngine());
  // The publisher's settings menu steps through the palettes by their labels.
  const auto& choices = GetEngine().GetSystem<engine::PublisherSystem>()->Services().BoundChoiceSettings();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].label, "Colours");
  EXPECT_EQ(choices[0].options, (std::vector<std::string>{"Standard", "Dim"}));
  // Calls what the menu would call. The setting must be on disk at once, without a step or a save,
  // and it holds the palette's name and not its index.
  choices[0].choose(1);
  EXPECT_EQ(Palette().Current(), 1);
  EXPECT_EQ(OnDisk("palette"), "Dim");
  ASSERT_TRUE(OnDisk("s"));
  // The search leaves out the first letter so that it finds both Palette and palette.
  EXPECT_EQ(OnDisk("s")->find("alette"), std::string::npos) << "not in the progress record: " << *OnDisk("s");

  // The next run.
  harness_.reset();
  // With the old harness gone and the statics reset, the next run can know the choice only from
  // what was stored.
  gametest::ResetGameStatics();
  LoadPaintedRoom();
  EXPECT_EQ(Palette().NameOf(Palette().Current()), "Dim");
  ExpectPainted("Wall", {0, 0, kHalf, 1}, Pattern::Dots);
  // The message is evaluated only if the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(Painting, AStoredPaletteTheGameDoesNotKnowShowsTheFirstAndStaysStored) {
  // Must come before the room is loaded, since the stored name is read while the game starts up.
  StoreBefore("palette", "Sepia");
  LoadPaintedRoom();
  EXPECT_EQ(Palette().Current(), 0);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("\"Sepia\" is not one of the game's"), std::string::npos) << log_[0];
  // Falling back to the first palette must not overwrite the player's stored name.
  EXPECT_EQ(OnDisk("palette"), "Sepia");
}

TEST_F(Painting, TheConeOfAGuardShowsItsStateByColourAndPattern) {
  LoadRoom(R"({"name": "Cone", "components": [{"type": "MeshFilter", "_mesh": "Plane"}, {"type": "MeshRenderer", "_materials": ["Plain"]}]})");
  engine::MeshRenderer* cone = harness_->Get<engine::MeshRenderer>("Cone");
  // The cone is painted by direct calls, with no guard in the room. After the change of palette it
  // is painted again before it is checked.
  Palette().PaintCone(cone, ConeState::Chasing);
  EXPECT_EQ(cone->GetMaterial(0)->GetColor(), (Color{1, 0, 0, 0.2f}));
  EXPECT_EQ(cone->GetMaterial(0)->GetPattern(), Pattern::Diagonal);
  Palette().PaintCone(cone, ConeState::Detection);
  EXPECT_EQ(cone->GetMaterial(0)->GetPattern(), Pattern::Bars);
  Palette().Choose(1);
  Palette().PaintCone(cone, ConeState::Patrolling);
  // The colour is half strength here too: the red channel is 17/255, about 0.067.
  EXPECT_NEAR(cone->GetMaterial(0)->GetColor().r, 17.0f / 255.0f, 1e-4f);
  EXPECT_EQ(cone->GetMaterial(0)->GetPattern(), Pattern::None);
}

// A palette file with a fault is a content fault in the one form, naming the file and the member.
TEST(PaletteFile, FaultsNameTheFileAndTheMember) {
  // Correct fragments that the cases join with one faulty part, so that the expected message is
  // the first fault met.
  const std::string good =
      R"("Colors": ["#000000", "#111111", "#222222", "#333333", "#444444"], "Cones": ["#00000080", "#11111180", "#22222280"])";
  const std::string patterns = R"("Patterns": ["Dots", "Bars", "Zigzag", "Checks", "Grid"], "ConePatterns": ["None", "Bars", "Diagonal"])";
  struct Case {
    std::string text;
    const char* message;
  };
  // Positions in the messages count from 0. The second case also has an empty Cones list, yet the
  // message names Colors, so the colours are checked before the cones.
  for (const Case& c : {
           Case{R"({"Palettes": [], )" + patterns + "}", "Palettes: expected at least one palette, got an empty list"},
           Case{R"({"Palettes": [{"Name": "A", "Colors": ["#000000"], "Cones": []}], )" + patterns + "}",
                "Palettes[0].Colors: expected 5 colours, for Blue, Green, Pink, Red and Yellow, got a list of 1 item"},
           Case{R"({"Palettes": [{"Name": "A", )" + good + R"(}, {"Name": "B", "Colors": ["#000000", "#111111", "red", "#333333", "#444444"], "Cones": ["#00000080", "#11111180", "#22222280"]}], )" + patterns + "}",
                "Palettes[1].Colors[2]: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got \"red\""},
           Case{R"({"Palettes": [{"Name": "A", )" + good + R"(}, {"Name": "A", )" + good + "}], " + patterns + "}",
                "Palettes[1].Name: a second palette of this name"},
           Case{R"({"Palettes": [{"Name": "A", )" + good + R"(}], "Patterns": ["Dots"], "ConePatterns": ["None", "Bars", "Diagonal"]})",
                "Patterns: expected 5 patterns, for Blue, Green, Pink, Red and Yellow, got a list of 1 item"},
           Case{R"({"Palettes": [{"Name": "A", )" + good + R"(}], "Patterns": ["Dots", "Bars", "Zigzag", "Checks", "Polka"], "ConePatterns": ["None", "Bars", "Diagonal"]})",
                "Patterns[4]: expected one of None, Dots, Checks, Grid, Bars, Zigzag, Diagonal, Crosses, got \"Polka\""},
           Case{R"({"Palettes": [{"Name": "A", "Colours": [], )" + good + "}], " + patterns + "}",
                "Palettes[0].Colours: unknown key (known: Name, Label, Colors, Cones)"},
       }) {
    // The process id keeps test programs that run at the same time out of each other's directory;
    // the cases of one run share it in turn.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sneak-palettes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir / "data" / "Palettes.json") << c.text;
    engine::EngineOptions options;
    options.contentDir = dir;
    engine::Harness h(options);
    ColorPalette palette(h.GetEngine());
    try {
      palette.Load();
      // Reached only if Load accepts the faulty file; without it such a case would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::LoadError& e) {
      // The whole text is compared, path included, so a change of wording in the loader must be
      // made here as well.
      EXPECT_EQ(std::string(e.what()), (dir / "data" / "Palettes.json").string() + ": " + c.message);
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
