// The game's own build: boot, the levels in order, and the wrap into the repeat range.

#include "../GameFixture.h"
#include "game/flow/LevelController.h"

namespace {

class ShippedLevels : public gametest::GameFixture {
 protected:
  ShippedLevels() : GameFixture(SNEAK_CONTENT_DIR) {}
};

TEST_F(ShippedLevels, BootThenEveryLevelInTurnThenRoundTheRepeatRange) {
  Boot();
  const int levels = GetEngine().SceneCount() - 1;
  std::vector<std::pair<int, int>> visited{{GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level}};
  std::vector<std::pair<int, int>> expected{{1, 1}};
  for (int i = 0; i < levels; ++i) {
    harness_->Get<game::LevelController>("Services/LevelController")->LoadNext();
    harness_->Step(2);
    visited.emplace_back(GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level);
    // After the last level the repeat range begins again at scene 2.
    expected.emplace_back(i + 2 <= levels ? i + 2 : 2, i + 2);
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(TraceLines("speed").back(),
            R"({"frame":)" + std::to_string(2 * levels + 1) + R"(,"event":"speed","passes":1,"percent":0.1})");
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// The rosters sit in the shared services; a level adds their members by path.
TEST_F(ShippedLevels, TheHideoutAddsItsPlacesToTheRostersOfItsServices) {
  Boot();
  GetEngine().LoadSceneNow(4);
  const engine::Object* guards = harness_->Find("Services/EnemiesContainer");
  const engine::Object* prisoners = harness_->Find("Services/PrisonersContainer");
  ASSERT_NE(guards, nullptr);
  ASSERT_NE(prisoners, nullptr);
  ASSERT_EQ(guards->GetTransform().Children().size(), 1u);
  EXPECT_EQ(guards->GetTransform().Children()[0]->GetObject().Name(), "Guard Post");
  ASSERT_EQ(prisoners->GetTransform().Children().size(), 1u);
  EXPECT_EQ(prisoners->GetTransform().Children()[0]->GetObject().Name(), "Cell");
  EXPECT_EQ(harness_->Find("Services/PrisonersContainer/Cell")->GetTransform().Position(), engine::Vec3(5, 0, 24));
}

}  // namespace
