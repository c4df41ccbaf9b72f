#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an animator plays: its parameters, clips and the state machine of each layer.
// Read from a content file by ControllerReader and shared, unchanged, by every animator
// that uses it. Names are resolved to indices when the file is read, so playing it never
// searches by name.
class AnimatorController {
 public:
  enum class ParameterKind : std::uint8_t { Bool, Float, Int, Trigger };

  struct Parameter {
    std::string name;
    std::int32_t id = 0;  // HashName(name)
    ParameterKind kind = ParameterKind::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
  };

  // A moment in a clip at which an operation of the animator's object is called.
  struct ClipEvent {
    float time = 0.0f;   // seconds from the clip's start, within [0, length]
    int operation = 0;   // index into Operations()
  };

  struct Clip {
    std::string name;
    float length = 1.0f;  // seconds, above 0
    bool loop = false;
    std::string pose;     // which procedural pose the renderer draws; the clip's name by default
    std::int32_t poseId = 0;        // HashName(pose)
    std::vector<ClipEvent> events;  // in time order
  };

  // One clip of a state, placed on the axis of its blend parameter.
  struct Motion {
    int clip = 0;  // index into Clips()
    float threshold = 0.0f;
  };

  struct Condition {
    enum class Mode : std::uint8_t { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, Triggered };
    int parameter = 0;  // index into Parameters()
    Mode mode = Mode::Triggered;
    float threshold = 0.0f;         // for floats
    std::int32_t intThreshold = 0;  // for ints
  };

  struct Transition {
    int target = 0;  // state index in the same layer
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    float duration = 0.0f;  // seconds of crossfade
    bool toSelf = false;    // any-state transitions only: may restart the current state
  };

  struct State {
    std::string name;
    std::int32_t id = 0;  // HashName(name)
    std::string tag;
    std::int32_t tagId = 0;  // HashName(tag), 0 without a tag
    // One motion for a plain clip; several, by ascending threshold, for a 1D blend.
    std::vector<Motion> motions;
    int blendParameter = -1;  // float parameter index of a blend, -1 for a plain clip
    bool loop = false;        // every motion's clip loops
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter index multiplying speed, -1 for none
    std::vector<Transition> transitions;
  };

  struct Layer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> anyState;  // checked before the current state's own
  };

  AnimatorController(std::string name, std::vector<Parameter> parameters, std::vector<Clip> clips,
                     std::vector<Layer> layers, std::vector<std::string> operations);

  const std::string& Name() const { return name_; }
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  // Every clip of every state, in the order the file lists them; names may repeat.
  const std::vector<Clip>& Clips() const { return clips_; }
  const std::vector<Layer>& Layers() const { return layers_; }
  // The distinct operation names that clip events call, in order of first use.
  const std::vector<std::string>& Operations() const { return operations_; }

  // Index of the parameter with this id, or -1.
  int FindParameter(std::int32_t id) const;
  // The first clip of that exact name, or nullptr.
  const Clip* FindClip(std::string_view name) const;
  // Length in seconds of the first clip of that name; 0 when no clip has it.
  float ClipLength(std::string_view name) const;

 private:
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<Clip> clips_;
  std::vector<Layer> layers_;
  std::vector<std::string> operations_;
};

}  // namespace engine
