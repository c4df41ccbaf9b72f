// Touches reach the topmost control under them, hidden groups let nothing through, and a
// button clicks only for a tap that begins and ends on it while it is usable.

#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFade.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::Vec2;

// Window centre (270, 480) is the canvas centre. "Front" is drawn after "Back" and overlaps
// its right half; "Panel" holds a button at the centre under its own group.
constexpr const char* kScene = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "UIRect", "_anchoredPosition": [0, 600], "_sizeDelta": [400, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Front", "components": [
      {"type": "UIRect", "_anchoredPosition": [200, 600], "_sizeDelta": [400, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Turned", "rotation": [0, 0, 90], "components": [
      {"type": "UIRect", "_anchoredPosition": [0, -600], "_sizeDelta": [400, 40]},
      {"type": "Image"}]},
    {"name": "Panel", "components": [
      {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "CanvasGroup"}], "children": [
      {"name": "Ok", "components": [
        {"type": "UIRect", "_sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Button"}], "children": [
        {"name": "Label", "components": [{"type": "UIRect"}, {"type": "Text", "_text": "OK"}]}]}]}
  ]}
]})";

// Window pixels: the canvas is at half scale, y runs down from the top.
constexpr Vec2 kOk{270, 480};
// A window point becomes canvas units from the centre as ((x - 270) * 2, (480 - y) * 2). Back
// spans canvas x -200 to 200 and Front 0 to 400, both at y 500 to 700, so x -140 lies on Back
// alone and x 100 on both.
constexpr Vec2 kBackOnly{200, 180};   // canvas (-140, 600)
constexpr Vec2 kOverlap{320, 180};    // canvas (100, 600)

// gtest builds a new fixture for each test, so the scene, the group's state and the click count
// start fresh and the order of the tests does not matter.
class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() : h(kScene) {
    ok().OnClick().AddListener([this] { ++okClicks; });
  }
  // The lookups go by path in kScene, so renaming or moving Panel or Ok there means changing these
  // paths too.
  engine::Button& ok() { return *h.Get<engine::Button>("Canvas/Panel/Ok"); }
  engine::CanvasGroup& group() { return *h.Get<engine::CanvasGroup>("Canvas/Panel"); }
  engine::UISystem& ui() { return *h.GetEngine().GetSystem<engine::UISystem>(); }
  // The UI system's hit tests take the input's screen coordinates, while the harness's touches
  // take window pixels, so a point goes through here before it is given to Raycast or
  // IsPointerOverUI but not before Tap.
  Vec2 Screen(Vec2 window) { return h.GetInput().ToScreen(window); }

  uitest::UiHarness h;
  int okClicks = 0;
};

// Label is a Text child of Ok and sits at the button's middle, where the tap lands. The touch must
// still reach Ok's listener, and once, not once for each graphic there.
TEST_F(EventSystemTest, ATapClicksTheButtonOnceWhateverItsLabelCovers) {
  h.Tap(kOk);
  EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, AGroupDecidesWhetherItsButtonsTakeTaps) {
  struct Case {
    float alpha;
    bool interactable;
    bool blocks;
    int clicks;
  };
  const Case cases[] = {
      {1.0f, true, true, 1},   // shown
      {0.0f, true, true, 0},   // hidden
      {0.4f, false, true, 0},  // dimmed and switched off
      {1.0f, true, false, 0},  // touches pass through
  };
  // Each row sets all three switches, so nothing carries over from the row before, and the count
  // restarts so that it holds this row's tap alone.
  for (const Case& c : cases) {
    okClicks = 0;
    group().SetAlpha(c.alpha);
    group().SetInteractable(c.interactable);
    group().SetBlocksRaycasts(c.blocks);
    h.Tap(kOk);
    EXPECT_EQ(okClicks, c.clicks) << "alpha " << c.alpha << " interactable " << c.interactable << " blocks " << c.blocks;
    // Being over the UI depends on alpha and blocking but not on interactable: the dimmed row
    // gives no click yet still counts as UI. Nothing else in the scene is drawn at the centre, so
    // the answer comes from the panel's group.
    EXPECT_EQ(ui().IsPointerOverUI(Screen(kOk)), c.alpha > 0.0f && c.blocks) << "alpha " << c.alpha;
  }
}

