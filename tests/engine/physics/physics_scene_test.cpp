// The physics components in a scene: bodies and their objects stay in step, and contacts and
// triggers reach the listeners on the collider's object and on its body's object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Notes what it hears as "<own object> <what> <other object>".
class Listener final : public Component, public ContactListener {
 public:
  void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
  void OnCollisionStay(const Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("exit", c); }
  // Triggers come with the other collider alone, so they add nothing to normals.
  void OnTriggerEnter(Collider& other) override { heard.push_back("trigger enter " + other.GetObject().Name()); }
  void OnTriggerExit(Collider& other) override { heard.push_back("trigger exit " + other.GetObject().Name()); }

  // Names the other side by its collider's object, not by its body's: the wall hears "Body", never
  // "Hero". A normal is noted only when the event carries contacts, so the entries of normals do
  // not line up with those of heard.
  void Note(const char* what, const Collision& c) {
    heard.push_back(std::string(what) + " " + c.collider.GetObject().Name());
    if (!c.contacts.empty()) normals.push_back(c.contacts.front().normal);
  }
  // Hands over what was heard and leaves the list empty, so the next call gives only newer events.
  // The normals are kept.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  std::vector<std::string> heard;
  std::vector<Vec3> normals;
};

// The capsule is 1.8 high with its centre at 0.9, so Hero's origin is at its feet, on the floor at
// y = 0. The wall's near face is at x = 2 - 0.5 = 1.5, which stops a capsule of radius 0.4 at x =
// 1.1. Zone and Ball share one position and the ball has no gravity, so they overlap from the
// start without moving.
constexpr const char* kLevel = R"({
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ {"type": "BoxCollider"} ] },
    { "name": "Wall", "position": [2, 2, 0], "components": [ {"type": "BoxCollider", "_size": [1, 4, 10]}, {"type": "Listener"} ] },
    { "name": "Hero", "position": [0, 0, 0], "components": [
        {"type": "RigidBody", "_freezeRotationX": true, "_freezeRotationY": true, "_freezeRotationZ": true},
        {"type": "Listener"} ],
      "children": [
        { "name": "Body", "components": [ {"type": "CapsuleCollider", "_center": [0, 0.9, 0], "_radius": 0.4, "_height": 1.8, "_friction": 0}, {"type": "Listener"} ] }
      ] },
    { "name": "Zone", "position": [-4, 1, 0], "components": [ {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 2]}, {"type": "Listener"} ] },
    { "name": "Ball", "position": [-4, 1, 0], "components": [ {"type": "RigidBody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.3}, {"type": "Listener"} ] }
  ]
})";

// Loads kLevel into a fresh harness for each test. Listener is registered under the name the scene
// text uses, and this happens in the install callback because the text can only be resolved after
// it. The hero's body is looked up once, since nearly every step of a drive needs it.
class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene()
      : h({}, [](Engine& e) {
          RegisterPhysicsComponents(e.Registry());
          e.Registry().Add<Listener>("Listener");
          e.AddSystem<Physics>(e);
        }) {
    h.LoadSceneText(kLevel);
    hero = h.Get<RigidBody>("Hero");
  }

  // The path must lead to an object with a Listener, as the result is dereferenced unchecked.
  // Children are reached with a slash, as in "Hero/Body".
  Listener& ListenerOn(std::string_view path) { return *h.Get<Listener>(path); }

  // One physics step per frame, the hero driven sideways as its movement code would.
  void Drive(float vx, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Keeps the vertical velocity the simulation has given the body; setting it to 0 each frame
      // would undo gravity. The sideways speed is set anew because the wall takes it away in every
      // step.
      hero->SetVelocity({vx, hero->Velocity().y, 0});
      h.Step(1, 0.02f);
    }
  }

  Harness h;
  RigidBody* hero = nullptr;
};

