// The container binds a scene's services and injects every component before anything is
// created or enabled; copies through the container are injected, plain copies are not.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/app/Harness.h"
#include "engine/scene/Installer.h"

namespace {

using probe::Journal;

// Carries nothing; the tests only ask which instance was handed over.
class Clock : public engine::Component {};

class ClockInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<ClockInstaller>& f) { f.Field("_clock", &ClockInstaller::_clock); }
  // The handle must already lead to its Clock. kScene lists that object last, so references across
  // the scene have to be resolved before any bindings are installed.
  void InstallBindings(engine::Container& c) override { c.Bind<Clock>(*_clock); }
  engine::Handle<Clock> _clock;
};

class NeedsClock : public engine::Component {
 public:
  static void Describe(engine::Fields<NeedsClock>& f) { f.Field("_id", &NeedsClock::_id); }
  // The parameter types decide what is looked up. Clock has to be bound by an installer, while no
  // installer here binds Container: it resolves to the scene's own.
  void Construct(Clock& clock, engine::Container& container) {
    Journal().push_back(_id + ".construct");
    clock_ = &clock;
    container_ = &container;
  }
  void OnCreated() override { Journal().push_back(_id + ".created"); }
  void OnEnabled() override { Journal().push_back(_id + ".enabled"); }

  std::string _id;
  Clock* clock_ = nullptr;
  engine::Container* container_ = nullptr;
};

// A family of types that shares its base's fields and injection method.
class Alarm : public engine::Component {
 public:
  // Templated on the registered type, so LoudAlarm can be described through Fields<LoudAlarm> with
  // the member of its base. A Describe taking Fields<Alarm>, in the style of NeedsClock, would not
  // accept that argument.
  template <class T>
  static void Describe(engine::Fields<T>& f) {
    f.Field("_ringAt", &Alarm::_ringAt);
  }
  void Construct(Clock& clock) { clock_ = &clock; }

  float _ringAt = 0.0f;
  Clock* clock_ = nullptr;
};
class LoudAlarm : public Alarm {};

// Alarm itself is not registered, as scenes here name only the type derived from it.
void Register(engine::Engine& e) {
  e.Registry().Add<Clock>("Clock");
  e.Registry().Add<ClockInstaller>("ClockInstaller");
  e.Registry().Add<NeedsClock>("NeedsClock");
  e.Registry().Add<LoudAlarm>("LoudAlarm");
}

constexpr const char* kScene = R"({"objects": [
  {"name": "Context", "components": [{"type": "ClockInstaller", "_clock": "Clock"}]},
  {"name": "A", "components": [{"type": "NeedsClock", "_id": "A"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "NeedsClock", "_id": "H"}]},
  {"name": "Clock", "components": [{"type": "Clock"}]}
]})";

class Injection : public ::testing::Test {
 protected:
  Injection() : h(probe::FixtureOptions(), Register) { Journal().clear(); }
  engine::Harness h;
};

TEST_F(Injection, EveryComponentIsInjectedBeforeAnyIsCreatedInactiveOnesIncluded) {
  h.LoadSceneText(kScene);
  // H stops at construct because its object is inactive: injection does not wait for activation,
  // creation does.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.construct", "H.construct", "A.created", "A.enabled"}));
  auto* a = h.Get<NeedsClock>("A");
  EXPECT_EQ(a->clock_, h.Get<Clock>("Clock"));
  EXPECT_EQ(a->container_, &h.GetEngine().ActiveScene()->GetContainer()) << "the container answers for itself";
}

TEST_F(Injection, CopiesThroughTheContainerAreInjectedAndPlainCopiesAreNot) {
  h.LoadSceneText(kScene);
  Journal().clear();
  auto& engine = h.GetEngine();
  // The template comes from the fixture content and has T as its _id, which is why the entries
  // below start with T.
  const engine::TemplateRef t{&engine.GetTemplate("NeedsClock")};

  engine::Object& injected = engine.ActiveScene()->GetContainer().Instantiate(t);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"T.construct", "T.created", "T.enabled"}));
  EXPECT_NE(injected.GetComponent<NeedsClock>()->clock_, nullptr);

  Journal().clear();
  // The same template without the container: Construct is not called and clock_ keeps its null
  // default, so such a copy must not count on its services.
  engine::Object& plain = engine.Instantiate(t);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"T.created", "T.enabled"}));
  EXPECT_EQ(plain.GetComponent<NeedsClock>()->clock_, nullptr);
}

TEST_F(Injection, ATypeTakesTheFieldsAndTheInjectionMethodOfItsBase) {
  h.LoadSceneText(R"({"objects": [
    {"name": "Context", "components": [{"type": "ClockInstaller", "_clock": "Clock"}]},
    {"name": "Clock", "components": [{"type": "Clock"}]},
    {"name": "Bell", "components": [{"type": "LoudAlarm", "_ringAt": 7.5}]}]})");
  // LoudAlarm declares nothing itself: 7.5 arrives through the Describe of Alarm, and the clock
  // through its Construct.
  const auto* bell = h.Get<LoudAlarm>("Bell");
  EXPECT_EQ(bell->_ringAt, 7.5f);
  EXPECT_EQ(bell->clock_, h.Get<Clock>("Clock"));
}

TEST_F(Injection, AnUnboundServiceIsALoadErrorNamingTheComponentAndTheType) {
  try {
    // The second argument names the scene and opens the message, followed by the object, the
    // component with its method, and the missing type.
    h.LoadSceneText(R"({"objects": [{"name": "Lonely", "components": [{"type": "NeedsClock"}]}]})", "lonely");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_STREQ(e.what(), "lonely: Lonely: NeedsClock.Construct: nothing in this scene provides Clock");
  }
  EXPECT_EQ(h.GetEngine().ActiveScene(), nullptr);
  // Clock cannot be resolved, so Construct is never entered and not even a construct entry is
  // written.
  EXPECT_TRUE(Journal().empty()) << "nothing of a refused scene runs";
}

TEST_F(Injection, BindingATypeTwiceIsALoadError) {
  // Both installers name the same Clock, so binding one instance a second time is refused as well.
  EXPECT_THROW(h.LoadSceneText(R"({"objects": [
    {"name": "C1", "components": [{"type": "ClockInstaller", "_clock": "Clock"}, {"type": "ClockInstaller", "_clock": "Clock"}]},
    {"name": "Clock", "components": [{"type": "Clock"}]}]})"),
               engine::LoadError);
}

}  // namespace
