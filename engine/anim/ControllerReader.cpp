/*
 * Walks a parsed JSON document from the root down and fills the parameter, clip, layer and
 * operation lists that become an AnimatorController. Names are resolved to list indices on the
 * way, which fixes the order: parameters before layers, and all state names of a layer before its
 * transitions. Clips and operations go into lists shared by the whole controller, while states and
 * motions hold indices into them. Any fault throws a LoadError, which Read and ReadFile turn into
 * a result with a null controller and a message. Each Read uses a fresh reader, so nothing carries
 * over between files.
 */
#include "engine/anim/ControllerReader.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/content/TextFile.h"
#include "engine/core/Hash.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

using Controller = AnimatorController;

// Serves both ways: reading a parameter's "type", and naming a kind in error messages through
// KindName.
constexpr std::pair<const char*, Controller::ParameterKind> kKinds[] = {{"bool", Controller::ParameterKind::Bool},
                                                                        {"float", Controller::ParameterKind::Float},
                                                                        {"int", Controller::ParameterKind::Int},
                                                                        {"trigger", Controller::ParameterKind::Trigger}};

// Held in 64 bits to serve as bounds for integers read wide, so the later casts to 32 bits lose
// nothing.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

const char* KindName(Controller::ParameterKind kind) {
  for (const auto& [name, value] : kKinds)
    if (value == kind) return name;
  return "?";
}

// A list item's own name, which then names it in the object path: "layers/Base".
std::string NameOf(const JsonCursor& item) {
  if (!item.IsObject()) item.FailExpected("an object");
  const JsonCursor name = item.Member("name");
  // An empty name would leave the object path in messages without its last part.
  if (name.String().empty()) name.FailExpected("a name");
  return name.String();
}

}  // namespace

ControllerLoad ControllerReader::Read(std::string_view text, std::string_view file) {
  ControllerReader reader;
  try {
    // The result of Parse lives until this statement ends, so it outlasts the whole walk by the
    // cursors.
    reader.ReadRoot(JsonDocument::Parse(text, std::string(file))->Root());
  } catch (const LoadError& e) {
    return {nullptr, e.what()};
  }
  // "anim/hero.json" gives the name "hero".
  std::string name = std::filesystem::path(std::string(file)).stem().string();
  return {std::make_shared<AnimatorController>(std::move(name), std::move(reader.parameters_),
                                               std::move(reader.clips_), std::move(reader.layers_),
                                               std::move(reader.operations_)),
          {}};
}

ControllerLoad ControllerReader::ReadFile(const std::string& path) {
  try {
    // Read catches its own faults, so the handler below is for those of ReadTextFile.
    return Read(ReadTextFile(path), path);
  } catch (const LoadError& e) {
    return {nullptr, e.what()};
  }
}

void ControllerReader::ReadRoot(const JsonCursor& root) {
  if (!root.IsObject()) root.FailExpected("a controller, {\"parameters\": [...], \"layers\": [...]}");
  const JsonCursor layers = root.Member("layers");
  root.KnownKeys({"parameters", "layers"});
  // Comes before the layers, because conditions, blends and speed parameters look their parameter
  // up by name in the finished list.
  if (const auto parameters = root.Optional("parameters")) ReadParameters(*parameters);
  const std::vector<JsonCursor> items = layers.Items();
  if (items.empty()) layers.Fail("needs at least the base layer");
  // Sized once, so the reference handed to ReadLayer stays valid while that layer is read.
  layers_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const JsonCursor layer = items[i].Named("layers/" + NameOf(items[i]));
    ReadLayer(layer, layers_[i]);
    // ReadLayer has just set the name compared here, so a fault inside the layer is reported
    // before a duplicate name.
    for (std::size_t j = 0; j < i; ++j)
      if (layers_[j].name == layers_[i].name) layer.Member("name").Fail("is also the name of another layer");
  }
}

void ControllerReader::ReadParameters(const JsonCursor& list) {
  const std::vector<JsonCursor> items = list.Items();
  parameters_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const JsonCursor in = items[i].Named("parameters/" + NameOf(items[i]));
    in.KnownKeys({"name", "type", "default"});
    Controller::Parameter& p = parameters_[i];
    p.name = in.Member("name").String();
    p.id = HashName(p.name);
    for (std::size_t j = 0; j < i; ++j) {
      if (parameters_[j].name == p.name) in.Member("name").Fail("is also the name of another parameter");
      // Two different names with one id could not be told apart by id. Equal names also share an
      // id, so they are tested first to get the plainer message.
      if (parameters_[j].id == p.id)
        in.Member("name").Fail("hashes to the same id as parameter \"" + parameters_[j].name + "\"");
    }
    // The kind has to be known first, since it decides how "default" is read.
    p.kind = in.Member("type").Choice(kKinds);
    switch (p.kind) {
      case Kind::Bool: p.defaultBool = in.Bool("default", p.defaultBool); break;
      case Kind::Float: p.defaultFloat = in.Float("default", p.defaultFloat); break;
      case Kind::Int: p.defaultInt = static_cast<std::int32_t>(in.Integer("default", p.defaultInt, kIntMin, kIntMax)); break;
      case Kind::Trigger:
        if (in.Has("default")) in.Member("default").Fail("not allowed: a trigger starts unset");
        break;
    }
  }
}

