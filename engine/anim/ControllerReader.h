#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {

// The outcome of reading a controller file: the controller, or an error naming the file,
// the object and the field at fault.
struct ControllerLoad {
  std::shared_ptr<AnimatorController> controller;
  std::string error;

  explicit operator bool() const { return controller != nullptr; }
};

// Reads animator controllers from their JSON content files (format: docs/animation.md).
// A file is outside input: every fault is reported, none crashes, and the first fault found
// is the one reported.
class ControllerReader {
 public:
  // `file` names the source in messages; its stem becomes the controller's name.
  static ControllerLoad Read(std::string_view text, std::string_view file);
  static ControllerLoad ReadFile(const std::string& path);

 private:
  using Json = nlohmann::json;
  using Kind = AnimatorController::ParameterKind;

  explicit ControllerReader(std::string_view file) : file_(file) {}

  bool ReadRoot(const Json& root);
  bool ReadParameters(const Json& list);
  bool ReadLayer(const Json& object, AnimatorController::Layer& layer);
  bool ReadState(const Json& object, const AnimatorController::Layer& layer,
                 AnimatorController::State& state);
  bool ReadClip(const Json& object, int& clipIndex);
  bool ReadBlend(const Json& object, AnimatorController::State& state);
  bool ReadTransition(const Json& object, const AnimatorController::Layer& layer, bool anyState,
                      AnimatorController::Transition& transition);
  bool ReadCondition(const Json& object, AnimatorController::Condition& condition);

  int ParameterOf(const Json& object, const char* field, Kind kind, bool& ok);
  int Operation(const std::string& name);

  bool OnlyFields(const Json& object, std::initializer_list<std::string_view> allowed);
  bool String(const Json& object, const char* field, std::string& out, bool required);
  bool Number(const Json& object, const char* field, float& out, bool required);
  bool Integer(const Json& object, const char* field, std::int32_t& out, bool required);
  bool Bool(const Json& object, const char* field, bool& out, bool required);
  const Json* Array(const Json& object, const char* field, bool required, bool& ok);
  bool Fail(std::string_view field, std::string_view message);
  bool Fail(std::string_view message);

  std::string file_;
  std::string error_;
  std::vector<std::string> where_;  // the objects being read, outermost first
  std::vector<AnimatorController::Parameter> parameters_;
  std::vector<AnimatorController::Clip> clips_;
  std::vector<AnimatorController::Layer> layers_;
  std::vector<std::string> operations_;
};

}  // namespace engine
