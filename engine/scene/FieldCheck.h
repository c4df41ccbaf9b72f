#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Collects the faults a component finds in its designer-set values after they are applied.
class FieldCheck {
 public:
  FieldCheck() = default;
  explicit FieldCheck(bool inScene) : inScene_(inScene) {}

  // Whether the component is one of a scene's own, loaded with its level, where the level gives
  // what a template leaves open (the door a switch opens, the target a prop turns to). A
  // template checked alone, or copied during play, holds only its own values: a reference to the
  // level's objects that it leaves empty is no fault there.
  bool InScene() const { return inScene_; }

  struct Fault {
    std::string field;
    std::string message;
  };

  void Fail(std::string_view field, std::string_view message) {
    faults_.push_back({std::string(field), std::string(message)});
  }
  const std::vector<Fault>& Faults() const { return faults_; }

 private:
  std::vector<Fault> faults_;
  bool inScene_ = true;
};

}  // namespace engine