void ControllerReader::ReadLayer(const JsonCursor& in, Controller::Layer& layer) {
  in.KnownKeys({"name", "weight", "default", "states", "anyState"});
  layer.name = in.Member("name").String();
  layer.weight = in.Float("weight", layer.weight, 0.0f, 1.0f);
  const JsonCursor statesAt = in.Member("states");
  const std::vector<JsonCursor> items = statesAt.Items();
  if (items.empty()) statesAt.Fail("needs at least one state");

  // Names first, so that transitions may lead to states listed after them.
  std::vector<JsonCursor> states;
  // Sized before any state is filled and not resized again, so indices and references to its
  // elements hold through the rest of ReadLayer.
  layer.states.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The named cursors are kept for the second pass, so faults found in ReadState carry the
    // state's path too.
    states.push_back(items[i].Named("states/" + NameOf(items[i])));
    Controller::State& state = layer.states[i];
    state.name = states.back().Member("name").String();
    state.id = HashName(state.name);
    for (std::size_t j = 0; j < i; ++j)
      if (layer.states[j].name == state.name)
        states.back().Member("name").Fail("is also the name of another state of this layer");
  }

  // Without "default" the layer keeps the default state index it was constructed with.
  if (const auto defaultState = in.Optional("default")) {
    const std::string& name = defaultState->String();
    const auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                    [&](const Controller::State& s) { return s.name == name; });
    if (found == layer.states.end()) defaultState->Fail("names \"" + name + "\", which is not a state of this layer");
    layer.defaultState = static_cast<int>(found - layer.states.begin());
  }

  // Second pass: by now every state has its name, so a transition from the first state may lead to
  // the last.
  for (std::size_t i = 0; i < states.size(); ++i) ReadState(states[i], layer, layer.states[i]);

  if (const auto any = in.Optional("anyState")) {
    const std::vector<JsonCursor> transitions = any->Items();
    layer.anyState.resize(transitions.size());
    for (std::size_t i = 0; i < transitions.size(); ++i) ReadTransition(transitions[i], layer, true, layer.anyState[i]);
  }
}

void ControllerReader::ReadState(const JsonCursor& in, const Controller::Layer& layer, Controller::State& state) {
  in.KnownKeys({"name", "tag", "clip", "blend", "speed", "speedParam", "transitions"});
  state.tag = in.String("tag", state.tag);
  // No tag gets the id 0 rather than the hash of an empty string.
  state.tagId = state.tag.empty() ? 0 : HashName(state.tag);

  // Equal answers mean both keys are there or neither is, so one test catches both faults.
  if (in.Has("clip") == in.Has("blend")) in.Fail("needs either a \"clip\" or a \"blend\", and not both");
  if (const auto clip = in.Optional("clip")) {
    const int index = ReadClip(*clip);
    // A lone clip is stored as a single motion, so both kinds of state keep their clips in the
    // same list. The threshold has no meaning here.
    state.motions.push_back({index, 0.0f});
    // The state takes its looping from the clip; ReadBlend does the same with its first motion.
    state.loop = clips_[static_cast<std::size_t>(index)].loop;
  } else {
    ReadBlend(in.Member("blend"), state);
  }

  state.speed = in.Float("speed", state.speed);
  // Any kind of parameter other than float is refused by ParameterOf.
  if (const auto speed = in.Optional("speedParam")) state.speedParameter = ParameterOf(*speed, Kind::Float);

  if (const auto transitions = in.Optional("transitions")) {
    const std::vector<JsonCursor> items = transitions->Items();
    state.transitions.resize(items.size());
    // Transitions keep the order they have in the file.
    for (std::size_t i = 0; i < items.size(); ++i) ReadTransition(items[i], layer, false, state.transitions[i]);
  }
}

