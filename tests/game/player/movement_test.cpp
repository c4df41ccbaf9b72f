// The hero's movement from the joystick and the keys: speeds, facing, the first input, hugging,
// crawling and the end of play. The hero runs at _speed 4 + _minSpeed 1, crawls at 1.5 + 1.

#include <cmath>

#include "../HeroFixture.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;
using game::GameState;

// A speed of 5 along the diagonal splits into 5 / 1.41421356, about 3.536, on each axis.
constexpr float kRoot2 = 1.41421356f;

// One row of the speed table. An empty stick means that no stick is held. The expected velocity
// borrows a Vec2, so its y is compared with the body's z.
struct SpeedCase {
  const char* name;
  std::vector<Key> keys;
  std::optional<Vec2> stick;
  Vec2 velocity;  // x, z
};

class Speeds : public gametest::HeroFixture, public ::testing::WithParamInterface<SpeedCase> {};

// The keys go down first, then the stick is set, and a single step follows. The velocity must
// therefore be right in the very first step after the input, with no run-up.
TEST_P(Speeds, TheBodyMovesAtTheSpeedTheInputAsksFor) {
  const SpeedCase& c = GetParam();
  LoadRoom();
  for (Key key : c.keys) Press(key);
  Stick(c.stick);
  Run(1);
  EXPECT_NEAR(Body().Velocity().x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(Body().Velocity().z, c.velocity.y, 1e-3f);
}

// Each expected speed is the full 5 times the stick's deflection, halved by Shift: half a stick
// with Shift gives 5 * 0.5 * 0.5 = 1.25. In the stick-over-keys row Left alone would give -5, so
// +2.5 shows that the key is ignored rather than added.
INSTANTIATE_TEST_SUITE_P(
    Input, Speeds,
    ::testing::Values(SpeedCase{"KeyIsFullSpeed", {Key::Right}, {}, {5.0f, 0.0f}},
                      SpeedCase{"TwoKeysAreFullSpeedAlongTheDiagonal", {Key::Up, Key::D}, {}, {5.0f / kRoot2, 5.0f / kRoot2}},
                      SpeedCase{"FullStick", {}, Vec2{0.0f, -1.0f}, {0.0f, -5.0f}},
                      SpeedCase{"HalfPushedStickIsHalfSpeed", {}, Vec2{0.5f, 0.0f}, {2.5f, 0.0f}},
                      SpeedCase{"StickWinsOverKeys", {Key::Left}, Vec2{0.5f, 0.0f}, {2.5f, 0.0f}},
                      SpeedCase{"ShiftHalvesTheKeys", {Key::LShift, Key::Right}, {}, {2.5f, 0.0f}},
                      SpeedCase{"ShiftHalvesTheStick", {Key::LShift}, Vec2{0.0f, 0.5f}, {0.0f, 1.25f}},
                      SpeedCase{"NoInputStands", {}, {}, {0.0f, 0.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

class Movement : public gametest::HeroFixture {};

TEST_F(Movement, TheFirstInputRaisesGameStartedOnceAndOnlyOnce) {
  int started = 0;
  // Subscribed before the room loads, so a start raised during loading would be counted too.
  GameManager::OnGameStarted.Add([&] { ++started; });
  LoadRoom();
  Run(10);
  EXPECT_EQ(started, 0) << "no input, no start";
  Press(Key::W);
  Run(1);
  EXPECT_EQ(started, 1);
  Run(5);
  // Letting go and coming back with another kind of input must not count as a second first input.
  Release(Key::W);
  Run(5);
  Stick(Vec2{0.3f, 0.0f});
  Run(5);
  EXPECT_EQ(started, 1);
}

TEST_F(Movement, TheHeroFacesWhereItGoesAndKeepsFacingThereWhenTheInputStops) {
  LoadRoom();
  Press(Key::Up);
  Run(3);
  EXPECT_NEAR(Facing().z, 1.0f, 1e-3f);
  Release(Key::Up);
  Stick(Vec2{-1.0f, 0.0f});
  Run(3);
  EXPECT_NEAR(Facing().x, -1.0f, 1e-3f);
  // An empty optional lets go of the stick. The velocity has to be zero one step later, while the
  // facing is read after five more steps to show that it does not drift back.
  Stick(std::nullopt);
  Run(1);
  EXPECT_NEAR(Body().Velocity().x, 0.0f, 1e-4f) << "released: still in the next step";
  Run(5);
  EXPECT_NEAR(Facing().x, -1.0f, 1e-3f);
}

// A game pad's left stick moves the hero as the on-screen stick does: its deflection is the
// speed, nothing within the dead zone (0.2); its d-pad counts as the arrow keys.
TEST_F(Movement, APadsStickMovesTheHeroAtItsDeflectionBeyondTheDeadZone) {
  struct Case {
    const char* what;
    Vec2 stick;
    Vec2 velocity;  // x, z
  };
  // The room is loaded once for the whole table, so the count runs on from case to case. The
  // resting case must stay first: after any push the count is 1 and its check for 0 would fail.
  int started = 0;
  GameManager::OnGameStarted.Add([&] { ++started; });
  LoadRoom();
  // The deflection is not rescaled from the edge of the dead zone: 0.25 gives 0.25 * 5 = 1.25. The
  // resting stick has length 0.18, below 0.2. The corner (1, 1) has length 1.41 and is cut back to
  // 1, about 3.54 on each axis.
  for (const Case c : {Case{"resting in the dead zone", {0.15f, 0.1f}, {0.0f, 0.0f}},
                       Case{"half right", {0.5f, 0.0f}, {2.5f, 0.0f}},
                       Case{"a quarter down, past the dead zone", {0.0f, -0.25f}, {0.0f, -1.25f}},
                       Case{"full up and left", {-0.6f, 0.8f}, {-3.0f, 4.0f}},
                       Case{"a square corner, no faster than full", {1.0f, 1.0f}, {5.0f / kRoot2, 5.0f / kRoot2}}}) {
    Keys().SetPadStick(c.stick);
    Run(1);
    EXPECT_NEAR(Body().Velocity().x, c.velocity.x, 1e-3f) << c.what;
    EXPECT_NEAR(Body().Velocity().z, c.velocity.y, 1e-3f) << c.what;
    if (c.velocity == Vec2{0.0f}) {
      EXPECT_EQ(started, 0) << "a resting stick does not start play";
    }
  }
  EXPECT_EQ(started, 1) << "the stick's first push starts play";

  // The stick is centred first, so that the d-pad alone accounts for the speed that follows.
  Keys().SetPadStick({0.0f, 0.0f});
  Keys().SetPadButton(engine::PadButton::DpRight, true);
  Run(1);
  EXPECT_NEAR(Body().Velocity().x, 5.0f, 1e-3f) << "the d-pad is the arrow keys: full speed";
  Press(Key::LShift);
  Run(1);
  EXPECT_NEAR(Body().Velocity().x, 2.5f, 1e-3f) << "halved by Shift like the keys";
}

// One wall, as the JSON of the room's object, and the direction the hero must face after sliding
// along it.
struct HugCase {
  const char* name;
  const char* wall;
  Vec3 facing;
};

class Hugging : public gametest::HeroFixture, public ::testing::WithParamInterface<HugCase> {};

// Pressed against the wall on its right while it also pushes up: a colour wall keeps the hero's
// back to the wall, a plain wall lets it face the way it moves.
TEST_P(Hugging, MovingAlongAColourWallDoesNotTurnTheHero) {
  const HugCase& c = GetParam();
  LoadRoom(c.wall);
  Press(Key::Right);
  // Right stays held from here on, so the hero keeps pressing against the wall while Up is added.
  Run(20);
  Press(Key::Up);
  Run(15);
  // Without this a hero stuck in place could pass the facing checks without having moved along the
  // wall.
  ASSERT_GT(Hero().GetTransform().Position().z, 0.5f) << "the hero slid along the wall";
  EXPECT_NEAR(Facing().x, c.facing.x, 1e-3f);
  EXPECT_NEAR(Facing().z, c.facing.z, 1e-3f);
}

// The wall lies towards +x, so a back to the wall means facing -x. At the plain wall the hero
// faces the diagonal of the two held keys, although the wall lets it move only along z.
INSTANTIATE_TEST_SUITE_P(
    Walls, Hugging,
    ::testing::Values(
        HugCase{"ColourWall", R"({"template": "ColorWall", "name": "Wall", "position": [1.5, 1, 0], "scale": [0.5, 2, 8]})",
                {-1.0f, 0.0f, 0.0f}},
        HugCase{"PlainWall", R"({"name": "Wall", "position": [1.5, 1, 0], "scale": [0.5, 2, 8], "components": [{"type": "BoxCollider"}]})",
                {1.0f / kRoot2, 0.0f, 1.0f / kRoot2}}),
    [](const auto& p) { return std::string(p.param.name); });

// A weapon whose cooldown a test sets.
class TestWeapon : public game::Weapon {
 public:
  void SetCooldown(float seconds) { _cooldown = seconds; }
};

// The hero walks up while a guard stands to its right.
TEST_F(Movement, UsingAWeaponFacesTheTargetForTheCooldownWhileTheHeroKeepsMoving) {
  LoadRoom(R"({"name": "Guard", "position": [5, 0, 0]}, {"name": "Armoury"})");
  // The weapon sits on an object of its own and the test raises the event by hand, so the turn
  // depends only on the event's weapon and target.
  auto& weapon = harness_->Find("Armoury")->AddComponent<TestWeapon>();
  auto& guard = harness_->Find("Guard")->AddComponent<game::Enemy>();
  auto& weapons = *Hero().GetComponent<game::PlayerWeapons>();
  Press(Key::Up);
  Run(3);

  weapon.SetCooldown(0.0f);
  weapons.OnWeaponUsed.Raise(weapon, guard);
  Run(2);
  EXPECT_NEAR(Facing().z, 1.0f, 1e-3f) << "no cooldown, no turn";

  // The step counts are tied to this value: five steps must end within the 0.3 seconds and twenty
  // after them. Change them together.
  weapon.SetCooldown(0.3f);
  weapons.OnWeaponUsed.Raise(weapon, guard);
  Run(5);
  // Not exactly 1, because the hero has walked up while the guard stayed at z 0. From x 0 and z 1
  // the direction's x is 5 / sqrt(26), about 0.98.
  EXPECT_GT(Facing().x, 0.95f) << "faces the guard";
  EXPECT_NEAR(Body().Velocity().z, 5.0f, 1e-3f) << "and still walks";
  Run(15);
  EXPECT_NEAR(Facing().z, 1.0f, 1e-3f) << "faces the way it walks again";
}

TEST_F(Movement, ARevivedHeroInAZoneRunsAtItsStartSpeedNotTheCrawlingOne) {
  LoadRoom(R"({"template": "ColorZone", "name": "Zone", "position": [0, 0.5, 0], "scale": [6, 1, 6]})");
  // The key stays down to the end, so each change of speed below comes from the game state and not
  // from the input.
  Press(Key::Right);
  Run(2);
  EXPECT_NEAR(Body().Velocity().x, 2.5f, 1e-3f) << "crawling";
  GameManager::ChangeGameState(GameState::GameOver);
  Run(2);
  EXPECT_NEAR(Body().Velocity().x, 0.0f, 1e-4f) << "caught";
  GameManager::ChangeGameState(GameState::Revive);
  Run(1);
  EXPECT_NEAR(Body().Velocity().x, 5.0f, 1e-3f);
}

TEST_F(Movement, AfterTheLevelIsCompletedTheHeroStaysStill) {
  LoadRoom();
  Press(Key::Right);
  Run(5);
  GameManager::ChangeGameState(GameState::LevelCompleted);
  // Taken right after the state change and before another step, so any coasting would show in the
  // checks.
  const Vec3 at = Hero().GetTransform().Position();
  Run(20);
  EXPECT_NEAR(Hero().GetTransform().Position().x, at.x, 1e-3f);
  // A fresh input on the other axis, to show that new input is ignored as well as the key still
  // held.
  Stick(Vec2{0.0f, 1.0f});
  Run(10);
  EXPECT_NEAR(Hero().GetTransform().Position().z, at.z, 1e-3f);
}

}  // namespace
