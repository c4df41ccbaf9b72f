#include "engine/anim/ControllerReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Hash.h"

namespace engine {

namespace {

using Controller = AnimatorController;

// Names the object being read for as long as it is in scope.
class Where {
 public:
  Where(std::vector<std::string>& where, std::string what) : where_(where) {
    where_.push_back(std::move(what));
  }
  ~Where() { where_.pop_back(); }
  Where(const Where&) = delete;
  Where& operator=(const Where&) = delete;

 private:
  std::vector<std::string>& where_;
};

std::string Named(std::string_view kind, const nlohmann::json& object, std::size_t index) {
  const auto name = object.is_object() ? object.find("name") : object.end();
  if (object.is_object() && name != object.end() && name->is_string()) {
    return std::string(kind) + " \"" + name->get<std::string>() + "\"";
  }
  return std::string(kind) + " " + std::to_string(index);
}

const char* KindName(Controller::ParameterKind kind) {
  switch (kind) {
    case Controller::ParameterKind::Bool: return "bool";
    case Controller::ParameterKind::Float: return "float";
    case Controller::ParameterKind::Int: return "int";
    case Controller::ParameterKind::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

ControllerLoad ControllerReader::Read(std::string_view text, std::string_view file) {
  ControllerReader reader(file);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Syntax errors and numbers beyond a double alike; the library's tag in brackets goes.
    const std::string what = e.what();
    const auto tag = what.find("] ");
    reader.Fail("not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    return {nullptr, reader.error_};
  }
  if (!reader.ReadRoot(root)) return {nullptr, reader.error_};
  std::string name = std::filesystem::path(std::string(file)).stem().string();
  return {std::make_shared<AnimatorController>(std::move(name), std::move(reader.parameters_),
                                               std::move(reader.clips_), std::move(reader.layers_),
                                               std::move(reader.operations_)),
          {}};
}

ControllerLoad ControllerReader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, path + ": cannot be opened"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {nullptr, path + ": cannot be read"};
  return Read(text.str(), path);
}

bool ControllerReader::ReadRoot(const Json& root) {
  if (!root.is_object()) return Fail("the file must hold one JSON object");
  if (!OnlyFields(root, {"parameters", "layers"})) return false;
  bool ok = true;
  if (const Json* list = Array(root, "parameters", false, ok); list && !ReadParameters(*list)) {
    return false;
  }
  if (!ok) return false;
  const Json* layers = Array(root, "layers", true, ok);
  if (!ok) return false;
  if (layers->empty()) return Fail("layers", "needs at least the base layer");
  layers_.resize(layers->size());
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const Json& object = (*layers)[i];
    Where where(where_, Named("layer", object, i));
    if (!ReadLayer(object, layers_[i])) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (layers_[j].name == layers_[i].name) return Fail("name", "is also the name of another layer");
    }
  }
  return true;
}

bool ControllerReader::ReadParameters(const Json& list) {
  parameters_.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& object = list[i];
    Where where(where_, Named("parameter", object, i));
    if (!object.is_object()) return Fail("must be an object");
    if (!OnlyFields(object, {"name", "type", "default"})) return false;
    Controller::Parameter& p = parameters_[i];
    if (!String(object, "name", p.name, true)) return false;
    if (p.name.empty()) return Fail("name", "must not be empty");
    p.id = HashName(p.name);
    for (std::size_t j = 0; j < i; ++j) {
      if (parameters_[j].name == p.name) return Fail("name", "is also the name of another parameter");
      if (parameters_[j].id == p.id) {
        return Fail("name", "hashes to the same id as parameter \"" + parameters_[j].name + "\"");
      }
    }
    std::string type;
    if (!String(object, "type", type, true)) return false;
    if (type == "bool") {
      p.kind = Kind::Bool;
      if (!Bool(object, "default", p.defaultBool, false)) return false;
    } else if (type == "float") {
      p.kind = Kind::Float;
      if (!Number(object, "default", p.defaultFloat, false)) return false;
    } else if (type == "int") {
      p.kind = Kind::Int;
      if (!Integer(object, "default", p.defaultInt, false)) return false;
    } else if (type == "trigger") {
      p.kind = Kind::Trigger;
      if (object.contains("default")) return Fail("default", "is not allowed: a trigger starts unset");
    } else {
      return Fail("type", "must be \"bool\", \"float\", \"int\" or \"trigger\", not \"" + type + "\"");
    }
  }
  return true;
}