// Appends the clip and returns its index. Clips are not merged by name, so two states that spell
// out the same clip get an entry each.
int ControllerReader::ReadClip(const JsonCursor& in) {
  if (!in.IsObject()) in.FailExpected("a clip, an object");
  in.KnownKeys({"name", "length", "loop", "pose", "events"});
  Controller::Clip clip;
  clip.name = in.Member("name").String();
  const JsonCursor length = in.Member("length");
  clip.length = length.Float();
  // Written as a negation so that a NaN would fail too. The length is also the upper bound for the
  // event times below.
  if (!(clip.length > 0.0f)) length.FailExpected("a number of seconds above 0");
  clip.loop = in.Bool("loop", clip.loop);
  clip.pose = in.String("pose", clip.name);
  // An explicit empty "pose" means the same as leaving it out: the clip's name is used.
  if (clip.pose.empty()) clip.pose = clip.name;
  clip.poseId = HashName(clip.pose);

  if (const auto events = in.Optional("events")) {
    for (const JsonCursor& e : events->Items()) {
      if (!e.IsObject()) e.FailExpected("an event, an object");
      e.KnownKeys({"time", "call"});
      Controller::ClipEvent event;
      event.time = e.Member("time").Float(0.0f, clip.length);
      const JsonCursor call = e.Member("call");
      if (call.String().empty()) call.FailExpected("the name of an operation");
      // The event stores an index into the shared operation list, not the name itself.
      event.operation = Operation(call.String());
      clip.events.push_back(event);
    }
    // Sorting is stable, so events at the same time keep their file order: times 0.5, 0.2, 0.5
    // become 0.2, then the two at 0.5 as listed.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Controller::ClipEvent& a, const Controller::ClipEvent& b) { return a.time < b.time; });
  }
  clips_.push_back(std::move(clip));
  return static_cast<int>(clips_.size()) - 1;
}

void ControllerReader::ReadBlend(const JsonCursor& in, Controller::State& state) {
  if (!in.IsObject()) in.FailExpected("a blend, an object");
  in.KnownKeys({"param", "motions"});
  state.blendParameter = ParameterOf(in.Member("param"), Kind::Float);
  const JsonCursor motionsAt = in.Member("motions");
  const std::vector<JsonCursor> motions = motionsAt.Items();
  if (motions.empty()) motionsAt.Fail("needs at least one motion");
  for (std::size_t i = 0; i < motions.size(); ++i) {
    const JsonCursor& m = motions[i];
    if (!m.IsObject()) m.FailExpected("a motion, an object");
    m.KnownKeys({"threshold", "clip"});
    Controller::Motion motion;
    const JsonCursor threshold = m.Member("threshold");
    motion.threshold = threshold.Float();
    // Thresholds must rise strictly, so neighbouring motions always have a gap between them: 0, 2,
    // 5 passes, while 0, 2, 2 fails at the third. The test on i keeps back() off an empty list.
    if (i > 0 && !(motion.threshold > state.motions.back().threshold))
      threshold.Fail("must be above the threshold of the motion before");
    const JsonCursor clip = m.Member("clip");
    motion.clip = ReadClip(clip);
    // Looked up by index after ReadClip has returned, because adding a clip may move the whole
    // list in memory.
    const bool loop = clips_[static_cast<std::size_t>(motion.clip)].loop;
    // The first clip sets the looping for the state; each later one must agree, as a state has
    // only one loop flag.
    if (i == 0) {
      state.loop = loop;
    } else if (loop != state.loop) {
      clip.Fail("must loop, or play once, like the first clip of the blend");
    }
    state.motions.push_back(motion);
  }
}

void ControllerReader::ReadTransition(const JsonCursor& in, const Controller::Layer& layer, bool anyState,
                                      Controller::Transition& transition) {
  if (!in.IsObject()) in.FailExpected("a transition, an object");
  // The two kinds accept different keys: "toSelf" only from any state, "exitTime" only from a
  // named one.
  if (anyState) {
    in.KnownKeys({"to", "when", "duration", "toSelf"});
    transition.toSelf = in.Bool("toSelf", transition.toSelf);
  } else {
    in.KnownKeys({"to", "when", "exitTime", "duration"});
  }
  const JsonCursor to = in.Member("to");
  // Only the names in the layer are needed here, so it does not matter that some target states are
  // still unread.
  const auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const Controller::State& s) { return s.name == to.String(); });
  if (found == layer.states.end()) to.Fail("names \"" + to.String() + "\", which is not a state of this layer");
  transition.target = static_cast<int>(found - layer.states.begin());

  if (const auto exitTime = in.Optional("exitTime")) {
    // A separate flag is needed because 0 is a valid exit time and cannot stand for "none".
    transition.hasExitTime = true;
    transition.exitTime = exitTime->Float(0.0f);
  }
  transition.duration = in.Float("duration", transition.duration, 0.0f);

  if (const auto when = in.Optional("when")) {
    const std::vector<JsonCursor> conditions = when->Items();
    transition.conditions.resize(conditions.size());
    for (std::size_t i = 0; i < conditions.size(); ++i) ReadCondition(conditions[i], transition.conditions[i]);
  }
  // An empty "when" list counts as no condition. Without an exit time either, nothing would say
  // when the transition should fire. An any-state transition cannot have one, so it needs at least
  // one condition.
  if (transition.conditions.empty() && !transition.hasExitTime)
    in.FailAt("when", anyState ? "needed: an any-state transition fires on conditions"
                               : "needed when the transition has no exitTime");
}

