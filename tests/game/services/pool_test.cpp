// Object pools: the level's pool hands out money pickups made through the scene's container
// and takes back whatever is switched off; plain pools of any pooled object do the same.

#include <nlohmann/json.hpp>

#include "../HeroFixture.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/LoadError.h"
#include "game/level/Money.h"
#include "game/services/Pool.h"
#include "game/services/PoolObject.h"
#include "game/services/SoundManager.h"
#include "game/services/pooling/ObjectPool.h"

namespace {

using game::pooling::ObjectPool;

// Shows whether its object was made through the scene's container.
class Injected : public engine::Component {
 public:
  // Keeps the address of the manager it is handed. On a copy nobody constructs the pointer stays
  // null, so the test can tell an injected pickup from a bare one.
  void Construct(game::SoundManager& soundManager) { injectedWith = &soundManager; }
  game::SoundManager* injectedWith = nullptr;
};

class Pools : public gametest::HeroFixture {
 protected:
  // Opens a room whose Pool component gets these fields as raw JSON; the fault cases pass fewer or
  // wrong ones.
  void LoadPool(const std::string& fields = R"("_moneyIconPref": "Icon", "_money": "InjectedCoin", "_moneyCounterUIPref": "Label")") {
    // The harness starts once a test, and the type is registered before the room loads so that a
    // template may name it. A second call only loads a fresh room.
    if (!harness_) {
      Start();
      GetEngine().Registry().Add<Injected>("Injected");
    }
    // The coins and icons report to the HUD's controller, which the level's parts bring.
    LoadRoom(R"({"template": "LevelParts", "name": "LevelParts"},
                {"name": "Pool", "components": [{"type": "PoolInstaller", "_pool": "Pool"}, {"type": "Pool", )" +
             fields + "}]}");
  }
  game::Pool& ThePool() { return *harness_->Get<game::Pool>("Pool"); }
  engine::TemplateRef Crate() { return {&GetEngine().GetTemplate("Crate")}; }

  // "made" and "waiting" of one of the level's pools, as --dump shows them.
  std::pair<int, int> Counts(const char* pool) {
    nlohmann::ordered_json state;
    engine::DumpWriter out(state);
    ThePool().DumpState(out);
    return {state[pool]["made"], state[pool]["waiting"]};
  }
  // One flag a pull, in the order traced: true where the pull made an object, false where it took
  // a waiting one.
  std::vector<bool> PulledNew() {
    std::vector<bool> made;
    for (const std::string& line : TraceLines("pool")) made.push_back(nlohmann::json::parse(line)["new"]);
    return made;
  }
};

TEST_F(Pools, TheFirstMoneyIsAnInjectedCopyAndACollectedOneComesBackOnTheNextPull) {
  LoadPool();
  game::Money& first = ThePool().GetMoney();
  EXPECT_TRUE(first.GetObject().ActiveInHierarchy());
  EXPECT_EQ(first.GetComponent<Injected>()->injectedWith, harness_->Get<game::SoundManager>("Services/SoundManager"));
  // "made" counts the objects created so far and "waiting" those inside the pool: 1 and 0 while
  // the pickup is out, 1 and 1 once it is back.
  EXPECT_EQ(Counts("money"), std::make_pair(1, 0));

  first.GetObject().SetActive(false);  // collected
  EXPECT_EQ(Counts("money"), std::make_pair(1, 1));
  game::Money& again = ThePool().GetMoney();
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.GetObject().ActiveInHierarchy());
  EXPECT_EQ(Counts("money"), std::make_pair(1, 0));
  EXPECT_EQ(PulledNew(), (std::vector<bool>{true, false}));
  EXPECT_EQ(nlohmann::json::parse(TraceLines("pool").front())["pool"], "InjectedCoin");
  EXPECT_EQ(Counts("icons"), std::make_pair(0, 0)) << "nothing exists before it is asked for";
}

TEST_F(Pools, FourPullsThenFourReturnsThenOnePullGivesTheLastReturned) {
  LoadPool();
  std::vector<game::Money*> out;
  for (int i = 0; i < 4; ++i) out.push_back(&ThePool().GetMoney());
  EXPECT_EQ(Counts("money"), std::make_pair(4, 0)) << "each pull finding none waiting makes one";
  // Returned in the order 0, 1, 2, 3, so the pool hands back out[3] first and then out[2], as a
  // stack does; 4 waiting less 2 leaves 2.
  for (game::Money* money : out) money->GetObject().SetActive(false);
  EXPECT_EQ(Counts("money"), std::make_pair(4, 4));
  EXPECT_EQ(&ThePool().GetMoney(), out.back());
  EXPECT_EQ(&ThePool().GetMoney(), out[2]);
  EXPECT_EQ(Counts("money"), std::make_pair(4, 2));
}

TEST_F(Pools, AnObjectGoesBackOnceHoweverOftenItIsReturned) {
  LoadPool();
  game::Money& money = ThePool().GetMoney();
  money.GetObject().SetActive(false);
  // The money is already back and off, so neither this call nor the next switch-off may add a
  // second entry: with two, one pickup would go to two callers.
  money.ReturnToPool();
  money.GetObject().SetActive(false);
  EXPECT_EQ(Counts("money"), std::make_pair(1, 1));

  // Takes the one waiting pickup, so "made" stays at 1. ReturnToPool then switches the object off,
  // which is itself a way back, and the two must count as one return.
  game::Money& active = ThePool().GetMoney();
  active.ReturnToPool();
  EXPECT_FALSE(active.GetObject().ActiveSelf()) << "giving it back switches it off";
  EXPECT_EQ(Counts("money"), std::make_pair(1, 1)) << "switching off while giving back does not return it twice";
}

TEST_F(Pools, ObjectsNeverPulledDoNothingWhenSwitchedOff) {
  LoadRoom();
  // Both crates are made here and wait inside, so "made" and "pooled" start equal at 2.
  ObjectPool<game::PoolObject> pool(GetEngine(), Crate(), 2);
  EXPECT_EQ(pool.PooledCount(), 2);
  EXPECT_EQ(pool.MadeCount(), 2);
  EXPECT_TRUE(TraceLines("pool").empty()) << "made in advance, not pulled";

  engine::Object& loose = GetEngine().Instantiate(Crate());
  loose.SetActive(false);
  EXPECT_EQ(pool.PooledCount(), 2) << "a copy made outside the pool has nowhere to go";

  // Takes one of the two, leaving 1 waiting; the switch-off brings it back to 2 and nothing new is
  // made.
  game::PoolObject& pulled = pool.Pull();
  pulled.GetObject().SetActive(false);
  EXPECT_EQ(pool.PooledCount(), 2);
  EXPECT_EQ(pool.MadeCount(), 2);
}

TEST_F(Pools, APlainPoolPlacesWhatItHandsOutAndTellsItsCallbacks) {
  LoadRoom();
  // Declared before the pool so that it outlives the callbacks that write to it.
  std::vector<std::string> calls;
  ObjectPool<game::PoolObject> pool(
      GetEngine(), Crate(), [&calls](game::PoolObject& o) { calls.push_back("pull " + std::to_string(o.GetObject().ActiveSelf())); },
      [&calls](game::PoolObject& o) { calls.push_back("push " + std::to_string(o.GetObject().ActiveSelf())); }, 0);

  const engine::Quat turned = engine::FromYaw(90.0f);
  game::PoolObject& crate = pool.Pull(engine::Vec3{1, 2, 3}, turned);
  EXPECT_EQ(crate.GetTransform().Position(), (engine::Vec3{1, 2, 3}));
  EXPECT_TRUE(engine::SameRotation(crate.GetTransform().Rotation(), turned));
  // The switch-off is what returns the crate here, so push finds it already off and notes 0.
  crate.GetObject().SetActive(false);
  // The same crate comes back as a bare scene object, moved from its old place to the new
  // position.
  engine::Object& again = pool.PullSceneObject(engine::Vec3{4, 0, 0});
  EXPECT_EQ(&again, &crate.GetObject());
  EXPECT_EQ(again.GetTransform().Position(), (engine::Vec3{4, 0, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"pull 1", "push 0", "pull 1"}))
      << "pull sees the object on; push comes before the pool switches it off";
}

TEST_F(Pools, AReturnNeverReachesAPoolThatHasEnded) {
  LoadPool();
  game::Money& money = ThePool().GetMoney();
  harness_->Find("Pool")->Destroy();
  Run(1);
  money.GetObject().SetActive(false);
  // Switched on again by hand, so that a ReturnToPool that still reached a pool would show by
  // switching it off.
  money.GetObject().SetActive(true);
  money.ReturnToPool();
  EXPECT_TRUE(money.GetObject().ActiveSelf()) << "with its pool gone, giving it back does nothing";

  LoadPool();
  // A pickup and a label stay out while their room is replaced, so both are switched off during
  // the teardown of the level that also holds their pool.
  ThePool().GetMoney();
  ThePool().GetMoneyCounterUI();
  LoadRoom();  // the level ends with both out: coming down switches them off
  EXPECT_EQ(harness_->Find("Pool"), nullptr);
}

// The fields stand in for LoadPool's default ones; the message is the part of the error text that
// must appear.
struct FaultCase {
  const char* name;
  const char* fields;
  const char* message;
};

class PoolFaults : public Pools, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PoolFaults, APoolWithoutItsTemplatesIsALoadError) {
  try {
    LoadPool(GetParam().fields);
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    // Searched for rather than compared whole, so text around the message does not matter.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, PoolFaults,
    ::testing::Values(FaultCase{"NoMoney", R"("_moneyIconPref": "Icon", "_moneyCounterUIPref": "Label")",
                                "Pool: Pool._money: names no template of a Money to pool"},
                      FaultCase{"NotMoney", R"("_moneyIconPref": "Icon", "_money": "Crate", "_moneyCounterUIPref": "Label")",
                                "Pool: Pool._money: the template \"Crate\" has no Money on its root"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