// A queued click names its button and is handled by the next Step. The second one finds the group
// hidden, so the count stays at 1.
TEST_F(EventSystemTest, AScriptedClickObeysTheSameRules) {
  h.GetInput().QueueClick("Ok");
  h.Step();
  EXPECT_EQ(okClicks, 1);
  group().SetAlpha(0.0f);
  h.GetInput().QueueClick("Ok");
  h.Step();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, TheTopmostGraphicWinsTheHitTest) {
  auto* back = h.Get<engine::Graphic>("Canvas/Back");
  auto* front = h.Get<engine::Graphic>("Canvas/Front");
  EXPECT_EQ(ui().Raycast(Screen(kBackOnly)), back);
  EXPECT_EQ(ui().Raycast(Screen(kOverlap)), front);
  // With Front out of the hit test the same point falls through to Back, so it is still over the
  // UI although the winner has changed.
  front->SetRaycastTarget(false);
  EXPECT_TRUE(ui().IsPointerOverUI(Screen(kOverlap)));
  EXPECT_EQ(ui().Raycast(Screen(kOverlap)), back);

  int backClicks = 0;
  int frontClicks = 0;
  // Front must be a target again before the tap, or Back would take it and the counts below would
  // be swapped.
  front->SetRaycastTarget(true);
  h.Get<engine::Button>("Canvas/Back")->OnClick().AddListener([&] { ++backClicks; });
  h.Get<engine::Button>("Canvas/Front")->OnClick().AddListener([&] { ++frontClicks; });
  h.Tap(kOverlap);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
}

TEST_F(EventSystemTest, ARectangleTurnedInTheScreenPlaneIsHitWhereItIsDrawn) {
  // 400 x 40 canvas units turned a quarter: 20 pixels wide and 200 tall round (270, 780).
  EXPECT_TRUE(ui().IsPointerOverUI(Screen({270, 700})));
  // Still inside: 8 pixels right of the centre line, where the half width is 10, and 80 below the
  // middle, where the half height is 100.
  EXPECT_TRUE(ui().IsPointerOverUI(Screen({278, 860})));
  // This point would be a hit if the turn were ignored, since the unturned rectangle covers x 170
  // to 370 and y 770 to 790. Turned, it ends at x 280.
  EXPECT_FALSE(ui().IsPointerOverUI(Screen({330, 780})));
}

TEST_F(EventSystemTest, RemovingAllListenersLeavesAClickSilent) {
  int other = 0;
  ok().OnClick().AddListener([&] { ++other; });
  h.Tap(kOk);
  // This also drops the listener the fixture added in its constructor, so both counts stay at the
  // 1 they reached with the first tap.
  ok().OnClick().RemoveAllListeners();
  h.Tap(kOk);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(other, 1);
}

TEST_F(EventSystemTest, ATouchThatLeavesTheButtonBeforeEndingDoesNotClick) {
  h.Down(kOk);
  EXPECT_TRUE(ok().IsPressed());
  // Window (40, 900) is canvas (-460, -840), clear of every graphic in the scene, so the touch
  // ends over nothing.
  h.Move({40, 900});
  h.Up({40, 900});
  EXPECT_EQ(okClicks, 0);
  EXPECT_FALSE(ok().IsPressed());
}

// Both ways to click are tried, a touch and a queued click, as the switch must stop either one.
TEST_F(EventSystemTest, AButtonSwitchedOffDoesNotClick) {
  ok().SetInteractable(false);
  h.Tap(kOk);
  h.GetInput().QueueClick("Ok");
  h.Step();
  EXPECT_EQ(okClicks, 0);
}