TEST_F(PhysicsScene, ContactsReachTheCollidersObjectAndItsBodysObjectWithNormalsAwayFromTheWall) {
  // Unhindered, 40 frames of 0.02 s at 3 m/s would cover 2.4 m. The wall is met after about 19 of
  // them, which leaves some 20 frames of contact for the count of more than 10 events below.
  Drive(3.0f, 40);
  EXPECT_NEAR(hero->GetTransform().Position().x, 1.1f, 0.05f) << "the object follows its body";
  EXPECT_NEAR(hero->GetTransform().Position().y, 0.0f, 0.05f);

  // Hero carries the body and Hero/Body the collider; both have to hear the same sequence.
  for (const char* path : {"Hero", "Hero/Body"}) {
    SCOPED_TRACE(path);
    Listener& l = ListenerOn(path);
    std::vector<std::string> wallEvents;
    for (const std::string& e : l.heard) {
      // The capsule also stands on the floor, so only what concerns the wall is picked out.
      if (e.ends_with(" Wall")) wallEvents.push_back(e);
    }
    ASSERT_GT(wallEvents.size(), 10u);
    EXPECT_EQ(wallEvents.front(), "enter Wall");
    // After the single enter there must be nothing but stays: a second enter or an exit would make
    // the count fall short.
    EXPECT_EQ(std::count(wallEvents.begin() + 1, wallEvents.end(), "stay Wall"), static_cast<long>(wallEvents.size() - 1));
  }
  Listener& wall = ListenerOn("Wall");
  ASSERT_FALSE(wall.heard.empty());
  EXPECT_EQ(wall.heard.front(), "enter Body");
  EXPECT_GT(wall.normals.front().x, 0.9f) << "the wall's normal points away from the hero";
  const std::vector<Vec3>& heroNormals = ListenerOn("Hero/Body").normals;
  // The list mixes normals from the floor and the wall, so it is enough that one of them points
  // towards -x.
  EXPECT_TRUE(std::any_of(heroNormals.begin(), heroNormals.end(), [](Vec3 n) { return n.x < -0.9f; }));

  ListenerOn("Hero").Take();
  // 20 frames at -3 m/s take the hero 1.2 m back, well clear of the wall, and that has to give a
  // single exit.
  Drive(-3.0f, 20);
  const std::vector<std::string> leaving = ListenerOn("Hero").Take();
  EXPECT_EQ(std::count(leaving.begin(), leaving.end(), "exit Wall"), 1);

  // Moving the object by its transform moves its collider.
  hero->GetTransform().SetPosition({1.2f, 0, 0});
  h.Step(1, 0.02f);
  const std::vector<std::string> teleported = ListenerOn("Wall").Take();
  EXPECT_NE(std::find(teleported.begin(), teleported.end(), "enter Body"), teleported.end());
}

TEST_F(PhysicsScene, TriggerExitsComeWhenTheZoneIsDeactivatedOrDestroyed) {
  h.Step(2, 0.02f);
  // Two steps have run, so the exact list also rules out a second enter while the overlap lasts.
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger enter Zone"}));
  EXPECT_EQ(ListenerOn("Zone").Take(), (std::vector<std::string>{"trigger enter Ball"}));

  h.Find("Zone")->SetActive(false);
  // No step lies between the deactivation and this check: the exit is delivered from within
  // SetActive. The two steps that follow make sure it is not sent once more.
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger exit Zone"})) << "at once";
  h.Step(2, 0.02f);
  EXPECT_TRUE(ListenerOn("Ball").heard.empty());

  h.Find("Zone")->SetActive(true);
  h.Step(1, 0.02f);
  // Deactivating ended the overlap for good, so coming back counts as a new enter although neither
  // object has moved.
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger enter Zone"}));
  h.Find("Zone")->Destroy();
  // For a destroyed zone the exit is looked for after a step, not straight after the call as with
  // SetActive.
  h.Step(1, 0.02f);
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger exit Zone"}));
  h.Step(2, 0.02f);
  EXPECT_TRUE(ListenerOn("Ball").heard.empty());
}

// A figure of three bodies standing still, its colliders off, as a ragdoll waits; then let go.
constexpr const char* kFigure = R"({
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ {"type": "BoxCollider"} ] },
    { "name": "Figure", "position": [5, 0, 0], "children": [
      { "name": "Hips", "position": [0, 1, 0], "components": [
          {"type": "RigidBody", "_isKinematic": true, "_mass": 10},
          {"type": "BoxCollider", "enabled": false, "_size": [0.4, 0.3, 0.3]} ] },
      { "name": "Torso", "position": [0, 1.45, 0], "components": [
          {"type": "RigidBody", "_isKinematic": true, "_mass": 15},
          {"type": "BoxCollider", "enabled": false, "_size": [0.45, 0.6, 0.3]},
          {"type": "ConeTwistJoint", "_connectedBody": "Figure/Hips", "_anchor": [0, -0.3, 0], "_axis": [0, 1, 0],
           "_swingAxis": [1, 0, 0], "_swingSpan1": 30, "_swingSpan2": 20, "_twistSpan": 15} ] },
      { "name": "Leg", "position": [0.12, 0.5, 0], "components": [
          {"type": "RigidBody", "_isKinematic": true, "_mass": 5},
          {"type": "BoxCollider", "enabled": false, "_size": [0.15, 0.8, 0.15]},
          {"type": "HingeJoint", "_connectedBody": "Figure/Hips", "_anchor": [0, 0.4, 0], "_axis": [1, 0, 0],
           "_useLimits": true, "_lowerLimit": -90, "_upperLimit": 20} ] }
    ] }
  ]
})";

