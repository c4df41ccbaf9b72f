#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Collects the faults a component finds in its designer-set values after they are applied.
class FieldCheck {
 public:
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
};

}  // namespace engine
