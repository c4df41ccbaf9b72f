/*
 * Drives PhysicsWorld directly, without scene or components: resting bodies, contact and trigger
 * events, ray casts, overlaps, explosion forces, joints and stale ids. The fixtures put a static
 * floor with its top at y = 0 under each test. A step of the world is followed by delivering its
 * events to a Recorder, which keeps them for later checks and can run a callback in the middle of
 * delivery. Contacts are reported once from each side, so checks pick a side by the order of the
 * two collider ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The event is stored before the callback runs, so a callback that removes colliders or bodies
// does not lose the event that caused it.
struct Recorder final : ContactSink {
  void OnContact(const ContactEvent& event) override {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
  // Empties the list as it is returned, which lets a test look at one step at a time. The callback
  // stays in place.
  std::vector<ContactEvent> Take() { return std::exchange(events, {}); }

  std::vector<ContactEvent> events;
  std::function<void(const ContactEvent&)> onEvent;
};

// The events one collider received about another.
std::vector<ContactPhase> PhasesFor(const std::vector<ContactEvent>& events, ColliderId self, ColliderId other) {
  std::vector<ContactPhase> phases;
  for (const ContactEvent& e : events) {
    // Matches one direction only and keeps the order of delivery; swapping self and other gives
    // what the other side was told.
    if (e.self == self && e.other == other) phases.push_back(e.phase);
  }
  return phases;
}

// The size is the full edge length, not half of it: a width of 1 around x = 2 gives a face at x =
// 1.5.
ColliderSettings Box(Vec3 centre, Vec3 size, int layer = 0) {
  ColliderSettings s;
  s.shape = BoxShape{size};
  s.centre = centre;
  s.layer = layer;
  return s;
}

ColliderSettings Sphere(float radius, Vec3 centre = Vec3{0.0f}, int layer = 0) {
  ColliderSettings s;
  s.shape = SphereShape{radius};
  s.centre = centre;
  s.layer = layer;
  return s;
}

BodySettings Body(Vec3 position, bool gravity = true) {
  BodySettings s;
  s.position = position;
  s.useGravity = gravity;
  return s;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Centred at y = -0.5 and 1 thick, so the top is at 0. It is created without a body, which makes
  // it static.
  PhysicsWorldTest() { floor = world.CreateCollider(Box({0, -0.5f, 0}, {40, 1, 40})); }

  // Delivers after each step rather than once at the end, so callbacks can change the world
  // between two steps.
  void Step(Recorder& recorder, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      world.Step();
      world.DeliverEvents(recorder);
    }
  }

  PhysicsWorld world;
  ColliderId floor;
};

// The resting height is that of the body's origin, here the middle of the shape: half the box's
// edge, the sphere's radius, and 1.6 / 2 = 0.8 for the capsule, whose height includes its round
// ends.
struct DropCase {
  const char* name;
  ColliderShape shape;
  float restingHeight;
};

TEST_F(PhysicsWorldTest, DroppedBodiesComeToRestOnTheFloorTouchingItThroughout) {
  const DropCase cases[] = {
      {"box", BoxShape{{1, 1, 1}}, 0.5f},
      {"sphere", SphereShape{0.5f}, 0.5f},
      {"upright capsule", CapsuleShape{0.3f, 1.6f, 1}, 0.8f},
  };
  // Earlier bodies stay in the world, so each case gets its own place, 5 m further along x.
  float x = -10.0f;
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BodyId body = world.CreateBody(Body({x, 3, 0}));
    ColliderSettings settings;
    settings.shape = c.shape;
    const ColliderId collider = world.CreateCollider(settings, body);
    x += 5.0f;

    Recorder recorder;
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 200; ++i) {
      Step(recorder);
      for (ContactPhase p : PhasesFor(recorder.Take(), collider, floor)) phases.push_back(p);
    }
    EXPECT_NEAR(world.BodyPosition(body).y, c.restingHeight, 0.03f);
    EXPECT_LT(glm::length(world.LinearVelocity(body)), 0.05f);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), ContactPhase::Begin);
    // One Begin and no End mean that the contact holds without a break from landing through
    // settling to rest, even if the body falls asleep.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Begin), 1);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::End), 0);
  }
}

TEST_F(PhysicsWorldTest, PushingIntoAWallBeginsContinuesEveryStepAndEndsWithNormalsAwayFromTheWall) {
  const ColliderId wall = world.CreateCollider(Box({2, 2, 0}, {1, 4, 10}));  // face at x = 1.5
  BodySettings hero = Body({0, 0.9f, 0});
  // Locked rotation keeps the capsule upright, so its side meets the wall at a distance of 0.4
  // from its axis. A sleeping body might miss events, so it is kept awake, and without friction
  // neither floor nor wall holds it back.
  hero.rotationLocks = {true, true, true};
  hero.neverSleep = true;
  const BodyId body = world.CreateBody(hero);
  ColliderSettings capsule;
  capsule.shape = CapsuleShape{0.4f, 1.8f, 1};
  capsule.friction = 0.0f;
  const ColliderId heroCollider = world.CreateCollider(capsule, body);

  Recorder recorder;
  // Returns the hero's view of the wall and checks the wall's view on the way. End events are left
  // out of that check, since it needs contact points. The vertical velocity is carried over so
  // that gravity keeps working.
  const auto drive = [&](float vx, int steps) -> std::vector<ContactEvent> {
    std::vector<ContactEvent> seen;
    for (int i = 0; i < steps; ++i) {
      const Vec3 v = world.LinearVelocity(body);
      world.SetLinearVelocity(body, {vx, v.y, 0});
      Step(recorder);
      // Exactly one event per step for each side once the contact has begun.
      std::vector<ContactEvent> step = recorder.Take();
      for (const ContactEvent& e : step) {
        if (e.self == heroCollider && e.other == wall) seen.push_back(e);
        if (e.self == wall && e.other == heroCollider && e.phase != ContactPhase::End) {
          EXPECT_GT(e.pointCount, 0);
          EXPECT_GT(e.points[0].normal.x, 0.9f);
        }
      }
    }
    return seen;
  };

  // 60 steps at 3 m/s would cover 3.6 m; the wall at 1.1 m is met after about 19, which leaves
  // around 40 steps of contact and so more than 30 Stay events.
  const std::vector<ContactEvent> pressing = drive(3.0f, 60);
  ASSERT_FALSE(pressing.empty());
  EXPECT_EQ(pressing.front().phase, ContactPhase::Begin);
  // The wall was made without a body, so the hero is told of an empty body id.
  EXPECT_EQ(pressing.front().otherBody, BodyId{});
  EXPECT_EQ(pressing.front().selfBody, body);
  const auto firstStay = pressing.begin() + 1;
  EXPECT_GT(std::distance(firstStay, pressing.end()), 30);
  for (auto it = pressing.begin(); it != pressing.end(); ++it) {
    if (it != pressing.begin()) {
      EXPECT_EQ(it->phase, ContactPhase::Stay);
    }
    ASSERT_GT(it->pointCount, 0);
    EXPECT_LT(it->points[0].normal.x, -0.9f) << "the hero's normal points away from the wall";
  }
  EXPECT_NEAR(world.BodyPosition(body).x, 1.1f, 0.05f);

  // The contact from the first drive still lasts, so this list starts without a Begin and closes
  // with its only End.
  const std::vector<ContactEvent> leaving = drive(-3.0f, 20);
  ASSERT_FALSE(leaving.empty());
  EXPECT_EQ(leaving.back().phase, ContactPhase::End);
  EXPECT_EQ(std::count_if(leaving.begin(), leaving.end(), [](const ContactEvent& e) { return e.phase == ContactPhase::End; }), 1);
  EXPECT_EQ(std::count_if(leaving.begin(), leaving.end(), [](const ContactEvent& e) { return e.phase == ContactPhase::Begin; }), 0);
}

// The solver stops a body that creeps up to a wall flush against it, so that it never sinks in;
// it touches the wall all the same.
TEST_F(PhysicsWorldTest, ABodyStoppedFlushAgainstAWallTouchesIt) {
  const ColliderId wall = world.CreateCollider(Box({2, 2, 0}, {1, 4, 10}));  // face at x = 1.5
  // The capsule's side starts at 1.09 + 0.4 = 1.49, 1 cm short of the wall. At 0.3 m/s it comes 6
  // mm closer per step and arrives in the second one, too slowly to sink in noticeably. The 2 m/s
  // along z make it slide, so the contact has to last while its point moves.
  BodySettings hero = Body({1.09f, 0.9f, 0});
  hero.rotationLocks = {true, true, true};
  hero.neverSleep = true;
  const BodyId body = world.CreateBody(hero);
  ColliderSettings capsule;
  capsule.shape = CapsuleShape{0.4f, 1.8f, 1};
  capsule.friction = 0.0f;
  const ColliderId heroCollider = world.CreateCollider(capsule, body);

  Recorder recorder;
  std::vector<ContactPhase> phases;
  for (int i = 0; i < 30; ++i) {
    const Vec3 v = world.LinearVelocity(body);
    world.SetLinearVelocity(body, {0.3f, v.y, 2.0f});
    Step(recorder);
    for (ContactPhase p : PhasesFor(recorder.Take(), heroCollider, wall)) phases.push_back(p);
  }
  EXPECT_NEAR(world.BodyPosition(body).x, 1.1f, 0.01f);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), ContactPhase::Begin);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Begin), 1);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::End), 0);
}

TEST_F(PhysicsWorldTest, TriggersRaiseEnterStayAndExitAlsoWhenSwitchedOffOrRemovedDuringACallback) {
  ColliderSettings zone = Box({5, 1, 0}, {2, 2, 2});
  zone.isTrigger = true;
  const ColliderId trigger = world.CreateCollider(zone);
  // Without gravity the ball keeps to y = 1, clear of the floor, so every event in the first part
  // comes from the zone.
  const BodyId body = world.CreateBody(Body({0, 1, 0}, false));
  const ColliderId ball = world.CreateCollider(Sphere(0.5f), body);
  world.SetLinearVelocity(body, {5, 0, 0});

  // Straight through: x from 0 to 10 at 0.1 per step; overlapping while x is in (3.5, 6.5).
  Recorder recorder;
  std::vector<ContactPhase> ballSaw;
  std::vector<ContactPhase> zoneSaw;
  for (int i = 0; i < 100; ++i) {
    Step(recorder);
    const std::vector<ContactEvent> step = recorder.Take();
    for (const ContactEvent& e : step) EXPECT_EQ(e.kind, ContactKind::Trigger);
    for (ContactPhase p : PhasesFor(step, ball, trigger)) ballSaw.push_back(p);
    for (ContactPhase p : PhasesFor(step, trigger, ball)) zoneSaw.push_back(p);
  }
  // The overlap is 3 m long at 0.1 m per step, about 30 steps; 25 leaves room at both ends.
  ASSERT_GE(ballSaw.size(), 25u);
  EXPECT_EQ(ballSaw.front(), ContactPhase::Begin);
  EXPECT_EQ(ballSaw.back(), ContactPhase::End);
  EXPECT_TRUE(std::all_of(ballSaw.begin() + 1, ballSaw.end() - 1, [](ContactPhase p) { return p == ContactPhase::Stay; }));
  EXPECT_EQ(ballSaw, zoneSaw);

  // Back in, then the zone switches itself off from inside its own stay callback.
  world.SetBodyPose(body, {5, 1, 0}, Quat{1, 0, 0, 0});
  world.SetLinearVelocity(body, {0, 0, 0});
  int stays = 0;
  recorder.onEvent = [&](const ContactEvent& e) {
    // The count goes up only for the zone's own Stay events, because the conditions before it are
    // tested first. At the third, the zone is switched off while events are still being delivered.
    if (e.self == trigger && e.phase == ContactPhase::Stay && ++stays == 3) world.SetColliderEnabled(trigger, false);
  };
  Step(recorder, 10);
  // The ball still gets its third Stay, then one End, and nothing in the steps left of the ten.
  EXPECT_EQ(PhasesFor(recorder.events, ball, trigger),
            (std::vector<ContactPhase>{ContactPhase::Begin, ContactPhase::Stay, ContactPhase::Stay, ContactPhase::Stay,
                                       ContactPhase::End}));
  // Clears the record, so the lists compared below hold only the last part.
  recorder.Take();

  // On again; this time the ball's owner removes body and collider when it enters.
  recorder.onEvent = [&](const ContactEvent& e) {
    if (e.self == ball && e.phase == ContactPhase::Begin) {
      // Removing a body does not remove its colliders, so the ball is taken away explicitly, and
      // first, while its body still exists.
      world.RemoveCollider(ball);
      world.RemoveBody(body);
    }
  };
  world.SetColliderEnabled(trigger, true);
  Step(recorder, 5);
  // Both sides are told of the end although the ball no longer exists. Its old id still serves for
  // the comparison, being a plain value.
  EXPECT_EQ(PhasesFor(recorder.events, ball, trigger), (std::vector<ContactPhase>{ContactPhase::Begin, ContactPhase::End}));
  EXPECT_EQ(PhasesFor(recorder.events, trigger, ball), (std::vector<ContactPhase>{ContactPhase::Begin, ContactPhase::End}));
  EXPECT_FALSE(world.Exists(body));
}

TEST_F(PhysicsWorldTest, AMovingTriggerNoticesASleepingBodyAndDoesNotFlickerOnTheFloorItGrazes) {
  const BodyId crate = world.CreateBody(Body({0, 0.5f, 0}));
  const ColliderId crateCollider = world.CreateCollider(Box({0, 0, 0}, {1, 1, 1}), crate);
  Recorder recorder;
  Step(recorder, 300);
  // If the crate were still awake, the last check could not show that the trigger leaves it
  // asleep.
  ASSERT_FALSE(world.IsAwake(crate));
  recorder.Take();

  // A sphere resting its bottom exactly on the floor, carried across the crate.
  BodySettings carrier = Body({5, 0.5f, 0});
  carrier.type = BodyType::Kinematic;
  const BodyId mover = world.CreateBody(carrier);
  ColliderSettings sphere = Sphere(0.5f);
  sphere.isTrigger = true;
  const ColliderId trigger = world.CreateCollider(sphere, mover);
  std::vector<ContactEvent> seen;
  for (int i = 0; i < 100; ++i) {
    // Runs from x = 5 to 0.05. The crate ends at x = 0.5, so the sphere reaches it at x = 1, after
    // about 80 steps.
    world.MoveBodyPosition(mover, {5.0f - 0.05f * static_cast<float>(i), 0.5f, 0});
    Step(recorder);
    for (const ContactEvent& e : recorder.Take()) seen.push_back(e);
  }
  EXPECT_EQ(PhasesFor(seen, trigger, crateCollider).front(), ContactPhase::Begin);
  const std::vector<ContactPhase> onFloor = PhasesFor(seen, trigger, floor);
  EXPECT_EQ(std::count(onFloor.begin(), onFloor.end(), ContactPhase::Begin), 1);
  EXPECT_EQ(std::count(onFloor.begin(), onFloor.end(), ContactPhase::End), 0);
  EXPECT_FALSE(world.IsAwake(crate)) << "noticing it does not wake it";
}

TEST_F(PhysicsWorldTest, RayCastsHonourTheMaskSkipTriggersAndTheCastersOwnBody) {
  const ColliderId near = world.CreateCollider(Box({0, 1, 5}, {4, 4, 1}, 1));   // face at z = 4.5
  const ColliderId far = world.CreateCollider(Box({0, 1, 10}, {4, 4, 1}, 2));   // face at z = 9.5
  // Lies in front of the near wall, from z = 1.5 to 2.5, and on the same layer: if triggers
  // counted, the ray would stop at 1.5 instead of 4.5.
  ColliderSettings zone = Box({0, 1, 2}, {4, 4, 1}, 1);
  zone.isTrigger = true;
  world.CreateCollider(zone);
  const BodyId caster = world.CreateBody(Body({0, 1, 0}, false));
  // The ray starts at the centre of this sphere, on a layer the first mask includes; only passing
  // the caster's body to RayCast keeps it out.
  world.CreateCollider(Sphere(0.5f, {0, 0, 0}, 1), caster);

  struct Case {
    const char* name;
    std::uint32_t mask;
    ColliderId expected;
    float distance;
  };
  const Case cases[] = {
      {"every layer", kAllLayers, near, 4.5f},
      {"only the far wall's layer", LayerBit(2), far, 9.5f},
      {"a layer nobody is on", LayerBit(3), ColliderId{}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction has length 1 and the ray starts at z = 0, so the distance equals the z of the
    // hit point.
    const auto hit = world.RayCast({0, 1, 0}, {0, 0, 1}, 20.0f, c.mask, caster);
    // An empty id in the table stands for a case where nothing may be hit.
    if (c.expected.IsNone()) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_LT(hit->normal.z, -0.99f);
  }
  // The nearest wall is 4.5 away and the ray ends at 4.
  EXPECT_FALSE(world.RayCast({0, 1, 0}, {0, 0, 1}, 4.0f, kAllLayers, caster).has_value()) << "too short to reach";
}

TEST_F(PhysicsWorldTest, SphereOverlapListsSolidCollidersInCreationOrder) {
  const std::uint32_t mask = LayerBit(3);
  // Placed so that neither space nor storage order matches creation order.
  const ColliderId removed = world.CreateCollider(Sphere(0.5f, {0, 1, 0}, 3));
  const BodyId body = world.CreateBody(Body({1, 1, 0}, false));
  const ColliderId b = world.CreateCollider(Box({0, 0, 0}, {1, 1, 1}, 3), body);
  const ColliderId c = world.CreateCollider(Box({-1, 1, 0}, {1, 1, 1}, 3));
  ColliderSettings zone = Sphere(1.0f, {0, 1, 0}, 3);
  zone.isTrigger = true;
  world.CreateCollider(zone);
  // Within reach but on layer 4, so the mask alone has to leave it out.
  world.CreateCollider(Sphere(0.5f, {0, 1, 0.5f}, 4));
  world.RemoveCollider(removed);
  const ColliderId d = world.CreateCollider(Sphere(0.5f, {0, 1, -1}, 3));  // takes the freed slot
  world.CreateCollider(Sphere(0.5f, {0, 1, 8}, 3));                        // out of reach

  std::vector<ColliderId> found;
  world.OverlapSphere({0, 1, 0}, 2.0f, mask, found);
  // The last collider sits in the slot of the one removed, which was created first. Listing by
  // slot would give d, b, c; listing by creation gives b, c, d.
  EXPECT_EQ(found, (std::vector<ColliderId>{b, c, d}));
  // The vector still holds three ids, so this also shows that a query clears what it is given. A
  // mask of 0 matches no layer.
  world.OverlapSphere({0, 1, 0}, 2.0f, 0, found);
  EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsWorldTest, ExplosionForceFallsOffLinearlyWithDistanceAndIgnoresMass) {
  struct Case {
    Vec3 position;
    float mass;
    float expectedSpeed;
  };
  // Force 8, radius 4, centred at (0, 1, 0).
  const Case cases[] = {
      {{1, 1, 0}, 1.0f, 6.0f},
      {{0, 1, -3}, 20.0f, 2.0f},
      {{0, 5, 0}, 1.0f, 0.0f},
      {{5, 1, 0}, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    BodySettings settings = Body(c.position, false);
    settings.mass = c.mass;
    const BodyId body = world.CreateBody(settings);
    world.CreateCollider(Sphere(0.25f), body);
    // The speed is read without a step in between, so neither damping nor other bodies can change
    // it, and bodies left from earlier cases do no harm.
    world.AddExplosionForce(body, 8.0f, {0, 1, 0}, 4.0f, ForceMode::VelocityChange);
    const Vec3 v = world.LinearVelocity(body);
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-4f);
    // A body that was not pushed has no direction, and normalising a zero vector would give NaN.
    if (c.expectedSpeed > 0) {
      EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(c.position - Vec3{0, 1, 0})), 0.999f);
    }
  }
}

// Joints: a limb of 1 m hanging below an anchor 2 m up, its centre 0.5 m below the anchor.
class JointTest : public PhysicsWorldTest {
 protected:
  static constexpr Vec3 kAnchor{0, 2, 0};

  // A limb of its own, away from those of earlier cases (a removed body's colliders stay).
  BodyId Limb() {
    // Limbs stand 3 m apart along x: the first hangs at x = 0, the second at x = 3. The member
    // anchor moves along and always belongs to the latest limb, so Limb() has to come before the
    // joint's settings are filled in.
    anchor = kAnchor + Vec3{3.0f * static_cast<float>(limbs++), 0, 0};
    BodySettings settings = Body(anchor - Vec3{0, 0.5f, 0});
    // Damping would eat up the swing, and the limb might never reach the limit under test.
    settings.angularDamping = 0.0f;
    const BodyId limb = world.CreateBody(settings);
    // 1 m long around the body's origin, so the upper end is at the anchor and the lower one at y
    // = 1, clear of the floor.
    world.CreateCollider(Box({0, 0, 0}, {0.2f, 1.0f, 0.2f}), limb);
    return limb;
  }

  // Runs steps, giving back the largest angle in degrees by which the limb leaned from
  // hanging straight down, measured in the plane across the given axis.
  float LargestLean(BodyId limb, Vec3 acrossAxis, int steps) {
    Recorder recorder;
    float largest = 0.0f;
    for (int i = 0; i < steps; ++i) {
      Step(recorder);
      // Drops the part of the offset along the axis, which must have length 1, and measures the
      // rest against straight down. An offset of (0.171, -0.470, 0) across z, for example, gives
      // 20 degrees. The clamp keeps a dot product rounded just past 1 from turning acos into NaN.
      Vec3 down = world.BodyPosition(limb) - anchor;
      down -= acrossAxis * glm::dot(down, acrossAxis);
      if (glm::length(down) < 1e-4f) continue;
      largest = std::max(largest, glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(down), Vec3{0, -1, 0}), -1.0f, 1.0f))));
    }
    return largest;
  }

  // Distance between the joint's anchor as seen from either body: 0 while the joint holds
  // perfectly, growing as they part.
  float Gap(JointId joint) const { return glm::length(world.JointAnchor(joint) - world.ConnectedAnchor(joint)); }

  Vec3 anchor = kAnchor;
  int limbs = 0;
};

TEST_F(JointTest, AHingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
  // The same push runs with and without limits. The free swing has to pass 50 degrees, which shows
  // that the push is strong enough for the 30 degree limit to matter.
  for (const bool useLimits : {false, true}) {
    SCOPED_TRACE(useLimits ? "limited to 30 degrees" : "free");
    const BodyId limb = Limb();
    JointSettings hinge;
    hinge.body = limb;
    hinge.anchor = anchor;
    hinge.axis = {0, 0, 1};
    hinge.useLimits = useLimits;
    hinge.lowerLimit = -30.0f;
    hinge.upperLimit = 30.0f;
    const JointId joint = world.CreateJoint(hinge);
    ASSERT_TRUE(world.Exists(joint));
    EXPECT_FLOAT_EQ(world.HingeAngle(joint), 0.0f) << "the pose it was made in";
    // Pushed along x and z: the hinge lets it swing in the x-y plane only.
    world.AddForce(limb, {3, 0, 2}, ForceMode::VelocityChange);
    Recorder recorder;
    float largestAngle = 0.0f;
    float largestGap = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Step(recorder);
      largestAngle = std::max(largestAngle, std::abs(world.HingeAngle(joint)));
      largestGap = std::max(largestGap, Gap(joint));
      // The push has a z part of 2 m/s; the hinge has to absorb it entirely, as its axis is z.
      EXPECT_NEAR(world.BodyPosition(limb).z, 0.0f, 0.01f);
    }
    EXPECT_LT(largestGap, 0.03f) << "also in the jolt at a limit";
    if (useLimits) {
      EXPECT_NEAR(largestAngle, 30.0f, 4.0f);
    } else {
      EXPECT_GT(largestAngle, 50.0f);
    }
    // Only the body is removed, never the joint, so the check that follows shows that the world
    // did it.
    world.RemoveBody(limb);
    EXPECT_FALSE(world.Exists(joint)) << "a joint goes with its body";
  }
}

TEST_F(JointTest, AConeTwistHoldsEachSwingWithinItsOwnSpan) {
  struct Case {
    const char* name;
    Vec3 push;
    Vec3 acrossAxis;  // the push swings the limb in the plane across this axis
    float span;
  };
  // Twisting about the limb (down), the first swing about z, the second about x.
  const Case cases[] = {{"first swing", {3, 0, 0}, {0, 0, 1}, 20.0f}, {"second swing", {0, 0, 3}, {1, 0, 0}, 50.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BodyId limb = Limb();
    JointSettings cone;
    cone.type = JointType::ConeTwist;
    cone.body = limb;
    cone.anchor = anchor;
    cone.axis = {0, -1, 0};
    cone.swingAxis = {0, 0, 1};
    cone.swingSpan1 = 20.0f;
    cone.swingSpan2 = 50.0f;
    cone.twistSpan = 10.0f;
    const JointId joint = world.CreateJoint(cone);
    world.AddForce(limb, c.push, ForceMode::VelocityChange);
    EXPECT_NEAR(LargestLean(limb, c.acrossAxis, 60), c.span, 4.0f);
    EXPECT_LT(Gap(joint), 0.02f);
  }
}

TEST_F(JointTest, AJointHoldsThroughTheChangesOfItsBodies) {
  // A hip body without colliders, held still, and a thigh hinged below it that has none yet:
  // the way a ragdoll waits inside a living guard.
  BodySettings hipSettings = Body(kAnchor + Vec3{0, 0.2f, 0});
  hipSettings.type = BodyType::Kinematic;
  const BodyId hip = world.CreateBody(hipSettings);
  const BodyId thigh = world.CreateBody(Body(kAnchor - Vec3{0, 0.5f, 0}));
  JointSettings hinge;
  hinge.body = thigh;
  hinge.connectedBody = hip;
  hinge.anchor = kAnchor;
  hinge.axis = {1, 0, 0};
  const JointId joint = world.CreateJoint(hinge);
  ASSERT_TRUE(world.Exists(joint));
  Recorder recorder;
  Step(recorder, 10);
  EXPECT_LT(Gap(joint), 0.02f) << "between a kinematic body and one without shape";

  // The thigh's first collider moves its centre of mass away from its object's origin.
  world.CreateCollider(Box({0, -0.3f, 0}, {0.2f, 0.6f, 0.2f}), thigh);
  world.AddForce(thigh, {0, 0, 4}, ForceMode::VelocityChange);
  Step(recorder, 30);
  EXPECT_LT(Gap(joint), 0.02f) << "after the body's shape changed";

  // Takes the thigh out of the simulation and back, then turns the hip dynamic and gives it a
  // shape. The joint has to survive each change without being made again.
  world.SetBodyEnabled(thigh, false);
  world.SetBodyEnabled(thigh, true);
  world.SetBodyType(hip, BodyType::Dynamic);
  world.CreateCollider(Box({0, 0, 0}, {0.4f, 0.4f, 0.4f}), hip);
  Step(recorder, 30);
  EXPECT_LT(Gap(joint), 0.03f) << "after leaving the simulation and coming back, and the hip set free";
  EXPECT_LT(world.BodyPosition(hip).y, kAnchor.y) << "the freed hip falls, the thigh with it";

  // The joint is switched off before the hip is set to y = 4; otherwise it would pull the thigh
  // along and no gap could open. Its anchors can still be read while it is off.
  world.SetJointEnabled(joint, false);
  world.SetBodyType(hip, BodyType::Kinematic);
  world.SetBodyPose(hip, {0, 4, 0}, Quat{1, 0, 0, 0});
  Step(recorder, 30);
  EXPECT_GT(Gap(joint), 1.0f) << "a joint switched off holds nothing";
  world.SetJointEnabled(joint, true);
  EXPECT_TRUE(world.JointEnabled(joint));

  world.RemoveBody(hip);
  EXPECT_FALSE(world.Exists(joint)) << "a joint goes with its connected body too";
  Step(recorder, 5);
  JointSettings toItself = hinge;
  toItself.connectedBody = thigh;
  // A joint that cannot be made gives back an id that does not exist, so callers can test the
  // result with Exists. The same goes for a connected body already removed, where even a checked
  // build does not stop.
  EXPECT_FALSE(world.Exists(world.CreateJoint(toItself)));
  toItself.connectedBody = hip;
  EXPECT_FALSE(world.Exists(world.CreateJoint(toItself))) << "to a body that is gone";
}

// Using the id of a removed record is the caller's fault: checked builds (debug, sanitizers)
// stop right there; optimised builds ignore it, and the record that took its slot is left alone.
TEST_F(PhysicsWorldTest, AnIdOfARemovedRecordStopsACheckedBuildAndNeverReachesTheSlotsNewRecord) {
  const BodyId body = world.CreateBody(Body({0, 1, 0}, false));
  const ColliderId collider = world.CreateCollider(Sphere(0.5f), body);
  world.RemoveCollider(collider);
  world.RemoveBody(body);
  const BodyId newBody = world.CreateBody(Body({3, 1, 0}, false));
  const ColliderId newCollider = world.CreateCollider(Sphere(0.5f, {0, 0, 0}, 2), newBody);
  // The rest of the test depends on old and new ids sharing a slot, hence the ASSERT.
  ASSERT_EQ(newBody.index, body.index) << "the slot is reused";
  ASSERT_EQ(newCollider.index, collider.index);
  // The index is the same, so the id must carry something more that tells the two bodies apart.
  EXPECT_NE(newBody, body);
  EXPECT_FALSE(world.Exists(body));
  EXPECT_FALSE(world.Exists(collider));

  // Each use is wrapped in a function so that it runs only inside the loop, where a death can be
  // caught and matched against its message.
  struct Case {
    const char* name;
    std::function<void()> use;
    const char* message;
  };
  const Case cases[] = {
      {"setting a velocity", [&] { world.SetLinearVelocity(body, {1, 0, 0}); }, "stale body id"},
      {"reading a position", [&] { static_cast<void>(world.BodyPosition(body)); }, "stale body id"},
      {"removing a body twice", [&] { world.RemoveBody(body); }, "stale body id"},
      {"attaching a collider", [&] { world.CreateCollider(Sphere(0.5f), body); }, "stale body id"},
      {"skipping a body in a ray cast", [&] { world.RayCast({0, 1, -5}, {0, 0, 1}, 10, kAllLayers, body); },
       "stale body id"},
      {"moving a collider to a layer", [&] { world.SetColliderLayer(collider, 3); }, "stale collider id"},
      {"reading a collider's body", [&] { static_cast<void>(world.ColliderBody(collider)); }, "stale collider id"},
      {"removing a collider twice", [&] { world.RemoveCollider(collider); }, "stale collider id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked builds run the call in a child process that dies with the message, so this world
    // stays as it was. Other builds run it right here, and the checks after the loop show whether
    // it touched the new records.
    if constexpr (kCheckStaleIds) EXPECT_DEATH(c.use(), c.message);
    else c.use();
  }
  EXPECT_EQ(world.LinearVelocity(newBody), Vec3{0.0f});
  EXPECT_NEAR(world.BodyPosition(newBody).x, 3.0f, 1e-6f);
  // The new collider was put on layer 2 and the stale call asks for 3, so a call that reached the
  // slot would show here.
  EXPECT_EQ(world.ColliderLayer(newCollider), 2);
  EXPECT_EQ(world.ColliderBody(newCollider), newBody);
}

}  // namespace
}  // namespace engine
