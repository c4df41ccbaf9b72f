// Touches, keys and locked doors: the hero walks right along a row of keys to a door.

#include "../HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/LoadError.h"
#include "game/flow/GameManager.h"
#include "game/level/IInteractable.h"
#include "game/level/Key.h"
#include "game/level/PlayerInteractions.h"

namespace {

using engine::Key;
using Colors = std::vector<std::string>;

// Walks the hero into keys, doors and test objects, and checks what its PlayerInteractions carries
// and what the trace records. Touching a key puts it at the equip point and makes it the carried
// one, replacing any earlier key; touching a door of the same colour opens it and uses the key up.
// A test first loads its row or room, then holds movement keys for a number of frames, so the
// distances and frame counts belong together. The last tests load faulty objects and compare the
// load error.
class Touches : public gametest::HeroFixture {
 protected:
  game::PlayerInteractions& Interactions() { return *Hero().GetComponent<game::PlayerInteractions>(); }

  // Keys one and a half metres apart from x = 2, and the door at x = 6.
  void LoadRow(const Colors& keys, const char* door) {
    // Each key's text ends with a comma and the door comes last without one, so the list stays
    // valid JSON even with no keys.
    std::string objects;
    float x = 2.0f;
    // Two keys hang at x = 2 and 3.5 and a third would at 5; a fourth, at 6.5, would lie beyond
    // the door.
    for (std::size_t i = 0; i < keys.size(); ++i, x += 1.5f)
      objects += R"({"template": "Key", "name": "Key )" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(x) + R"(, 0.5, 0], "overrides": {"": {"Key": {"KeyColor": ")" + keys[i] + R"("}}}},)";
    objects += R"({"template": "DoorWithLock", "name": "Door", "position": [6, 0, 0],
                   "overrides": {"": {"DoorWithLock": {"_keyColor": ")" + std::string(door) + R"("}}}})";
    LoadRoom(objects);
  }

  // The steps back take the hero off the door, so a second call touches it anew instead of merely
  // staying in contact.
  void WalkToTheDoorAndBack() {
    Press(Key::Right);
    Run(80);
    Release(Key::Right);
    Press(Key::Left);
    Run(20);
    Release(Key::Left);
  }
};

struct DoorCase {
  const char* name;
  // In the order the hero meets them, which is also the order expected in the trace.
  Colors keys;
  bool opens;
  const char* carried;  // the key carried at the end, nullptr for none
};

class Doors : public Touches, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(Doors, AGreenDoorOpensOnceForTheCarriedGreenKey) {
  const DoorCase& c = GetParam();
  LoadRow(c.keys, "Green");
  WalkToTheDoorAndBack();
  EXPECT_EQ(Traced("key", "color"), c.keys) << "every key is picked up once, in the order walked over";
  EXPECT_EQ(Traced("door", "color"), c.opens ? Colors{"Green"} : Colors{});
  // The lock is hidden exactly when the door has opened.
  EXPECT_EQ(harness_->Find("Door/Lock")->ActiveSelf(), !c.opens);
  if (c.opens) {
    EXPECT_EQ(harness_->Get<engine::Animator>("Door")->CurrentStateName(), "Open");
  }

  const game::Key* carried = Interactions().GetKey();
  // Once both sides agree on whether there is a key, the colour comparison below cannot meet a
  // null name.
  ASSERT_EQ(carried != nullptr, c.carried != nullptr);
  if (carried) {
    EXPECT_EQ(NameOf(carried->KeyColor), c.carried);
  }

  WalkToTheDoorAndBack();
  // The trace covers both walks, so a count of 1 means that the second walk added no opening.
  EXPECT_EQ(Traced("door", "color").size(), c.opens ? 1u : 0u) << "touching the door again does nothing";
}