// A pressed button sinks to _pressedScale (0.92) of its own size over _pressTime (0.08 s) and
// comes back as the touch ends, in a paused game too; the press never loses the tap of a finger
// that ends on the edge the button drew in from.
TEST_F(EventSystemTest, APressedButtonSinksUnderTheFingerAndComesBackUp) {
  h.GetEngine().SetPaused(engine::PauseReason::Menu, true);
  const engine::Transform& okTransform = ok().GetTransform();
  h.Down(kOk);
  EXPECT_LT(ok().PressFactor(), 1.0f) << "it sinks from the frame of the touch";
  // Down has already stepped one frame, so the loop counts the frames after it. 0.08 s at 60
  // frames a second is 4.8 frames, which keeps the count within 5. The limit of 20 ends the loop
  // if the button stops sinking early.
  float factor = ok().PressFactor();
  int frames = 0;
  for (; ok().PressFactor() > 0.92f && frames < 20; ++frames) {
    h.Step();
    EXPECT_LT(ok().PressFactor(), factor);
    factor = ok().PressFactor();
  }
  EXPECT_LE(frames, 5) << "down within 0.08 s at 60 frames a second";
  EXPECT_FLOAT_EQ(okTransform.LocalScale().x, 0.92f);
  EXPECT_FLOAT_EQ(okTransform.LocalScale().y, 0.92f);
  EXPECT_FLOAT_EQ(okTransform.LocalScale().z, 0.92f) << "its children shrink with it";
  h.Step(10);
  EXPECT_FLOAT_EQ(ok().PressFactor(), 0.92f) << "held down while the finger stays";
  h.Up(kOk);
  EXPECT_EQ(okClicks, 1);
  // Up stepped one frame and these are five more, six in all against the 4.8 the way back needs.
  h.Step(5);
  // Compared exactly, not nearly: a remainder left after each press would add up over many
  // presses.
  EXPECT_EQ(ok().PressFactor(), 1.0f);
  EXPECT_EQ(okTransform.LocalScale(), engine::Vec3(1.0f)) << "back at exactly its own size";
  h.Step(5);
  EXPECT_EQ(okTransform.LocalScale(), engine::Vec3(1.0f));

  // The button spans x 220 to 320 in the window; pressed, 224 to 316.
  const Vec2 edge{318, 480};
  // 318 is 48 pixels from the centre, inside the half width of 50 at full size but outside the
  // pressed half width of 50 * 0.92 = 46.
  h.Down(edge);
  h.Step(6);
  ASSERT_FLOAT_EQ(ok().PressFactor(), 0.92f);
  // The rectangle itself shrinks with the scale and no longer holds the point, so the click below
  // cannot rest on this test alone.
  EXPECT_FALSE(ok().GetComponent<engine::UIRect>()->ContainsScreenPoint(Screen(edge))) << "drawn in from under it";
  h.Up(edge);
  EXPECT_EQ(okClicks, 2) << "the tap ended where the button stands at its own size";
  const Vec2 beside{324, 480};
  h.Down(beside);
  h.Up(beside);
  EXPECT_EQ(okClicks, 2) << "beside it, no press and no click";

  // Lets the button come all the way back first, so that a factor of 1 after the scripted click
  // shows that the click did not press it.
  h.Step(6);
  ASSERT_EQ(ok().PressFactor(), 1.0f);
  h.GetInput().QueueClick("Ok");
  h.Step();
  EXPECT_EQ(okClicks, 3);
  EXPECT_EQ(ok().PressFactor(), 1.0f) << "a scripted click does not press";
}

// A panel that fades and swells in as it opens: usable all the while, at its own alpha and
// size when done, from the start again each time it opens.
TEST(UIFadeTest, APanelFadesAndSwellsInEachTimeItOpens) {
  // The panel's own scale is 2 in x and y, not 1, to show that _fromScale is a share of that
  // scale: the fade runs from 2 * 0.5 = 1 up to 2.
  uitest::UiHarness h(R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "scale": [2, 2, 1], "components": [
        {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
        {"type": "CanvasGroup"},
        {"type": "UIFade", "_fromAlpha": 0, "_toAlpha": 0.8, "_fromScale": 0.5, "_duration": 0.25}], "children": [
        {"name": "Ok", "components": [{"type": "UIRect", "_sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]}
  ]})");
  engine::Object& panel = *h.Find("Canvas/Panel");
  const engine::CanvasGroup& group = *h.Get<engine::CanvasGroup>("Canvas/Panel");
  const engine::UIFade& fade = *h.Get<engine::UIFade>("Canvas/Panel");
  int clicks = 0;
  h.Get<engine::Button>("Canvas/Panel/Ok")->OnClick().AddListener([&clicks] { ++clicks; });

  // The first round closes the panel one frame after loading, the second five frames into a
  // reopened fade. Both must rest at the end values and then start over.
  for (int open = 0; open < 2; ++open) {
    panel.SetActive(false);
    h.Step();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f) << "closed half way or not, it rests at its end";
    panel.SetActive(true);
    // Read before any Step: switching the panel on puts it at its start at once, so it is not
    // drawn at full alpha for a frame.
    EXPECT_LT(group.Alpha(), 0.01f);
    EXPECT_TRUE(h.Get<engine::Button>("Canvas/Panel/Ok")->IsInteractable()) << "usable from the moment it opens";
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f) << "half its own size";
    h.Tap(kOk);
    EXPECT_EQ(clicks, 1) << "it shows from its first frame and takes taps while it fades in";
    float alpha = group.Alpha(), scale = panel.GetTransform().LocalScale().x;
    // Starts at 2 because the tap above has already stepped two frames, one for Down and one for
    // Up. The total is then 0.25 s * 60 = 15.
    int frames = 2;
    for (; fade.IsRunning() && frames < 100; ++frames) {
      h.Step();
      EXPECT_GE(group.Alpha(), alpha);
      EXPECT_GE(panel.GetTransform().LocalScale().x, scale);
      alpha = group.Alpha();
      scale = panel.GetTransform().LocalScale().x;
    }
    EXPECT_EQ(frames, 15) << "a quarter second at 60 frames a second";
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().z, 1.0f);
    h.Tap(kOk);
    EXPECT_EQ(clicks, 2);
    clicks = 0;
    // The next round closes it half way through.
    panel.SetActive(false);
    // Five of the fifteen frames run here, so the next round's SetActive(false) catches the fade
    // still running.
    panel.SetActive(true);
    h.Step(5);
  }
}

