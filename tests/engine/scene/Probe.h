/*
 * Test support that turns lifecycle calls into text: each override appends the component's _id, a
 * dot and the call's name to one list shared by the whole process. That list outlives every
 * engine, so a test has to empty it before it compares sequences.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, "A.created".

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace probe {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public engine::Component {
 public:
  static void Describe(engine::Fields<Probe>& f) { f.Field("_id", &Probe::_id); }

  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    if (_logUpdates) Note("update");
  }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }

  void Note(const char* what) const { Journal().push_back(_id + "." + what); }

  std::string _id;
  // Describe leaves this out, so scene text cannot set it.
  bool _logUpdates = false;
};

inline void Register(engine::Engine& engine) { engine.Registry().Add<Probe>("Probe"); }

inline engine::EngineOptions FixtureOptions() {
  engine::EngineOptions o;
  o.contentDir = SNEAK_TEST_FIXTURES "/content";
  return o;
}

}  // namespace probe
