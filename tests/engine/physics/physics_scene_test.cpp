// The physics components in a scene: bodies and their objects stay in step, and contacts and
// triggers reach the listeners on the collider's object and on its body's object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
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
  void OnTriggerEnter(Collider& other) override { heard.push_back("trigger enter " + other.GetObject().Name()); }
  void OnTriggerExit(Collider& other) override { heard.push_back("trigger exit " + other.GetObject().Name()); }

  void Note(const char* what, const Collision& c) {
    heard.push_back(std::string(what) + " " + c.collider.GetObject().Name());
    if (!c.contacts.empty()) normals.push_back(c.contacts.front().normal);
  }
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  std::vector<std::string> heard;
  std::vector<Vec3> normals;
};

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

  Listener& ListenerOn(std::string_view path) { return *h.Get<Listener>(path); }

  // One physics step per frame, the hero driven sideways as its movement code would.
  void Drive(float vx, int frames) {
    for (int i = 0; i < frames; ++i) {
      hero->SetVelocity({vx, hero->Velocity().y, 0});
      h.Step(1, 0.02f);
    }
  }

  Harness h;
  RigidBody* hero = nullptr;
};

TEST_F(PhysicsScene, ContactsReachTheCollidersObjectAndItsBodysObjectWithNormalsAwayFromTheWall) {
  Drive(3.0f, 40);
  EXPECT_NEAR(hero->GetTransform().Position().x, 1.1f, 0.05f) << "the object follows its body";
  EXPECT_NEAR(hero->GetTransform().Position().y, 0.0f, 0.05f);

  for (const char* path : {"Hero", "Hero/Body"}) {
    SCOPED_TRACE(path);
    Listener& l = ListenerOn(path);
    std::vector<std::string> wallEvents;
    for (const std::string& e : l.heard) {
      if (e.ends_with(" Wall")) wallEvents.push_back(e);
    }
    ASSERT_GT(wallEvents.size(), 10u);
    EXPECT_EQ(wallEvents.front(), "enter Wall");
    EXPECT_EQ(std::count(wallEvents.begin() + 1, wallEvents.end(), "stay Wall"), static_cast<long>(wallEvents.size() - 1));
  }
  Listener& wall = ListenerOn("Wall");
  ASSERT_FALSE(wall.heard.empty());
  EXPECT_EQ(wall.heard.front(), "enter Body");
  EXPECT_GT(wall.normals.front().x, 0.9f) << "the wall's normal points away from the hero";
  const std::vector<Vec3>& heroNormals = ListenerOn("Hero/Body").normals;
  EXPECT_TRUE(std::any_of(heroNormals.begin(), heroNormals.end(), [](Vec3 n) { return n.x < -0.9f; }));

  ListenerOn("Hero").Take();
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
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger enter Zone"}));
  EXPECT_EQ(ListenerOn("Zone").Take(), (std::vector<std::string>{"trigger enter Ball"}));

  h.Find("Zone")->SetActive(false);
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger exit Zone"})) << "at once";
  h.Step(2, 0.02f);
  EXPECT_TRUE(ListenerOn("Ball").heard.empty());

  h.Find("Zone")->SetActive(true);
  h.Step(1, 0.02f);
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger enter Zone"}));
  h.Find("Zone")->Destroy();
  h.Step(1, 0.02f);
  EXPECT_EQ(ListenerOn("Ball").Take(), (std::vector<std::string>{"trigger exit Zone"}));
  h.Step(2, 0.02f);
  EXPECT_TRUE(ListenerOn("Ball").heard.empty());
}

}  // namespace
}  // namespace engine
