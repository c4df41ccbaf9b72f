// Money pickups: coins from the level's pool, thrown out and lying on the floor of a level of the
// game's own parts, pulled to the hero when it comes near and collected by its touch, once.

#include <algorithm>
#include <limits>

#include "../ui/HudFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/LoadError.h"
#include "game/level/CoinBounce.h"
#include "game/level/Money.h"
#include "game/services/Pool.h"

namespace {

using game::PlayerResources;

class Coins : public gametest::HudFixture {
 protected:
  // A level with the hero at the origin and whatever a test adds, at level 3 with 250 in memory.
  void LoadLevel(const std::string& objects = {}) {
    Start();
    PlayerResources::SetupData({3, 250, 0, 0});
    harness_->LoadSceneText(R"({"objects": [
      {"template": "LevelServices", "name": "Services"},
      {"template": "Hud", "name": "HUD"},
      {"name": "Context", "components": [{"type": "PlayerMovementInstaller", "_playerMovement": "Hero"},
                                         {"type": "FloatingJoystickInstaller", "_floatingJoystick": "HUD/Joystick"}]},
      {"name": "Camera", "tag": "MainCamera", "position": [0, 16, -16], "rotation": [45, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "Floor", "components": [{"type": "BoxCollider", "_size": [40, 0.2, 40], "_center": [0, -0.1, 0]}]},
      {"template": "Hero", "name": "Hero"})" +
                                (objects.empty() ? "" : ",\n" + objects) + "]}",
                            "level");
    Frames();
  }

