// The wait cache hands out one wait object per duration, shared by every routine that waits it.

#include <gtest/gtest.h>

#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/render/Camera.h"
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

}  // namespace
