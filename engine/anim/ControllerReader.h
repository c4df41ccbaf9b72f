#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class JsonCursor;

// The outcome of reading a controller file: the controller, or an error naming the file,
// the object and the field at fault.
struct ControllerLoad {
  std::shared_ptr<AnimatorController> controller;
  std::string error;

  explicit operator bool() const { return controller != nullptr; }
};

// Reads animator controllers from their JSON content files (format: docs/animation.md).
// A file is outside input: every fault is reported, none crashes, and the first fault found
// is the one reported, in the content files' one form: "hero.json: layers/Base/states/Walk:
// clip.length: expected a number of seconds above 0, got 0".
class ControllerReader {
 public:
  // `file` names the source in messages; its stem becomes the controller's name.
  static ControllerLoad Read(std::string_view text, std::string_view file);
  static ControllerLoad ReadFile(const std::string& path);

 private:
  using Kind = AnimatorController::ParameterKind;

  void ReadRoot(const JsonCursor& root);
  void ReadParameters(const JsonCursor& list);
  void ReadLayer(const JsonCursor& in, AnimatorController::Layer& layer);
  void ReadState(const JsonCursor& in, const AnimatorController::Layer& layer, AnimatorController::State& state);
  int ReadClip(const JsonCursor& in);
  void ReadBlend(const JsonCursor& in, AnimatorController::State& state);
  void ReadTransition(const JsonCursor& in, const AnimatorController::Layer& layer, bool anyState,
                      AnimatorController::Transition& transition);
  void ReadCondition(const JsonCursor& in, AnimatorController::Condition& condition);

  int ParameterOf(const JsonCursor& name, Kind kind) const;
  int Operation(const std::string& name);

  std::vector<AnimatorController::Parameter> parameters_;
  std::vector<AnimatorController::Clip> clips_;
  std::vector<AnimatorController::Layer> layers_;
  std::vector<std::string> operations_;
};

}  // namespace engine
