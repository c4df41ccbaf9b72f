// The floating joystick: where a touch begins in its area the base appears, the direction is
// the finger's offset over the base's radius (clamped to length 1), and release gives zero. A
// game pad's stick drives it too, with a dead zone, while no finger holds it.

#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIRect.h"

namespace {

using engine::Vec2;

// The stick listens in the lower half of the screen; its base is 200 canvas units across,
// so its radius is 50 window pixels at half scale. A button sits over the lower left corner.
constexpr const char* kScene = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [
      {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 0.5], "_sizeDelta": [0, 0]},
      {"type": "Image", "_color": [0, 0, 0, 0]},
      {"type": "FloatingJoystick", "_background": "Canvas/Stick/Base", "_handle": "Canvas/Stick/Base/Knob"}],
     "children": [
      {"name": "Base", "components": [{"type": "UIRect", "_sizeDelta": [200, 200]}, {"type": "Image"}], "children": [
        {"name": "Knob", "components": [{"type": "UIRect", "_sizeDelta": [100, 100]}, {"type": "Image"}]}]}]},
    {"name": "Pause", "components": [
      {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_anchoredPosition": [100, 100],
       "_sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}]}
  ]}
]})";

// In window pixels with y down. The window is 540 x 960, so this is 160 pixels above the bottom
// edge: inside the stick's lower half and clear of the button, which reaches 100 pixels from the
// left and bottom edges.
constexpr Vec2 kStart{270, 800};

// Each test gets a new fixture with its own harness, so a held touch, a scripted direction or a
// pad value does not carry over to the next test.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() : h(kScene) {}
  engine::FloatingJoystick& stick() { return *h.Get<engine::FloatingJoystick>("Canvas/Stick"); }
  engine::Object& base() { return *h.Find("Canvas/Stick/Base"); }

  uitest::UiHarness h;
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_F(JoystickTest, DirectionFollowsTheFingerWithinTheBase) {
  struct Drag {
    const char* what;
    Vec2 offset;  // window pixels from where the touch began, y down
    Vec2 direction;
  };
  // The rows are moves of one touch with no release between them, and each offset counts from
  // where the touch began, not from the row before. Offsets have y down, directions y up: {30, 40}
  // over the radius 50 has length 1 and becomes (0.6, -0.8). {-100, -100} gives (-2, 2), which is
  // scaled back to length 1.
  const Drag drags[] = {
      {"half right", {25, 0}, {0.5f, 0.0f}},
      {"half up", {0, -25}, {0.0f, 0.5f}},
      {"full, down and right", {30, 40}, {0.6f, -0.8f}},
      {"beyond the rim to the right", {200, 0}, {1.0f, 0.0f}},
      {"beyond the rim up and left", {-100, -100}, {-0.70710678f, 0.70710678f}},
      {"back at the centre", {0, 0}, {0.0f, 0.0f}},
  };
  // The scene text does not mark the base inactive, so it is the joystick that hides it before the
  // first touch.
  EXPECT_FALSE(base().ActiveSelf());
  h.Down(kStart);
  ASSERT_TRUE(base().ActiveSelf());
  const Vec2 centre = h.Get<engine::UIRect>("Canvas/Stick/Base")->ScreenCenter();
  // ToScreen flips y to match ScreenCenter: (270, 800) in the window is (270, 160) on the screen.
  ExpectNear(centre, h.GetInput().ToScreen(kStart), "the base appears under the finger");
  for (const Drag& d : drags) {
    h.Move(kStart + d.offset);
    ExpectNear(stick().Direction(), d.direction, d.what);
    EXPECT_NEAR(stick().Horizontal(), d.direction.x, 1e-4f) << d.what;
    EXPECT_NEAR(stick().Vertical(), d.direction.y, 1e-4f) << d.what;
  }
  h.Move(kStart + Vec2(200, 0));
  // AnchoredPosition is in canvas units: at half scale the rim's 50 window pixels are 100.
  ExpectNear(h.Get<engine::UIRect>("Canvas/Stick/Base/Knob")->AnchoredPosition(), {100, 0}, "the knob stops at the rim");
  h.Up(kStart + Vec2(200, 0));
  ExpectNear(stick().Direction(), {0, 0}, "released");
  EXPECT_FALSE(stick().IsHeld());
  EXPECT_FALSE(base().ActiveSelf());
}

TEST_F(JoystickTest, ATouchThatBeginsOnAnotherControlLeavesTheStickAlone) {
  // The button covers x 0 to 100 and y 860 to 960 in the window, so the touch begins at its
  // middle. Moving to x = 120 enters the stick's own area, yet the stick stays idle.
  h.Down({50, 910});
  h.Move({120, 910});
  EXPECT_FALSE(stick().IsHeld());
  ExpectNear(stick().Direction(), {0, 0}, "over the button");
}

TEST_F(JoystickTest, AScriptedStickSetsTheDirectionDirectly) {
  h.GetInput().SetStickOverride(Vec2(0.3f, 0.4f));
  h.Step();
  ExpectNear(stick().Direction(), {0.3f, 0.4f}, "as given");
  EXPECT_TRUE(base().ActiveSelf());
  h.GetInput().SetStickOverride(Vec2(2.0f, 0.0f));
  h.Step();
  ExpectNear(stick().Direction(), {1.0f, 0.0f}, "clamped to length 1");
  h.GetInput().SetStickOverride(std::nullopt);
  h.Step();
  ExpectNear(stick().Direction(), {0, 0}, "released");
  EXPECT_FALSE(base().ActiveSelf());
}

TEST_F(JoystickTest, APadsStickDrivesItBeyondItsDeadZoneUnlessAFingerHoldsIt) {
  struct Case {
    const char* what;
    Vec2 stick;
    Vec2 direction;
  };
  // The first value is about 0.16 long and reads as zero, while 0.25 comes through unchanged, so
  // what lies past the dead zone is not rescaled. (1, 1) is 1.41 long and clamps to 0.707 on each
  // axis.
  for (const Case c : {Case{"resting in the dead zone", {0.12f, -0.1f}, {0, 0}},
                       Case{"just past it, as deflected", {0.0f, 0.25f}, {0.0f, 0.25f}},
                       Case{"half way", {0.5f, 0.0f}, {0.5f, 0.0f}},
                       Case{"a corner of the stick's square, clamped", {1.0f, 1.0f}, {0.70710678f, 0.70710678f}}}) {
    h.GetInput().SetPadStick(c.stick);
    h.Step();
    ExpectNear(stick().Direction(), c.direction, c.what);
  }
  EXPECT_FALSE(base().ActiveSelf()) << "the pad shows no on-screen stick";

  // This value stays set during the touch, so the direction returns to it after Up without another
  // SetPadStick.
  h.GetInput().SetPadStick({0.5f, 0.0f});
  h.Down(kStart);
  h.Move(kStart + Vec2(0, -25));
  ExpectNear(stick().Direction(), {0.0f, 0.5f}, "a finger wins over the pad");
  h.Up(kStart + Vec2(0, -25));
  ExpectNear(stick().Direction(), {0.5f, 0.0f}, "the pad again once the finger lets go");
}

}  // namespace
