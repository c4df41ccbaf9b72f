// Rectangles follow their anchors as the screen changes size, keep where code puts them, and
// world-space panels land where the camera sees them.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "UiTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::Vec2;

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [
      {"type": "UIRect", "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_anchoredPosition": [-60, -60],
       "_sizeDelta": [100, 100]}]},
    {"name": "Bar", "components": [
      {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 0], "_pivot": [0.5, 0], "_sizeDelta": [-40, 80]}]},
    {"name": "Icon", "components": [{"type": "UIRect", "_sizeDelta": [50, 50]}]}
  ]},
  {"name": "Mark", "position": [0, 0, 10], "components": [
    {"type": "Canvas", "_mode": "WorldSpace", "_sizeDelta": [2, 1]}]}
]})";

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() : h(kScene) {}
  engine::UIRect& rect(const char* path) { return *h.Get<engine::UIRect>(path); }

  uitest::UiHarness h;
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreen) {
  struct Screen {
    Vec2 window;
    Vec2 corner;    // centre of the corner element, screen pixels
    Vec2 barSize;   // screen pixels
  };
  // The whole reference screen fits: a taller phone gains height, a wider window width.
  const Screen screens[] = {
      {{540, 960}, {510, 930}, {520, 40}},
      {{540, 1170}, {510, 1140}, {520, 40}},
      {{1080, 960}, {1050, 930}, {1060, 40}},
      {{1080, 1920}, {1020, 1860}, {1040, 80}},
  };
  for (const Screen& s : screens) {
    h.GetInput().SetWindowSize(s.window);
    h.Step();
    ExpectNear(rect("Canvas/Corner").ScreenCenter(), s.corner, "corner");
    const auto& bar = rect("Canvas/Bar").ScreenCorners();
    ExpectNear(bar[2] - bar[0], s.barSize, "bar size");
    EXPECT_NEAR(bar[0].y, 0.0f, 1e-3f) << "the bar sits on the bottom edge";
  }
}

TEST_F(LayoutTest, APlacementByCodeStaysUntilTheAnchoredPositionChanges) {
  engine::UIRect& icon = rect("Canvas/Icon");
  icon.GetTransform().SetPosition({100, 200, 0});
  h.Step(3);
  ExpectNear(icon.ScreenCenter(), {100, 200}, "where code put it");
  ExpectNear(icon.AnchoredPosition(), {(100 - 270) * 2.0f, (200 - 480) * 2.0f}, "in canvas units");
  icon.SetAnchoredPosition({0, 0});
  h.Step();
  ExpectNear(icon.ScreenCenter(), {270, 480}, "back at the centre");
}

TEST_F(LayoutTest, AWorldPanelIsPlacedWhereTheCameraSeesIt) {
  auto* mark = h.Get<engine::Canvas>("Mark");
  EXPECT_FALSE(mark->OnScreen()) << "no camera, not shown";
  // A camera at the origin looking along +Z with +X to the right: GL looks along -Z.
  const engine::Quat rotation(1, 0, 0, 0);
  const engine::Mat4 view = glm::scale(engine::Mat4(1.0f), {1, 1, -1});
  const engine::Mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
  h.GetEngine().GetSystem<engine::UISystem>()->SetCamera({projection * view, {0, 0, 0}, rotation});
  h.Step();
  ASSERT_TRUE(mark->OnScreen());
  ExpectNear(mark->ScreenCenter(), {270, 480}, "straight ahead");
  const auto& c = mark->ScreenCorners();
  EXPECT_GT(c[2].x - c[0].x, c[2].y - c[0].y) << "twice as wide as tall";
}

// Screen canvases stack by their sort order, equal ones in the order they came, whatever the
// world panels among them: a level puts a mark and a pointer on every guard.
TEST(CanvasOrder, ScreenCanvasesStackBySortOrderThenArrivalAmongHundredsOfPanels) {
  std::string objects;
  auto screen = [](const char* name, int order) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Canvas", "_sortOrder": )" +
           std::to_string(order) + R"(}], "children": [{"name": "Image", "components": [
             {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "Image"}]}]})";
  };
  for (int i = 0; i < 300; ++i) {
    if (i == 100) objects += screen("High", 2) + ",";
    if (i == 150) objects += screen("Low", 0) + ",";
    if (i == 200) objects += screen("Same", 0) + ",";
    objects += R"({"name": "Panel )" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(5 + (i * 37) % 50) +
               R"(], "components": [{"type": "Canvas", "_mode": "WorldSpace"}]},)";
  }
  objects.pop_back();
  uitest::UiHarness h(R"({"objects": [)" + objects + "]}");
  engine::UISystem& ui = *h.GetEngine().GetSystem<engine::UISystem>();
  auto top = [&] {
    ui.Layout();
    const engine::Graphic* hit = ui.Raycast({270, 480});
    return hit ? hit->GetObject().Path() : std::string("nothing");
  };
  EXPECT_EQ(top(), "High/Image");
  h.Find("High")->SetActive(false);
  EXPECT_EQ(top(), "Same/Image") << "of two equal ones, the later is on top";
  h.Find("Same")->SetActive(false);
  EXPECT_EQ(top(), "Low/Image");
}

}  // namespace
