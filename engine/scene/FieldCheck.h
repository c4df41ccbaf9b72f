#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadError.h"

namespace engine {

// Collects the faults a component finds in its designer-set values after they are applied.
class FieldCheck {
 public:
  FieldCheck() = default;
  FieldCheck(bool inScene, bool templateAlone) : inScene_(inScene), templateAlone_(templateAlone) {}

  // Whether the component is one of a scene's own, loaded with its level, where the level gives
  // what a template leaves open (the door a switch opens, the target a prop turns to). A
  // template checked alone, or copied during play, holds only its own values: a reference to the
  // level's objects that it leaves empty is no fault there.
  bool InScene() const { return inScene_; }
  // True while a template is checked on its own, before any copy of it is placed: a check of
  // what surrounds an object (the parents it sits under, the children a scene adds to it)
  // waits for the copies, which are checked where they stand.
  bool TemplateAlone() const { return templateAlone_; }

  struct Fault {
    std::string field;
    std::string message;
  };

  void Fail(std::string_view field, std::string_view message) {
    faults_.push_back({std::string(field), std::string(message)});
  }
  const std::vector<Fault>& Faults() const { return faults_; }

  // Runs a load that a field depends on (a data asset the field names): a load error becomes
  // that field's fault, and the field gets an empty value, so the rest of the check goes on.
  template <typename LoadFn>
  auto Attempt(std::string_view field, LoadFn&& load) -> decltype(load()) {
    try {
      return load();
    } catch (const LoadError& e) {
      Fail(field, e.what());
    }
    return {};
  }

 private:
  std::vector<Fault> faults_;
  bool inScene_ = true;
  bool templateAlone_ = false;
};

}  // namespace engine