// The parts meet at their joints from the start: the torso's anchor is at 1.45 - 0.3 = 1.15, the
// top of the hips, and the leg's at 0.5 + 0.4 = 0.9. The steps before the release show that
// kinematic parts neither fall nor lose their joints.
TEST(PhysicsJoints, AFigureLetGoFallsOnItsJointsAndSettles) {
  Harness h({}, [](Engine& e) {
    RegisterPhysicsComponents(e.Registry());
    e.AddSystem<Physics>(e);
  });
  h.LoadSceneText(kFigure);
  h.Step(3, 0.02f);
  const char* parts[] = {"Figure/Hips", "Figure/Torso", "Figure/Leg"};
  Joint* joints[] = {h.Get<ConeTwistJoint>("Figure/Torso"), h.Get<HingeJoint>("Figure/Leg")};
  const PhysicsWorld& world = h.GetEngine().GetSystem<Physics>()->World();
  for (Joint* joint : joints) EXPECT_TRUE(joint->IsHolding());
  EXPECT_NEAR(h.Find("Figure/Torso")->GetTransform().Position().y, 1.45f, 1e-4f) << "kinematic parts stay put";

  // Let go with a push, as a guard's death does.
  for (const char* part : parts) {
    // The push comes last, because forces do not move a body while it is kinematic. VelocityChange
    // leaves mass out of account, so parts of 10, 15 and 5 all start at 3 m/s and the joints are
    // not torn by the push itself.
    h.Get<BoxCollider>(part)->SetEnabled(true);
    RigidBody& body = *h.Get<RigidBody>(part);
    body.SetKinematic(false);
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
  }
  float largestGap = 0.0f;
  // 200 steps are 4 s. The gap is taken after every one of them, so a joint that comes apart for a
  // moment in the fall is noticed even if it closes again.
  for (int i = 0; i < 200; ++i) {
    h.Step(1, 0.02f);
    for (Joint* joint : joints)
      largestGap = std::max(largestGap, glm::length(world.JointAnchor(joint->Id()) - world.ConnectedAnchor(joint->Id())));
  }
  EXPECT_LT(largestGap, 0.05f);
  // The hinge's limits are -90 and 20 degrees; 4 degrees of slack on either side allow for the
  // solver.
  const float kneeAngle = h.Get<HingeJoint>("Figure/Leg")->Angle();
  EXPECT_GE(kneeAngle, -94.0f);
  EXPECT_LE(kneeAngle, 24.0f);
  EXPECT_LT(h.Find("Figure/Torso")->GetTransform().Position().y, 0.5f) << "fallen";
  EXPECT_GT(h.Find("Figure/Torso")->GetTransform().Position().z, 0.1f) << "pushed along +z";
  for (const char* part : parts) {
    SCOPED_TRACE(part);
    // This is the height of the part's origin, which is the middle of its box, so even a part
    // lying flat stays above 0.
    EXPECT_GT(h.Find(part)->GetTransform().Position().y, 0.0f) << "on the floor, not through it";
    EXPECT_TRUE(h.Get<RigidBody>(part)->IsSleeping()) << "settled";
  }

  // A part switched off lets go; its joint comes back when it does.
  h.Find("Figure/Leg")->SetActive(false);
  // Both switches take effect at once, with no step in between.
  EXPECT_FALSE(joints[1]->IsHolding());
  h.Find("Figure/Leg")->SetActive(true);
  EXPECT_TRUE(joints[1]->IsHolding());
  h.Find("Figure/Hips")->Destroy();
  h.Step(1, 0.02f);
  // The joint is a component of Torso, so the pointer is still valid after Hips is gone; it only
  // has nothing left to hold.
  EXPECT_FALSE(joints[0]->IsHolding()) << "gone with the body it held";
}

TEST(PhysicsJoints, AJointWithoutABodyOnItsObjectIsALoadError) {
  Harness h({}, [](Engine& e) {
    RegisterPhysicsComponents(e.Registry());
    e.AddSystem<Physics>(e);
  });
  try {
    // Arm is wrong here too, but the error expected is that of Sign, the earlier object. Arm's own
    // fault is reached by loading it alone below.
    h.LoadSceneText(R"({"objects": [{"name": "Sign", "components": [{"type": "HingeJoint", "_axis": [0, 0, 1]}]},
                                     {"name": "Arm", "components": [{"type": "RigidBody"},
                                        {"type": "ConeTwistJoint", "_axis": [0, 1, 0], "_swingAxis": [0, 2, 0]}]}]})");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "test: Sign: HingeJoint._connectedBody: a joint needs a RigidBody on its own object");
  }
  try {
    // The swing axis (0, 2, 0) differs from the axis (0, 1, 0) in length only. Being parallel they
    // span no plane for the swing, so the check has to go by direction.
    h.LoadSceneText(R"({"objects": [{"name": "Arm", "components": [{"type": "RigidBody"},
                                        {"type": "ConeTwistJoint", "_axis": [0, 1, 0], "_swingAxis": [0, 2, 0]}]}]})");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "test: Arm: ConeTwistJoint._swingAxis: must lie across _axis");
  }
}

}  // namespace
}  // namespace engine
