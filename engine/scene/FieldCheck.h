#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Collects the faults a component finds in its designer-set values after they are applied.
class FieldCheck {
 public:
  FieldCheck() = default;
  explicit FieldCheck(bool templateAlone) : templateAlone_(templateAlone) {}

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

 private:
  std::vector<Fault> faults_;
  bool templateAlone_ = false;
};

}  // namespace engine
