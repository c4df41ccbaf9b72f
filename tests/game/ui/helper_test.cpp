// The wait cache hands out one wait object per duration, shared by every routine that waits it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "game/ui/Helper.h"

namespace {

TEST(WaitCache, OneObjectPerDuration) {
  const engine::WaitForSeconds& second = game::Helper::GetWait(1.0f);
  EXPECT_EQ(&game::Helper::GetWait(1.0f), &second);
  EXPECT_NE(&game::Helper::GetWait(1.5f), &second);
  EXPECT_EQ(second.Seconds(), 1.0f);
  EXPECT_EQ(game::Helper::GetWait(1.5f).Seconds(), 1.5f);
}

TEST(MainCamera, IsTheNewScenesAfterASceneChange) {
  engine::Harness h({}, [](engine::Engine& e) { engine::InstallEngine(e, {}); });
  const char* scene = R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
  h.LoadSceneText(scene, "first");
  ASSERT_EQ(game::Helper::Camera(h.GetEngine()), h.Get<engine::Camera>("Eye"));
  h.LoadSceneText(scene, "second");
  engine::Camera* camera = game::Helper::Camera(h.GetEngine());
  ASSERT_EQ(camera, h.Get<engine::Camera>("Eye"));
  EXPECT_EQ(camera->GetObject().GetScene().Name(), "second");
}

TEST(CanvasElements, LandOnTheirOwnPlaneAlongTheCamerasRay) {
  engine::Harness h({}, [](engine::Engine& e) { engine::InstallEngine(e, {}); });
  // The camera looks along +Z from 10 units before the plane z = 0 that screen-space elements
  // lie in; one element at the centre of the screen, one at the middle of its right edge.
  h.LoadSceneText(R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Centre", "components": [{"type": "UIRect"}]},
      {"name": "Edge", "components": [{"type": "UIRect", "_anchorMin": [1, 0.5], "_anchorMax": [1, 0.5]}]}]}]})");
  h.Step();
  const engine::Vec2 centre = game::Helper::GetWorldPosOfCanvasElement(h.GetEngine(), *h.Get<engine::UIRect>("HUD/Centre"));
  const engine::Vec2 edge = game::Helper::GetWorldPosOfCanvasElement(h.GetEngine(), *h.Get<engine::UIRect>("HUD/Edge"));
  EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  // Half the picture's width at 10 units: 10 tan(30 degrees) times the 540 x 960 aspect.
  EXPECT_NEAR(edge.x, 10.0f * std::tan(glm::radians(30.0f)) * 540.0f / 960.0f, 1e-3f);
  EXPECT_NEAR(edge.y, 0.0f, 1e-3f);
}

}  // namespace