void ControllerReader::ReadCondition(const JsonCursor& in, Controller::Condition& condition) {
  using Mode = Controller::Condition::Mode;
  if (!in.IsObject()) in.FailExpected("a condition, an object");
  in.KnownKeys({"param", "is", "greater", "less", "equals", "notEquals"});
  const JsonCursor param = in.Member("param");
  const std::string& name = param.String();
  condition.parameter = -1;
  // Runs on after a match, which is harmless as ReadParameters has refused duplicate names.
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) condition.parameter = static_cast<int>(i);
  if (condition.parameter < 0) param.Fail("names \"" + name + "\", which is not a parameter");
  const Kind kind = parameters_[static_cast<std::size_t>(condition.parameter)].kind;

  std::optional<JsonCursor> test;
  // Goes through the tests in this order, not the file's: with both "less" and "greater" present,
  // "less" is reported as the second.
  for (const char* t : {"is", "greater", "less", "equals", "notEquals"}) {
    if (!in.Has(t)) continue;
    if (test) in.Member(t).Fail("is a second test after \"" + test->Key() + "\"; a condition makes one");
    test = in.Member(t);
  }
  // Stays empty without a test and so equals none of the names compared below.
  const std::string chosen = test ? test->Key() : "";
  const auto wrong = [&] {
    (test ? *test : param).Fail(std::string("does not fit the ") + KindName(kind) + " parameter \"" + name + "\"");
  };

  // The parameter's kind decides which tests fit. Fail does not return, so where a branch reads
  // the value of the test, there is one.
  switch (kind) {
    case Kind::Trigger:
      // A trigger condition is just the parameter's name; being set is the whole test.
      if (test) wrong();
      condition.mode = Mode::Triggered;
      return;
    case Kind::Bool:
      if (test && chosen != "is") wrong();
      if (!test) in.FailAt("is", "missing: a bool condition tests \"is\": true or false");
      // The value goes into the mode, so {"is": false} becomes IsFalse and no threshold is stored.
      condition.mode = test->Bool() ? Mode::IsTrue : Mode::IsFalse;
      return;
    case Kind::Float:
      if (chosen == "greater") condition.mode = Mode::Greater;
      else if (chosen == "less") condition.mode = Mode::Less;
      else if (test) wrong();
      else in.Fail("a float condition needs \"greater\" or \"less\"");
      // Float conditions fill threshold and int conditions intThreshold; the other one keeps its
      // initial value.
      condition.threshold = test->Float();
      return;
    case Kind::Int:
      if (chosen == "greater") condition.mode = Mode::Greater;
      else if (chosen == "less") condition.mode = Mode::Less;
      else if (chosen == "equals") condition.mode = Mode::Equals;
      else if (chosen == "notEquals") condition.mode = Mode::NotEquals;
      else if (test) wrong();
      else in.Fail("an int condition needs \"greater\", \"less\", \"equals\" or \"notEquals\"");
      // Limited to the 32-bit range while still wide, so the cast keeps the value.
      condition.intThreshold = static_cast<std::int32_t>(test->Integer(kIntMin, kIntMax));
      return;
  }
}

// Returns the index of the named parameter, provided it has the kind asked for. A match of the
// wrong kind fails at once with both kinds in the message, rather than being reported as unknown.
int ControllerReader::ParameterOf(const JsonCursor& name, Kind kind) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name != name.String()) continue;
    if (parameters_[i].kind == kind) return static_cast<int>(i);
    name.Fail(std::string("names the ") + KindName(parameters_[i].kind) + " parameter \"" + name.String() + "\"; a " +
              KindName(kind) + " one is needed");
  }
  // Ends the function by throwing, which is why no return follows.
  name.Fail("names \"" + name.String() + "\", which is not a parameter");
}

// Gives each distinct operation name one index, in order of first use: "Step", "Hit", "Step" yield
// 0, 1, 0. Indices stay valid because the list only grows.
int ControllerReader::Operation(const std::string& name) {
  const auto found = std::find(operations_.begin(), operations_.end(), name);
  if (found != operations_.end()) return static_cast<int>(found - operations_.begin());
  operations_.push_back(name);
  return static_cast<int>(operations_.size()) - 1;
}

}  // namespace engine