bool ControllerReader::ReadLayer(const Json& object, Controller::Layer& layer) {
  if (!object.is_object()) return Fail("must be an object");
  if (!OnlyFields(object, {"name", "weight", "default", "states", "anyState"})) return false;
  if (!String(object, "name", layer.name, true)) return false;
  if (!Number(object, "weight", layer.weight, false)) return false;
  if (layer.weight < 0.0f || layer.weight > 1.0f) return Fail("weight", "must be within 0 to 1");
  bool ok = true;
  const Json* states = Array(object, "states", true, ok);
  if (!ok) return false;
  if (states->empty()) return Fail("states", "needs at least one state");

  // Names first, so that transitions may lead to states listed after them.
  layer.states.resize(states->size());
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& s = (*states)[i];
    Where where(where_, Named("state", s, i));
    if (!s.is_object()) return Fail("must be an object");
    Controller::State& state = layer.states[i];
    if (!String(s, "name", state.name, true)) return false;
    if (state.name.empty()) return Fail("name", "must not be empty");
    state.id = HashName(state.name);
    for (std::size_t j = 0; j < i; ++j) {
      if (layer.states[j].name == state.name) return Fail("name", "is also the name of another state of this layer");
    }
  }

  std::string defaultName;
  if (!String(object, "default", defaultName, false)) return false;
  if (!defaultName.empty()) {
    const auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                    [&](const Controller::State& s) { return s.name == defaultName; });
    if (found == layer.states.end()) {
      return Fail("default", "names \"" + defaultName + "\", which is not a state of this layer");
    }
    layer.defaultState = static_cast<int>(found - layer.states.begin());
  }

  for (std::size_t i = 0; i < states->size(); ++i) {
    Where where(where_, Named("state", (*states)[i], i));
    if (!ReadState((*states)[i], layer, layer.states[i])) return false;
  }

  const Json* any = Array(object, "anyState", false, ok);
  if (!ok) return false;
  if (any) {
    layer.anyState.resize(any->size());
    for (std::size_t i = 0; i < any->size(); ++i) {
      Where where(where_, "any-state transition " + std::to_string(i));
      if (!ReadTransition((*any)[i], layer, true, layer.anyState[i])) return false;
    }
  }
  return true;
}

bool ControllerReader::ReadState(const Json& object, const Controller::Layer& layer, Controller::State& state) {
  if (!OnlyFields(object, {"name", "tag", "clip", "blend", "speed", "speedParam", "transitions"})) return false;
  if (!String(object, "tag", state.tag, false)) return false;
  state.tagId = state.tag.empty() ? 0 : HashName(state.tag);

  const bool hasClip = object.contains("clip");
  const bool hasBlend = object.contains("blend");
  if (hasClip == hasBlend) return Fail("needs either a \"clip\" or a \"blend\", and not both");
  if (hasClip) {
    Where where(where_, "clip");
    int clip = 0;
    if (!ReadClip(object.at("clip"), clip)) return false;
    state.motions.push_back({clip, 0.0f});
    state.loop = clips_[static_cast<std::size_t>(clip)].loop;
  } else {
    Where where(where_, "blend");
    if (!ReadBlend(object.at("blend"), state)) return false;
  }

  if (!Number(object, "speed", state.speed, false)) return false;
  if (object.contains("speedParam")) {
    bool ok = true;
    state.speedParameter = ParameterOf(object, "speedParam", Kind::Float, ok);
    if (!ok) return false;
  }

  bool ok = true;
  const Json* transitions = Array(object, "transitions", false, ok);
  if (!ok) return false;
  if (transitions) {
    state.transitions.resize(transitions->size());
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      Where where(where_, "transition " + std::to_string(i));
      if (!ReadTransition((*transitions)[i], layer, false, state.transitions[i])) return false;
    }
  }
  return true;
}

bool ControllerReader::ReadClip(const Json& object, int& clipIndex) {
  if (!object.is_object()) return Fail("must be an object");
  if (!OnlyFields(object, {"name", "length", "loop", "pose", "events"})) return false;
  Controller::Clip clip;
  if (!String(object, "name", clip.name, true)) return false;
  if (!Number(object, "length", clip.length, true)) return false;
  if (!(clip.length > 0.0f)) return Fail("length", "must be a number of seconds above 0");
  if (!Bool(object, "loop", clip.loop, false)) return false;
  if (!String(object, "pose", clip.pose, false)) return false;
  if (clip.pose.empty()) clip.pose = clip.name;
  clip.poseId = HashName(clip.pose);

  bool ok = true;
  const Json* events = Array(object, "events", false, ok);
  if (!ok) return false;
  if (events) {
    for (std::size_t i = 0; i < events->size(); ++i) {
      const Json& e = (*events)[i];
      Where where(where_, "event " + std::to_string(i));
      if (!e.is_object()) return Fail("must be an object");
      if (!OnlyFields(e, {"time", "call"})) return false;
      Controller::ClipEvent event;
      if (!Number(e, "time", event.time, true)) return false;
      if (event.time < 0.0f || event.time > clip.length) {
        return Fail("time", "must lie within the clip, 0 to " + std::to_string(clip.length) + " s");
      }
      std::string call;
      if (!String(e, "call", call, true)) return false;
      if (call.empty()) return Fail("call", "must name an operation");
      event.operation = Operation(call);
      clip.events.push_back(event);
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Controller::ClipEvent& a, const Controller::ClipEvent& b) { return a.time < b.time; });
  }
  clipIndex = static_cast<int>(clips_.size());
  clips_.push_back(std::move(clip));
  return true;
}