  game::Pool& ThePool() { return *harness_->Get<game::Pool>("Services/Pool"); }
  // A coin from the pool, placed as a guard's drop places it: at rest, upright, at that point.
  game::Money& Drop(engine::Vec3 at) {
    game::Money& coin = ThePool().GetMoney();
    coin.GetTransform().SetPositionAndRotation(at, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    coin.SetVelocity(engine::Vec3{0.0f});
    return coin;
  }
  nlohmann::ordered_json StateOf(const engine::Component& component) {
    nlohmann::ordered_json state;
    engine::DumpWriter out(state);
    component.DumpState(out);
    return state;
  }
  bool Pulled(const game::Money& coin) { return StateOf(coin)["pulled"]; }
  std::pair<int, int> Pooled() {
    const auto money = StateOf(ThePool())["money"];
    return {money["made"], money["waiting"]};
  }
  // Frames until the coin has gone, at most a few seconds of them.
  int FramesToCollect(const game::Money& coin) {
    for (int frame = 1; frame <= 300; ++frame) {
      Frames();
      if (!coin.GetObject().ActiveSelf()) return frame;
    }
    return -1;
  }
};

// With its two colliders (a solid body and the wider trigger) met by the hero's two (its capsule
// and its touch volume), one coin still pays once.
TEST_F(Coins, ACoinNearTheHeroFliesToItAndPaysItsAmountOnceWithAPopUpAndItsSoundButNoSave) {
  LoadLevel();
  game::Money& coin = Drop({2.0f, 0.2f, 0.0f});
  const auto from = Frame();
  Frames();
  EXPECT_TRUE(Pulled(coin)) << "within the pulling radius, flying from the next frame";
  ASSERT_GT(FramesToCollect(coin), 0);
  Frames(10);
  EXPECT_EQ(Story({"money", "popup", "sound", "save"}, from),
            (std::vector<std::string>{R"({"event":"popup","amount":5})",
                                      R"({"event":"sound","object":"coin","clip":"coin"})",
                                      R"({"event":"money","amount":5,"total":255})"}));
  EXPECT_EQ(PlayerResources::GetCurrentMoneyAmount(), 255);
  EXPECT_EQ(PlayerResources::GetPlayerData().MoneyAmount, 255) << "the record is published";
  EXPECT_EQ(Label("HUD/Money/Amount"), "255");
  EXPECT_EQ(Pooled(), std::make_pair(1, 1)) << "back in its pool";

  const auto& popUps = Object("HUD/Manager").GetTransform().Children();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->GetObject().GetComponentInChildren<engine::Text>()->GetText(), "+5");
  EXPECT_NE(popUps[0]->GetObject().GetTransform().Position(), engine::Vec3{0.0f}) << "at the coin's screen point";
}

// The hero's touch calls every collider's Interact; only the first pays.
TEST_F(Coins, InteractOnACollectedCoinPaysNothingMore) {
  LoadLevel();
  game::Money& coin = Drop({8.0f, 0.2f, 0.0f});
  coin.Interact();
  coin.Interact();
  EXPECT_EQ(TraceLines("money").size(), 1u);
  EXPECT_EQ(PlayerResources::GetCurrentMoneyAmount(), 255);
  EXPECT_FALSE(coin.GetObject().ActiveSelf());
}

TEST_F(Coins, ACoinFartherThanItsRadiusWaitsOnTheFloorUntilTheHeroComes) {
  LoadLevel();
  game::Money& coin = Drop({6.0f, 0.2f, 0.0f});
  harness_->RunFor(2.0f);
  EXPECT_FALSE(Pulled(coin));
  EXPECT_NEAR(coin.GetTransform().Position().x, 6.0f, 0.05f) << "lying where it fell";
  EXPECT_TRUE(TraceLines("money").empty());

  Object("Hero").GetComponent<engine::RigidBody>()->SetPosition({3.5f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_TRUE(Pulled(coin)) << "2.5 m away, inside its 3 m";
  EXPECT_GT(FramesToCollect(coin), 0);
  EXPECT_EQ(TraceLines("money").size(), 1u);
}

// Switched off in flight (the level ending, say), a coin goes back to its pool and stops; handed
// out again it lies and looks for the hero from the start.
TEST_F(Coins, ACoinSwitchedOffInFlightReturnsAndStartsOverWhenReused) {
  LoadLevel();
  game::Money& coin = Drop({2.5f, 0.2f, 0.0f});
  Frames(3);
  ASSERT_TRUE(Pulled(coin));
  coin.GetObject().SetActive(false);
  EXPECT_EQ(Pooled(), std::make_pair(1, 1));
  EXPECT_TRUE(TraceLines("money").empty());

  game::Money& again = Drop({10.0f, 0.2f, 0.0f});
  ASSERT_EQ(&again, &coin) << "the same coin";
  harness_->RunFor(1.0f);
  EXPECT_FALSE(Pulled(again)) << "no flight carried over";
  EXPECT_NEAR(again.GetTransform().Position().x, 10.0f, 0.05f);
  Object("Hero").GetComponent<engine::RigidBody>()->SetPosition({8.0f, 0.0f, 0.0f});
  EXPECT_GT(FramesToCollect(again), 0) << "it checks again";
  EXPECT_EQ(TraceLines("money").size(), 1u);
}

TEST_F(Coins, SetVelocityThrowsTheCoin) {
  LoadLevel();
  game::Money& coin = Drop({10.0f, 1.0f, 0.0f});
  coin.SetVelocity({2.0f, 4.0f, 0.0f});
  Frames(6);
  EXPECT_GT(coin.GetTransform().Position().y, 1.2f) << "up";
  EXPECT_GT(coin.GetTransform().Position().x, 10.1f) << "and away";
  harness_->RunFor(3.0f);
  EXPECT_LT(coin.GetTransform().Position().y, 0.3f) << "down on the floor";
}

// A coin thrown out hops only once it has landed: its model bounces in arcs of 0.2 m every
// 0.7 s and turns, over the shadow that stays on the floor; flying to the hero it rests, and
// handed out again it waits to land again.
TEST_F(Coins, ALandedCoinHopsAndTurnsAndRestsOnceItFlies) {
  LoadLevel();
  game::Money& coin = Drop({10.0f, 1.0f, 0.0f});
  coin.SetVelocity({1.0f, 3.0f, 0.0f});
  const game::CoinBounce& bounce = *coin.GetComponent<game::CoinBounce>();
  engine::Transform* found = nullptr;
  for (engine::Transform* child : coin.GetTransform().Children())
    if (child->GetObject().Name() == "Coin") found = child;
  ASSERT_NE(found, nullptr);
  engine::Transform& model = *found;
  const engine::Vec3 restPosition = model.LocalPosition();
  const engine::Quat restRotation = model.LocalRotation();
  Frames(3);
  EXPECT_FALSE(bounce.IsBouncing()) << "not in the air";
  int frames = 0;
  while (!bounce.IsBouncing() && frames < 300) {
    Frames();
    ++frames;
  }
  ASSERT_TRUE(bounce.IsBouncing()) << "landed";
  EXPECT_LT(coin.GetComponent<engine::RigidBody>()->Velocity().y, 0.3f);
  float highest = 0.0f;
  float lowest = 1.0f;
  bool turned = false;
  for (int i = 0; i < 84; ++i) {  // two hops
    Frames();
    const float rise = model.LocalPosition().y - restPosition.y;
    highest = std::max(highest, rise);
    lowest = std::min(lowest, rise);
    turned |= !engine::SameRotation(model.LocalRotation(), restRotation);
    EXPECT_NEAR(model.LocalPosition().x, restPosition.x, 1e-6f);
  }
  EXPECT_NEAR(highest, 0.2f, 0.005f);
  EXPECT_NEAR(lowest, 0.0f, 0.01f) << "back down to the ground between hops";
  EXPECT_TRUE(turned);

  Object("Hero").GetComponent<engine::RigidBody>()->SetPosition(
      {coin.GetTransform().Position().x - 1.5f, 0.0f, coin.GetTransform().Position().z});
  Frames(3);
  ASSERT_TRUE(Pulled(coin));
  EXPECT_FALSE(bounce.IsBouncing());
  EXPECT_EQ(model.LocalPosition(), restPosition) << "flying, the model rests";
  EXPECT_TRUE(engine::SameRotation(model.LocalRotation(), restRotation));
  coin.GetObject().SetActive(false);
  Drop({-10.0f, 2.0f, 0.0f});
  for (int i = 0; i < 20; ++i) {
    Frames();
    EXPECT_FALSE(bounce.IsBouncing()) << "handed out again, let go in the air: frame " << i;
  }
}

// A coin placed in the level by hand has no pool: collected, it simply goes.
TEST_F(Coins, ACoinPlacedByHandIsCollectedWithoutAPool) {
  LoadLevel(R"({"template": "Money", "name": "Placed", "position": [0, 0.2, 2],
                "overrides": {"": {"Money": {"_amount": 20}}}})");
  game::Money& coin = *harness_->Get<game::Money>("Placed");
  EXPECT_GT(FramesToCollect(coin), 0);
  EXPECT_EQ(Story({"money"}), std::vector<std::string>{R"({"event":"money","amount":20,"total":270})"});
  EXPECT_EQ(Pooled(), std::make_pair(0, 0));
}

TEST_F(Coins, MoneyNearTheLargestAmountStaysTheLargest) {
  LoadLevel();
  PlayerResources::SetupData({3, std::numeric_limits<int>::max() - 2, 0, 0});
  Drop({8.0f, 0.2f, 0.0f}).Interact();
  EXPECT_EQ(PlayerResources::GetCurrentMoneyAmount(), std::numeric_limits<int>::max());
  EXPECT_EQ(TraceLines("money").back().find(R"("amount":5,"total":2147483647)") != std::string::npos, true);
}

struct FaultCase {
  const char* name;
  const char* fields;
  const char* message;
};

class CoinFaults : public Coins, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CoinFaults, ABadCoinIsALoadError) {
  try {
    LoadLevel(std::string(R"({"template": "Money", "name": "Placed", "overrides": {"": {"Money": )") +
              GetParam().fields + "}}}");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, CoinFaults,
    ::testing::Values(FaultCase{"NegativeAmount", R"({"_amount": -5})", "Placed: Money._amount: must be 0 or more"},
                      FaultCase{"NoFlight", R"({"_lerpMultiplier": 0})",
                                "Placed: Money._lerpMultiplier: must be more than 0 a second"},
                      FaultCase{"NoSound", R"({"_collectSound": null})", "Placed: Money._collectSound: names no sound clip"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