TEST(UIFadeTest, FaultsNameTheField) {
  // A value of -1 is out of range for each of these fields, so one loop serves them all, with a
  // scene holding just the faulty field.
  for (const char* field : {"_fromAlpha", "_toAlpha", "_fromScale", "_duration"}) {
    const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [{"type": "UIFade", ")") + field +
                              R"(": -1}]}]})";
    try {
      // The harness loads the scene in its constructor, so the error is thrown from this line.
      uitest::UiHarness h(scene);
      ADD_FAILURE() << field << " -1 loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace

// Pad shortcuts press their buttons as a tap on the button's middle would: the one enabled last
// wins, one under something drawn over it is not reached, and the prompt shows with a pad.
TEST(PadShortcuts, PressTheButtonATapWouldReach) {
  // Under and Over stand apart on the canvas, at y 400 and -400, so neither covers the other and
  // the order of enabling alone decides between them. Cover fills the whole canvas and comes after
  // both.
  uitest::UiHarness h(R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Under", "components": [
        {"type": "UIRect", "_anchoredPosition": [0, 400], "_sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"},
        {"type": "PadShortcut", "_padButton": "a", "_prompt": "Canvas/Under/Prompt"}],
       "children": [{"name": "Prompt", "components": [{"type": "UIRect", "_sizeDelta": [40, 40]}]}]},
      {"name": "Over", "active": false, "components": [
        {"type": "UIRect", "_anchoredPosition": [0, -400], "_sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"},
        {"type": "PadShortcut", "_padButton": "a"}]},
      {"name": "Cover", "active": false, "components": [
        {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "Image"}]}
    ]}
  ]})");
  int under = 0;
  int over = 0;
  h.Get<engine::Button>("Canvas/Under")->OnClick().AddListener([&] { ++under; });
  h.Get<engine::Button>("Canvas/Over")->OnClick().AddListener([&] { ++over; });
  engine::Input& input = h.GetInput();
  // The button is held for two frames and released for one, so a shortcut that fired on each held
  // frame would count two clicks for one press.
  auto press = [&](engine::PadButton button) {
    input.SetPadButton(button, true);
    h.Step(2);
    input.SetPadButton(button, false);
    h.Step();
  };

  // The scene leaves Prompt active, so it is the shortcut that has switched it off.
  EXPECT_FALSE(h.Find("Canvas/Under/Prompt")->ActiveSelf()) << "no pad, no prompt";
  press(engine::PadButton::B);
  press(engine::PadButton::A);
  EXPECT_EQ(under, 1) << "once per press, and only for its own pad button";

  h.Find("Canvas/Over")->SetActive(true);
  press(engine::PadButton::A);
  EXPECT_EQ(over, 1) << "the shortcut enabled last takes the press";
  EXPECT_EQ(under, 1);

  // Over has to go first: while enabled it would take the press itself, and Under's unchanged
  // count would say nothing about Cover.
  h.Find("Canvas/Over")->SetActive(false);
  h.Find("Canvas/Cover")->SetActive(true);
  press(engine::PadButton::A);
  EXPECT_EQ(under, 1) << "a button covered by another graphic is not reached";

  // Cover is still on here, so the prompt follows the pad's connection and not whether the button
  // can be reached.
  input.SetPadConnected(true);
  h.Step();
  EXPECT_TRUE(h.Find("Canvas/Under/Prompt")->ActiveSelf());
  input.SetPadConnected(false);
  h.Step();
  EXPECT_FALSE(h.Find("Canvas/Under/Prompt")->ActiveSelf());
}