// The last two rows hold the same two keys in opposite order: Blue then Green opens the green
// door, Green then Blue does not, because only the latest key counts. Where the door opens, no key
// is left in hand.
INSTANTIATE_TEST_SUITE_P(Keys, Doors,
                         ::testing::Values(DoorCase{"GreenKey", {"Green"}, true, nullptr},
                                           DoorCase{"BlueKey", {"Blue"}, false, "Blue"},
                                           DoorCase{"GreenReplacesBlue", {"Blue", "Green"}, true, nullptr},
                                           DoorCase{"BlueReplacesGreen", {"Green", "Blue"}, false, "Blue"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Touches, AKeyTakenIsCarriedAtTheEquipPointAndAnEarlierOneStaysWhereItHangs) {
  // No key matches the red door, so neither can be used up before the equip point is examined.
  LoadRow({"Blue", "Green"}, "Red");
  Press(Key::Right);
  Run(60);
  engine::Object& equipPoint = *harness_->Find("Hero/Model/EquipPoint");
  // The replaced key stays attached as a child; only GetKey moves on to the newer one.
  ASSERT_EQ(equipPoint.GetTransform().ChildCount(), 2u);
  for (const engine::Transform* key : equipPoint.GetTransform().Children()) {
    EXPECT_EQ(key->LocalPosition(), engine::Vec3{0.0f});
    // Exact equality, so the pop after the pick-up must have ended at the full scale and not just
    // near it.
    EXPECT_EQ(key->LocalScale(), engine::Vec3{1.0f});
  }
  EXPECT_EQ(Interactions().GetKey()->KeyColor, game::KeysColors::Green);
}

// Taken, a key pops on the hero's back: squashed at once, at its own scale again 0.3 s later.
TEST_F(Touches, AKeyTakenSquashesAndSettlesAtItsOwnScale) {
  LoadRow({"Blue"}, "Red");
  Press(Key::Right);
  // Runs one frame at a time and stops at the pick-up, because the squash is deepest then and
  // would be partly gone after a longer run. The limit of 100 frames keeps a key that is never
  // reached from hanging the test.
  for (int i = 0; i < 100 && Traced("key", "color").empty(); ++i) Run(1);
  ASSERT_EQ(Traced("key", "color"), Colors{"Blue"});
  const engine::Transform& key =
      harness_->Find("Hero/Model/EquipPoint")->GetTransform().Children().at(0)->GetObject().GetTransform();
  EXPECT_LT(key.LocalScale().y, 0.7f) << "flattened";
  // Wider while flatter: the key is squashed, not shrunk as a whole.
  EXPECT_GT(key.LocalScale().x, 1.1f);
  Run(16);
  EXPECT_EQ(key.LocalScale(), engine::Vec3{1.0f});
}

TEST_F(Touches, TheCageShowsWhileTheHeroIsCaught) {
  LoadRoom();
  engine::Object& cage = *harness_->Find("Hero/Cage");
  EXPECT_FALSE(cage.ActiveSelf());
  game::GameManager::ChangeGameState(game::GameState::GameOver);
  // No frame runs between the change of state and this check, so the cage must answer within the
  // call itself.
  EXPECT_TRUE(cage.ActiveSelf());
  game::GameManager::ChangeGameState(game::GameState::Revive);
  EXPECT_FALSE(cage.ActiveSelf());
}

// Counts the touches that reach it.
class Touchable : public engine::Component, public game::IInteractable {
 public:
  void Interact() override { ++touches; }
  int touches = 0;
};

TEST_F(Touches, ATouchOnAChildReachesItsParentsInteractOnce) {
  // The engine must exist before the type can be registered, and the type must be registered
  // before the scene text below names it.
  Start();
  GetEngine().Registry().Add<Touchable>("Touchable");
  // The only collider is on the child and the only Interact on the parent, so a count on the
  // parent shows that the touch was passed up.
  LoadRoom(R"({"name": "Parent", "position": [2.5, 0, 0], "components": [{"type": "Touchable"}], "children": [
                {"name": "Child", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "_isTrigger": true}]}]})");
  Press(Key::Right);
  Run(25);
  EXPECT_EQ(harness_->Get<Touchable>("Parent")->touches, 1) << "body and touch volume are one hero; staying adds nothing";
}

struct FaultCase {
  const char* name;
  const char* object;
  // A part of the expected error, looked for anywhere in the text the load gives.
  const char* message;
};

class Faults : public Touches, public ::testing::WithParamInterface<FaultCase> {};

// RoomFault hands back the load error as text, which is also printed if the expected part is not
// in it.
TEST_P(Faults, AColourTableWithoutOneMaterialPerColourIsALoadError) {
  const FaultCase& c = GetParam();
  const std::string fault = RoomFault(c.object);
  EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
}

// Four and six materials stand on either side of the five colours, so too few and too many are
// both refused. The sixth entry repeats KeyBlue, a name already in the list, so the count is the
// only thing wrong with it.
INSTANTIATE_TEST_SUITE_P(
    Content, Faults,
    ::testing::Values(
        FaultCase{"KeyWithFour",
                  R"({"template": "Key", "name": "Short", "overrides": {"": {"Key": {"_allMaterials": ["KeyBlue", "KeyGreen", "KeyPink", "KeyRed"]}}}})",
                  "Short: Key._allMaterials: needs one material per key colour (Blue, Green, Pink, Red, Yellow), got 4"},
        FaultCase{"DoorWithSix",
                  R"({"template": "DoorWithLock", "name": "Long", "overrides": {"": {"DoorWithLock": {"_allMaterials":
                      ["KeyBlue", "KeyGreen", "KeyPink", "KeyRed", "KeyYellow", "KeyBlue"]}}}})",
                  "Long: DoorWithLock._allMaterials: needs one material per key colour (Blue, Green, Pink, Red, Yellow), got 6"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