bool ControllerReader::ReadBlend(const Json& object, Controller::State& state) {
  if (!object.is_object()) return Fail("must be an object");
  if (!OnlyFields(object, {"param", "motions"})) return false;
  bool ok = true;
  state.blendParameter = ParameterOf(object, "param", Kind::Float, ok);
  if (!ok) return false;
  const Json* motions = Array(object, "motions", true, ok);
  if (!ok) return false;
  if (motions->empty()) return Fail("motions", "needs at least one motion");
  for (std::size_t i = 0; i < motions->size(); ++i) {
    const Json& m = (*motions)[i];
    Where where(where_, "motion " + std::to_string(i));
    if (!m.is_object()) return Fail("must be an object");
    if (!OnlyFields(m, {"threshold", "clip"})) return false;
    Controller::Motion motion;
    if (!Number(m, "threshold", motion.threshold, true)) return false;
    if (i > 0 && !(motion.threshold > state.motions.back().threshold)) {
      return Fail("threshold", "must be above the threshold of the motion before");
    }
    if (!m.contains("clip")) return Fail("clip", "is missing");
    {
      Where clipWhere(where_, "clip");
      if (!ReadClip(m.at("clip"), motion.clip)) return false;
    }
    const bool loop = clips_[static_cast<std::size_t>(motion.clip)].loop;
    if (i == 0) {
      state.loop = loop;
    } else if (loop != state.loop) {
      return Fail("clip", "must loop, or play once, like the first clip of the blend");
    }
    state.motions.push_back(motion);
  }
  return true;
}

bool ControllerReader::ReadTransition(const Json& object, const Controller::Layer& layer, bool anyState,
                                      Controller::Transition& transition) {
  if (!object.is_object()) return Fail("must be an object");
  if (anyState) {
    if (!OnlyFields(object, {"to", "when", "duration", "toSelf"})) return false;
    if (!Bool(object, "toSelf", transition.toSelf, false)) return false;
  } else if (!OnlyFields(object, {"to", "when", "exitTime", "duration"})) {
    return false;
  }
  std::string to;
  if (!String(object, "to", to, true)) return false;
  const auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const Controller::State& s) { return s.name == to; });
  if (found == layer.states.end()) return Fail("to", "names \"" + to + "\", which is not a state of this layer");
  transition.target = static_cast<int>(found - layer.states.begin());

  if (object.contains("exitTime")) {
    transition.hasExitTime = true;
    if (!Number(object, "exitTime", transition.exitTime, true)) return false;
    if (transition.exitTime < 0.0f) return Fail("exitTime", "must be a normalised time of 0 or more");
  }
  if (!Number(object, "duration", transition.duration, false)) return false;
  if (transition.duration < 0.0f) return Fail("duration", "must be a number of seconds of 0 or more");

  bool ok = true;
  const Json* when = Array(object, "when", false, ok);
  if (!ok) return false;
  if (when) {
    transition.conditions.resize(when->size());
    for (std::size_t i = 0; i < when->size(); ++i) {
      Where where(where_, "condition " + std::to_string(i));
      if (!ReadCondition((*when)[i], transition.conditions[i])) return false;
    }
  }
  if (transition.conditions.empty() && !transition.hasExitTime) {
    return Fail("when", anyState ? "is needed: an any-state transition fires on conditions"
                                 : "is needed when the transition has no exitTime");
  }
  return true;
}

