// Pointer icons: a camera 20 m above the hero looks straight down (screen up is world +Z) at a
// 540 x 960 screen, so the view reaches 6.495 m to either side and 11.547 m up and down.

#include <optional>

#include "../HeroFixture.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIIconPointer.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kCameraAndArrow = R"(
  {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "_fieldOfView": 60}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Arrow", "components": [{"type": "UIRect", "_sizeDelta": [80, 80]}], "children": [
      {"name": "Icon", "components": [{"type": "UIRect", "_sizeDelta": [60, 60]}]}]}]})";

class Pointer : public gametest::HeroFixture {
 protected:
  void LoadTarget(Vec3 at) {
    LoadRoom(std::string(kCameraAndArrow) + R"(, {"name": "Target", "position": [)" + std::to_string(at.x) + ", " +
             std::to_string(at.y) + ", " + std::to_string(at.z) +
             R"(], "components": [{"type": "UIIconPointer", "_pointerIconTransform": "Hud/Arrow", "_iconItself": "Hud/Arrow/Icon"}]})");
  }
  engine::Object& Arrow() { return *harness_->Find("Hud/Arrow"); }
  // Where the arrow's tip points on the screen, and where the picture's top is.
  Vec3 ArrowUp() { return Arrow().GetTransform().Rotation() * engine::kUp; }
  Vec3 PictureUp() { return harness_->Find("Hud/Arrow/Icon")->GetTransform().Rotation() * engine::kUp; }
};

struct PlacementCase {
  const char* name;
  Vec3 target;
  std::optional<Vec2> shownAt;  // screen pixels, nullopt when hidden
  Vec3 arrowUp;
};

class Placement : public Pointer, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TheArrowSitsWhereTheLineFromTheHeroLeavesTheView) {
  const PlacementCase& c = GetParam();
  LoadTarget(c.target);
  Run(1);
  ASSERT_EQ(Arrow().ActiveSelf(), c.shownAt.has_value());
  if (!c.shownAt) return;
  const Vec3 at = Arrow().GetTransform().Position();
  EXPECT_NEAR(at.x, c.shownAt->x, 0.5f);
  EXPECT_NEAR(at.y, c.shownAt->y, 0.5f);
  EXPECT_NEAR(glm::distance(ArrowUp(), c.arrowUp), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(PictureUp(), engine::kUp), 0.0f, 1e-4f) << "the picture stays upright";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Placement,
    ::testing::Values(PlacementCase{"OnScreen", {2.0f, 0.0f, 3.0f}, std::nullopt, {}},
                      PlacementCase{"AtTheHero", {0.0f, 0.0f, 0.0f}, std::nullopt, {}},
                      // Turned -90 degrees: clockwise, pointing right.
                      PlacementCase{"FarRight", {30.0f, 0.0f, 0.0f}, Vec2{540.0f, 480.0f}, {1.0f, 0.0f, 0.0f}},
                      // Up and right: the right edge comes first along the line, at z = 8.66.
                      PlacementCase{"BeyondTheTopRightCornerThroughTheRight", {30.0f, 0.0f, 40.0f},
                                    Vec2{540.0f, 840.0f}, {1.0f, 0.0f, 0.0f}},
                      // Steeper: the top edge comes first, at x = 3.849.
                      PlacementCase{"BeyondTheTopRightCornerThroughTheTop", {20.0f, 0.0f, 60.0f},
                                    Vec2{430.0f, 960.0f}, {0.0f, 1.0f, 0.0f}},
                      PlacementCase{"FarLeft", {-30.0f, 0.0f, 0.0f}, Vec2{0.0f, 480.0f}, {-1.0f, 0.0f, 0.0f}},
                      PlacementCase{"FarBehind", {0.0f, 0.0f, -30.0f}, Vec2{270.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Pointer, AnIconSwitchedBackOnShowsUntilTheNextPlacementHidesIt) {
  LoadTarget({1.0f, 0.0f, 1.0f});
  Run(1);
  auto& pointer = *harness_->Get<game::UIIconPointer>("Target");
  pointer.DisableIcon();
  EXPECT_FALSE(Arrow().ActiveSelf());
  Run(3);
  EXPECT_FALSE(Arrow().ActiveSelf()) << "a disabled pointer places nothing";
  pointer.EnableIcon();
  EXPECT_TRUE(Arrow().ActiveSelf());
  Run(1);
  EXPECT_FALSE(Arrow().ActiveSelf());
}

// The HUD keeps its arrows in an area below its top bar: an arrow through the top edge stops at
// the area's top, and one at the side stays where the line leaves the view.
TEST_F(Pointer, AnArrowKeepsInsideTheAreaOfItsParent) {
  LoadRoom(R"(
    {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "_fieldOfView": 60}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Area", "components": [{"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_pivot": [0.5, 0],
                                       "_anchoredPosition": [0, 70], "_sizeDelta": [-140, -460]}], "children": [
        {"name": "Arrow", "components": [{"type": "UIRect", "_sizeDelta": [80, 80]}], "children": [
          {"name": "Icon", "components": [{"type": "UIRect", "_sizeDelta": [60, 60]}]}]}]}]},
    {"name": "Up", "position": [0, 0, 40], "components": [{"type": "UIIconPointer",
     "_pointerIconTransform": "Hud/Area/Arrow", "_iconItself": "Hud/Area/Arrow/Icon"}]})");
  Run(1);
  // The area on a 540 x 960 screen, at half the reference size: x 35 to 505, y 35 to 765.
  const Vec3 at = harness_->Find("Hud/Area/Arrow")->GetTransform().Position();
  EXPECT_NEAR(at.x, 270.0f, 0.5f);
  EXPECT_NEAR(at.y, 765.0f, 0.5f);
  EXPECT_NEAR(glm::distance(harness_->Find("Hud/Area/Arrow")->GetTransform().Rotation() * engine::kUp, engine::kUp), 0.0f,
              1e-4f)
      << "still pointing up";
}

}  // namespace