bool ControllerReader::ReadCondition(const Json& object, Controller::Condition& condition) {
  using Mode = Controller::Condition::Mode;
  if (!object.is_object()) return Fail("must be an object");
  if (!OnlyFields(object, {"param", "is", "greater", "less", "equals", "notEquals"})) return false;
  std::string name;
  if (!String(object, "param", name, true)) return false;
  condition.parameter = -1;
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) condition.parameter = static_cast<int>(i);
  }
  if (condition.parameter < 0) return Fail("param", "names \"" + name + "\", which is not a parameter");
  const Kind kind = parameters_[static_cast<std::size_t>(condition.parameter)].kind;

  const char* tests[] = {"is", "greater", "less", "equals", "notEquals"};
  const char* test = nullptr;
  for (const char* t : tests) {
    if (!object.contains(t)) continue;
    if (test) return Fail(t, "is a second test after \"" + std::string(test) + "\"; a condition makes one");
    test = t;
  }
  const std::string_view chosen = test ? test : "";
  const auto wrong = [&] {
    return Fail(test ? test : "param",
                std::string("does not fit the ") + KindName(kind) + " parameter \"" + name + "\"");
  };

  switch (kind) {
    case Kind::Trigger:
      if (test) return wrong();
      condition.mode = Mode::Triggered;
      return true;
    case Kind::Bool: {
      if (chosen != "is") {
        return test ? wrong() : Fail("is", "is missing: a bool condition tests \"is\": true or false");
      }
      bool value = false;
      if (!Bool(object, "is", value, true)) return false;
      condition.mode = value ? Mode::IsTrue : Mode::IsFalse;
      return true;
    }
    case Kind::Float:
      if (chosen == "greater") condition.mode = Mode::Greater;
      else if (chosen == "less") condition.mode = Mode::Less;
      else return test ? wrong() : Fail("a float condition needs \"greater\" or \"less\"");
      return Number(object, test, condition.threshold, true);
    case Kind::Int:
      if (chosen == "greater") condition.mode = Mode::Greater;
      else if (chosen == "less") condition.mode = Mode::Less;
      else if (chosen == "equals") condition.mode = Mode::Equals;
      else if (chosen == "notEquals") condition.mode = Mode::NotEquals;
      else return test ? wrong() : Fail("an int condition needs \"greater\", \"less\", \"equals\" or \"notEquals\"");
      return Integer(object, test, condition.intThreshold, true);
  }
  return wrong();
}

int ControllerReader::ParameterOf(const Json& object, const char* field, Kind kind, bool& ok) {
  std::string name;
  if (!String(object, field, name, true)) {
    ok = false;
    return -1;
  }
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name != name) continue;
    if (parameters_[i].kind == kind) return static_cast<int>(i);
    ok = Fail(field, std::string("names the ") + KindName(parameters_[i].kind) + " parameter \"" + name +
                         "\"; a " + KindName(kind) + " one is needed");
    return -1;
  }
  ok = Fail(field, "names \"" + name + "\", which is not a parameter");
  return -1;
}

int ControllerReader::Operation(const std::string& name) {
  const auto found = std::find(operations_.begin(), operations_.end(), name);
  if (found != operations_.end()) return static_cast<int>(found - operations_.begin());
  operations_.push_back(name);
  return static_cast<int>(operations_.size()) - 1;
}

bool ControllerReader::OnlyFields(const Json& object, std::initializer_list<std::string_view> allowed) {
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      return Fail(item.key(), "is unknown here");
    }
  }
  return true;
}

bool ControllerReader::String(const Json& object, const char* field, std::string& out, bool required) {
  const auto it = object.find(field);
  if (it == object.end()) return required ? Fail(field, "is missing") : true;
  if (!it->is_string()) return Fail(field, "must be a string");
  out = it->get<std::string>();
  return true;
}

bool ControllerReader::Number(const Json& object, const char* field, float& out, bool required) {
  const auto it = object.find(field);
  if (it == object.end()) return required ? Fail(field, "is missing") : true;
  if (!it->is_number()) return Fail(field, "must be a number");
  const double value = it->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return Fail(field, "is out of range");
  }
  out = static_cast<float>(value);
  return true;
}

bool ControllerReader::Integer(const Json& object, const char* field, std::int32_t& out, bool required) {
  const auto it = object.find(field);
  if (it == object.end()) return required ? Fail(field, "is missing") : true;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return Fail(field, "is out of range");
    }
    out = static_cast<std::int32_t>(value);
    return true;
  }
  if (!it->is_number_integer()) return Fail(field, "must be a whole number");
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return Fail(field, "is out of range");
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

bool ControllerReader::Bool(const Json& object, const char* field, bool& out, bool required) {
  const auto it = object.find(field);
  if (it == object.end()) return required ? Fail(field, "is missing") : true;
  if (!it->is_boolean()) return Fail(field, "must be true or false");
  out = it->get<bool>();
  return true;
}

const ControllerReader::Json* ControllerReader::Array(const Json& object, const char* field, bool required,
                                                      bool& ok) {
  const auto it = object.find(field);
  if (it == object.end()) {
    if (required) ok = Fail(field, "is missing");
    return nullptr;
  }
  if (!it->is_array()) {
    ok = Fail(field, "must be a list");
    return nullptr;
  }
  return &*it;
}

bool ControllerReader::Fail(std::string_view field, std::string_view message) {
  return Fail("field \"" + std::string(field) + "\" " + std::string(message));
}

bool ControllerReader::Fail(std::string_view message) {
  if (!error_.empty()) return false;
  error_ = file_ + ": ";
  for (const std::string& w : where_) error_ += w + ": ";
  error_ += message;
  return false;
}

}  // namespace engine
