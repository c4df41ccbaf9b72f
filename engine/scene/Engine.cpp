/*
 * Runs the game: it reads the build list, loads scenes and templates, steps each frame and drives
 * every component's lifecycle. Files become blueprints, SceneBuilder turns those into objects, and
 * Activate then brings them to life. Hooks may change the scene while it is being walked, so
 * destruction and scene loads are queued to the end of the frame, and update lists get holes
 * instead of shrinking. The flags on objects and components record how far each has come, and are
 * set before the matching hook runs.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/save/DefaultSaveFolder.h"
#include "engine/scene/BlueprintReader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Installer.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

const char* NameOf(PauseReason reason) {
  switch (reason) {
    case PauseReason::Window: return "window";
    case PauseReason::Advert: return "advert";
    case PauseReason::Settings: return "settings";
    case PauseReason::Menu: return "menu";
  }
  return "";
}

namespace {
constexpr int kUpdateKinds = 3;
// The position here is the kind's index in updates_ and updateSlot_, and must match the switch in
// RunUpdates: 0 update, 1 fixed update, 2 late update.
constexpr std::uint8_t kKindBits[kUpdateKinds] = {kUpdate, kFixedUpdate, kLateUpdate};
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      assets_(options_.contentDir),
      random_(options_.seed),
      persistent_(std::make_unique<Scene>(*this, kPersistentSceneName, -1)) {
  dataDir_ = options_.dataDir.empty() ? DefaultSaveFolder(log_) : options_.dataDir;
  prefs_ = std::make_unique<SaveStore>(dataDir_, log_);
  time_.fixedDeltaTime_ = options_.fixedStep;
  trace_.SetFrameSource([this] { return time_.Frame(); });
}

Engine::~Engine() {
  // Both scenes are torn down and freed while systems_ is still filled, because TearDown tells
  // every system about the unloading scene.
  if (active_) TearDown(*active_);
  TearDown(*persistent_);
  active_.reset();
  persistent_.reset();
  systems_.clear();
}

// ---- The build ----------------------------------------------------------------------------

void Engine::LoadBuild(std::string_view file) {
  const auto doc = assets_.ReadJson(file);
  const JsonCursor root = doc->Root();
  if (!root.IsObject()) root.FailExpected("a build, {\"scenes\": [...], \"layers\": {...}}");
  const JsonCursor scenes = root.Member("scenes");
  root.KnownKeys({"scenes", "layers"});
  std::vector<std::string> paths;
  for (const JsonCursor& s : scenes.Items()) {
    if (!s.IsString() || s.String().empty()) s.FailExpected("a scene file path");
    if (!Assets::IsInside(s.String())) s.Fail("\"" + s.String() + "\" is not a file inside the content folder");
    paths.push_back(s.String());
  }
  // The levels' own checks count on levels 1 to N-1; a build without one would blame them.
  if (paths.size() < 2)
    scenes.Fail("a build lists the boot scene and at least one level, got " + std::to_string(paths.size()) +
                (paths.size() == 1 ? " scene" : " scenes"));
  // Default is layer 0 unless the file gives that name another number.
  std::map<std::string, int, std::less<>> layers{{"Default", 0}};
  if (const auto named = root.Optional("layers"))
    for (const JsonCursor& layer : named->Members()) layers[layer.Key()] = static_cast<int>(layer.Integer(0, 31));
  // Stored only after the whole file has been read, so a fault thrown above leaves the previous
  // build in place.
  scenePaths_ = std::move(paths);
  layers_ = std::move(layers);
}

int Engine::LayerIndex(std::string_view name) const {
  auto it = layers_.find(name);
  if (it != layers_.end()) return it->second;
  // Default resolves even before a build is loaded; any other unknown name gives -1.
  return name == "Default" ? 0 : -1;
}

std::string_view Engine::LayerName(int layer) const {
  for (const auto& [name, number] : layers_)
    if (number == layer) return name;
  return {};
}

// ---- Scene loading ------------------------------------------------------------------------

void Engine::LoadScene(int index) {
  if (index < 0 || index >= SceneCount()) {
    log_.Error("there is no scene " + std::to_string(index) + " in the build (it has " +
               std::to_string(SceneCount()) + ")");
    return;
  }
  // Only one load can wait: a later request in the same frame replaces this one, and Frame carries
  // it out last.
  pending_ = PendingLoad{index, scenePaths_[static_cast<std::size_t>(index)]};
}

void Engine::LoadSceneFile(std::string relativePath) { pending_ = PendingLoad{-1, std::move(relativePath)}; }

void Engine::LoadSceneNow(int index) {
  if (index < 0 || index >= SceneCount())
    throw LoadError("there is no scene " + std::to_string(index) + " in the build (it has " +
                    std::to_string(SceneCount()) + ")");
  LoadSceneFileNow(scenePaths_[static_cast<std::size_t>(index)], index);
}

void Engine::LoadSceneFileNow(const std::string& relativePath, int index) {
  const std::string file = assets_.PathOf(relativePath).string();
  const std::string name = std::filesystem::path(relativePath).stem().string();
  // The new scene is fully built before SwitchTo touches the old one, so a fault while reading or
  // building leaves the current scene running.
  SwitchTo(BuildScene(assets_.ReadText(relativePath), file, name, index));
}

void Engine::LoadSceneTextNow(std::string_view json, const std::string& name) {
  SwitchTo(BuildScene(json, name, name, -1));
}

void Engine::CarryOutPendingLoad() {
  const PendingLoad load = std::move(*pending_);
  // Cleared before loading, so a load requested by a hook of the new scene is kept for the end of
  // the next frame.
  pending_.reset();
  try {
    LoadSceneFileNow(load.path, load.index);
    lastLoadError_.clear();
  } catch (const LoadError& e) {
    lastLoadError_ = e.what();
    log_.Error(lastLoadError_);
  }
}

std::unique_ptr<Scene> Engine::BuildScene(std::string_view json, const std::string& file, const std::string& name,
                                          int index) {
  BlueprintReader reader(
      registry_, [this](std::string_view t) -> const Template& { return GetTemplate(t); },
      [this](std::string_view l) { return LayerIndex(l); }, templatesBeingRead_);
  // Scope 0 belongs to the scene itself, so numbering for template copies starts at 1.
  int scopes = 1;
  const auto specs = reader.ReadScene(JsonDocument::Parse(json, file), scopes);
  auto scene = std::make_unique<Scene>(*this, name, index);
  SceneBuilder(*this, *scene).Build(specs, nullptr, scopes, true);

  // Installers bind the scene's services, then every component is injected: all of it before
  // anything in the scene is created or enabled.
  std::vector<Installer*> installers;
  scene->FindComponents(installers, true);
  for (Installer* i : installers) {
    try {
      i->InstallBindings(scene->GetContainer());
    } catch (const LoadError& e) {
      // Caught here to add the file, the installer's object path and its type to the message.
      throw LoadError(JsonCursor::Message(file, i->GetObject().Path(), i->Type()->name, e.what()));
    }
  }
  for (Object* root : scene->Roots()) {
    try {
      scene->GetContainer().InjectTree(*root);
    } catch (const LoadError& e) {
      throw LoadError(file + ": " + e.what());
    }
  }
  // Systems see the scene complete and injected, but before SwitchTo has activated any root.
  for (auto& s : systems_) s->SceneBuilt(*scene);
  return scene;
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
  if (active_) {
    // The old scene is shut down and freed before any hook of the new one runs, so the two are
    // never in play together.
    TearDown(*active_);
    active_.reset();
  }
  // Set before activation, so that a hook which instantiates without a parent puts its copy in the
  // new scene.
  active_ = std::move(next);
  Scene& scene = *active_;
  // Roots that a component activates or makes while the scene comes alive are visited once.
  for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
    Object* root = scene.roots_[i];
    if (root->activeSelf_ && !root->activeInHierarchy_) Activate(*root);
  }
  for (auto& s : systems_) s->SceneLoaded(scene);
  if (trace_.On()) trace_.Write("scene", {{"index", scene.BuildIndex()}, {"name", scene.Name()}});
  SceneLoaded.Raise(scene);
}

void Engine::TearDown(Scene& scene) {
  for (auto& s : systems_) s->SceneUnloading(scene);
  // Walks a copy, because hooks called below may change the scene's root list.
  const auto roots = scene.roots_;
  for (Object* root : roots)
    if (root->activeInHierarchy_) Deactivate(*root);
  // Starts only after every root has been deactivated, so each OnDisabled from the loop above
  // comes before the first OnDestroyed here.
  for (Object* root : roots) NotifyDestroyed(*root);
  for (auto& o : scene.objects_)
    for (auto& c : o->components_) routines_.StopAll(*c);
}

// ---- Templates ----------------------------------------------------------------------------

const Template& Engine::GetTemplate(std::string_view name) {
  // Each template is read once and then served from the map. The Template sits behind a
  // unique_ptr, so references to it stay valid as more are added.
  if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
  const std::string relative = "templates/" + std::string(name) + ".json";
  const std::string file = assets_.PathOf(relative).string();
  if (!assets_.Exists(relative)) throw LoadError("no template named \"" + std::string(name) + "\" (" + file + ")");
  BlueprintReader reader(
      registry_, [this](std::string_view t) -> const Template& { return GetTemplate(t); },
      [this](std::string_view l) { return LayerIndex(l); }, templatesBeingRead_);
  int scopes = 1;
  ObjectBlueprint root = reader.ReadTemplate(assets_.ReadJson(relative), scopes);
  // Kept before its check, so that a field of the template may name the template itself.
  const auto slot = templates_.emplace(std::string(name), std::make_unique<Template>(std::string(name), std::move(root), scopes)).first;
  try {
    // Apply every field once, out of play, so that faults show at load, not mid-game.
    Scene scratch(*this, "template check", -1);
    SceneBuilder(*this, scratch).Build({slot->second->Root()}, nullptr, slot->second->ScopeCount(), false, true);
  } catch (...) {
    // A template that fails its check is forgotten, so the next request reads the file again
    // instead of getting a faulty copy.
    templates_.erase(slot);
    throw;
  }
  return *slot->second;
}

Object& Engine::Instantiate(const TemplateRef& templ, Transform* parent) {
  return Instantiate(*templ.templ, parent, nullptr);
}

Object& Engine::Instantiate(const Template& templ, Transform* parent, const Container* injector) {
  // Without a parent the copy joins the active scene and goes when that scene does; the persistent
  // scene is used only when none is active.
  Scene& scene = parent ? parent->GetObject().GetScene() : (active_ ? *active_ : *persistent_);
  const auto roots = SceneBuilder(*this, scene).Build({templ.Root()}, parent, templ.ScopeCount(), false);
  Object& root = *roots.front();
  // Must come before Activate, whose OnCreated and OnEnabled hooks may already use the injected
  // services.
  if (injector) injector->InjectTree(root);
  const bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : true;
  // Under an inactive parent the copy stays dormant, with no hooks called, until Activate reaches
  // it through that parent.
  if (root.activeSelf_ && parentActive) Activate(root);
  return root;
}

void Engine::MakePersistent(Object& root) {
  if (&root.GetScene() == persistent_.get()) return;
  root.GetTransform().SetParent(nullptr, true);
  Scene& from = root.GetScene();
  std::vector<Object*> tree{&root};
  // The list grows while it is walked: each object appends its children, so the whole tree is
  // collected, parents first, before any object changes scene.
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->GetTransform().Children()) tree.push_back(&c->GetObject());
  // Release gives up the old scene's ownership and Adopt takes it over, so the object is never
  // without an owner in between.
  for (Object* o : tree) persistent_->Adopt(from.Release(*o));
  persistent_->AddRoot(root);
}

// ---- The frame ----------------------------------------------------------------------------

void Engine::Frame(float dt) {
  // The first frame keeps the starting frame number; counting begins with the second.
  if (!firstFrame_) ++time_.frame_;
  firstFrame_ = false;
  const bool paused = IsPaused();
  time_.realDeltaTime_ = dt;
  // The frame after a pause may have waited long for the player (a minimised window waits for
  // events); it counts no more game time than the frame before the pause did.
  if (time_.paused_ && !paused) dt = std::min(dt, lastGameDeltaTime_ > 0.0f ? lastGameDeltaTime_ : options_.fixedStep);
  if (!paused) lastGameDeltaTime_ = dt;
  time_.paused_ = paused;
  time_.deltaTime_ = paused ? 0.0f : dt;
  if (!paused) time_.elapsed_ += dt;
  routines_.SetClock(time_.frame_, time_.elapsed_);

  input_.BeginFrame();
  for (auto& s : systems_) s->BeginFrame();
  everyFrame_.Raise();

  if (!paused) {
    // Starts run before physics and updates, so a component enabled last frame gets OnStart before
    // its first update of any kind.
    RunStarts();
    RunPhysicsSteps(dt);

    RunUpdates(0);
    everyUpdate_.Raise();

    routines_.ResumeDue(time_.frame_, time_.elapsed_);

    for (auto& s : systems_) s->AnimationStep(dt);

    RunUpdates(2);
    everyLateUpdate_.Raise();
  }
  for (auto& s : systems_) s->AfterLateUpdate();

  for (auto& s : systems_) s->Render();

  // Destruction waits until updates and rendering are over, so a queued object lasts out its
  // frame. Compaction follows to close the holes this leaves, and a scene switch comes last.
  ProcessDestroys();
  CompactUpdates();
  if (pending_) CarryOutPendingLoad();
}

void Engine::SetPaused(PauseReason reason, bool paused) {
  const bool was = IsPaused();
  // Each reason holds its own bit. If Menu and Window are both held, releasing Window changes the
  // bits but the game stays paused, so the trace records it and PauseChanged is not raised.
  const std::uint8_t reasons = paused ? (pauseReasons_ | Bit(reason)) : (pauseReasons_ & ~Bit(reason));
  if (reasons == pauseReasons_) return;
  pauseReasons_ = reasons;
  if (trace_.On()) trace_.Write("pause", {{"reason", NameOf(reason)}, {"held", paused}, {"paused", IsPaused()}});
  if (IsPaused() == was) return;
  for (auto& s : systems_) s->GamePaused(IsPaused());
  PauseChanged.Raise(IsPaused());
}

void Engine::RunPhysicsSteps(float dt) {
  // Time left over carries to the next frame: with a 0.02 s step, a 0.05 s frame runs two steps
  // and keeps 0.01 s.
  physicsAccumulator_ += dt;
  const double step = options_.fixedStep;
  int steps = 0;
  // A small tolerance keeps 0.02 s frames at exactly one step each despite rounding.
  while (physicsAccumulator_ + 1e-7 >= step && steps < options_.maxPhysicsSteps) {
    physicsAccumulator_ -= step;
    ++steps;
    time_.inPhysicsStep_ = true;
    RunUpdates(1);
    everyPhysicsStep_.Raise();
    for (auto& s : systems_) s->PhysicsStep(options_.fixedStep);
    time_.inPhysicsStep_ = false;
  }
  // At the limit, the backlog is cut to one step at most. With a 0.02 s step and a limit of 5, a 1
  // s frame runs 5 steps and keeps 0.02 s of the remaining 0.9 s, so slow frames do not pile up
  // work.
  if (steps == options_.maxPhysicsSteps) physicsAccumulator_ = std::min(physicsAccumulator_, step);
}

void Engine::RunUpdates(int kind) {
  auto& list = updates_[kind];
  // The count is fixed up front, so a component added by a hook waits for the next run of this
  // kind. One removed meanwhile leaves a null, which is skipped.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (kind) {
      case 0: c->OnUpdate(); break;
      case 1: c->OnFixedUpdate(); break;
      default: c->OnLateUpdate(); break;
    }
  }
}

void Engine::RunStarts() {
  // Swapping empties the live queue, so components enabled by an OnStart below are queued for the
  // next frame's starts.
  startBatch_.swap(startQueue_);
  for (auto& h : startBatch_) {
    Component* c = h.Get();
    if (!c) continue;
    // Cleared before the checks, so a component that was disabled while waiting can be queued
    // again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledNow_) continue;
    c->started_ = true;
    c->OnStart();
    // OnStart may have switched the component off, in which case it must stay out of the update
    // lists.
    if (c->enabledNow_) AddToUpdates(*c);
  }
  startBatch_.clear();
}

void Engine::ProcessDestroys() {
  // OnDisabled and OnDestroyed may queue more destruction, so this repeats until both queues are
  // empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    destroyBatch_.swap(destroyQueue_);
    for (auto& h : destroyBatch_)
      if (Object* o = h.Get()) DestroyNow(*o);
    destroyBatch_.clear();
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components)
      if (Component* c = h.Get()) DestroyNow(*c);
  }
}

void Engine::CompactUpdates() {
  if (!updatesDirty_) return;
  for (int kind = 0; kind < kUpdateKinds; ++kind) {
    auto& list = updates_[kind];
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      // Slots follow the move: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. Order is
      // kept. This must not run during RunUpdates, which walks by index.
      c->updateSlot_[kind] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  }
  updatesDirty_ = false;
}

// ---- The lifecycle ------------------------------------------------------------------------

void Engine::SetHierarchyActive(Object& o, bool active) {
  if (active == o.activeInHierarchy_) return;
  if (active) {
    Activate(o);
  } else {
    Deactivate(o);
  }
}

void Engine::Activate(Object& o) {
  o.activeInHierarchy_ = true;
  // Callbacks may add components or children, or switch the object off again: walk by index.
  for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
    // The extra reference keeps the component alive while its own hooks run.
    std::shared_ptr<Component> c = o.components_[i];
    if (c->destroyed_) continue;
    // OnCreated runs on the object's first activation even when the component's own switch is off.
    if (!c->created_) Created(*c);
    // Tested again because OnCreated may have changed the switch, enabled the component already or
    // deactivated the object.
    if (c->enabledSelf_ && !c->enabledNow_ && o.activeInHierarchy_) EnableNow(*c);
  }
  const auto& children = o.transform_.children_;
  for (std::size_t i = 0; i < children.size() && o.activeInHierarchy_; ++i) {
    Object& child = children[i]->GetObject();
    if (child.activeSelf_ && !child.activeInHierarchy_) Activate(child);
  }
}

void Engine::Deactivate(Object& o) {
  // Cleared first, so StartRoutine refuses new routines from the OnDisabled hooks below.
  o.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    std::shared_ptr<Component> c = o.components_[i];
    if (c->enabledNow_) DisableNow(*c);
    // Also covers components that were already disabled, since disabling a component alone does
    // not stop its routines.
    routines_.StopAll(*c);
  }
  const auto& children = o.transform_.children_;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object& child = children[i]->GetObject();
    if (child.activeInHierarchy_) Deactivate(child);
  }
}

void Engine::Created(Component& c) {
  c.created_ = true;
  c.OnCreated();
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
  c.enabledSelf_ = enabled;
  // Before creation only the switch is stored; Activate reads it when the object first becomes
  // active.
  if (c.destroyed_ || !c.created_) return;
  const bool want = enabled && c.object_->activeInHierarchy_;
  if (want == c.enabledNow_) return;
  if (want) {
    EnableNow(c);
  } else {
    DisableNow(c);
  }
}

void Engine::EnableNow(Component& c) {
  c.enabledNow_ = true;
  c.OnEnabled();
  // OnEnabled may have disabled the component again; it must not be queued or updated then.
  if (!c.enabledNow_) return;
  if (c.started_) {
    AddToUpdates(c);
  } else if (!c.startQueued_) {
    // The flag keeps a component toggled on, off and on before its start from being queued twice.
    c.startQueued_ = true;
    startQueue_.push_back(HandleTo(&c));
  }
}

void Engine::DisableNow(Component& c) {
  c.enabledNow_ = false;
  // Updates and subscriptions end before OnDisabled, so the hook runs with the component already
  // cut off from both.
  RemoveFromUpdates(c);
  c.whileEnabled_.Clear();
  c.OnDisabled();
}

void Engine::AddToUpdates(Component& c) {
  for (int kind = 0; kind < kUpdateKinds; ++kind) {
    // A slot of 0 or more means the component is already listed, so adding it twice cannot make it
    // update twice.
    if (!(c.updates_ & kKindBits[kind]) || c.updateSlot_[kind] >= 0) continue;
    c.updateSlot_[kind] = static_cast<int>(updates_[kind].size());
    updates_[kind].push_back(&c);
  }
}

void Engine::RemoveFromUpdates(Component& c) {
  for (int kind = 0; kind < kUpdateKinds; ++kind) {
    const int slot = c.updateSlot_[kind];
    if (slot < 0) continue;
    // Leaves a hole instead of erasing, because RunUpdates may be walking this list and other
    // components' slots must stay correct.
    updates_[kind][static_cast<std::size_t>(slot)] = nullptr;
    c.updateSlot_[kind] = -1;
    updatesDirty_ = true;
  }
}

void Engine::QueueDestroy(Object& o) {
  // Repeated requests queue the object once.
  if (o.destroyQueued_) return;
  o.destroyQueued_ = true;
  destroyQueue_.push_back(HandleTo(&o));
}

void Engine::QueueDestroy(Component& c) {
  if (c.destroyQueued_) return;
  c.destroyQueued_ = true;
  componentDestroyQueue_.push_back(HandleTo(&c));
}

void Engine::DestroyNow(Object& o) {
  if (o.activeInHierarchy_) Deactivate(o);
  // OnDestroyed runs while the tree is still attached and owned by its scene, so hooks can still
  // reach parents and children.
  NotifyDestroyed(o);
  std::vector<std::shared_ptr<Object>> released;
  Scene& scene = o.GetScene();
  o.transform_.DetachFromParent();
  scene.RemoveRoot(o);
  ReleaseTree(o, released);
  // The objects go here, together, once nothing in the tree points outside it.
}

void Engine::ReleaseTree(Object& o, std::vector<std::shared_ptr<Object>>& out) {
  // Children are released before their parent; out keeps them all alive until DestroyNow returns.
  for (Transform* child : o.transform_.children_) ReleaseTree(child->GetObject(), out);
  for (auto& c : o.components_) routines_.StopAll(*c);
  out.push_back(o.scene_->Release(o));
}

void Engine::DestroyNow(Component& c) {
  if (c.enabledNow_) DisableNow(c);
  routines_.StopAll(c);
  // A component that was never created gets no OnDestroyed, only the destroyed_ mark.
  if (c.created_ && !c.destroyed_) {
    c.destroyed_ = true;
    c.OnDestroyed();
  }
  c.destroyed_ = true;
  auto& list = c.object_->components_;
  // This may drop the last reference, so c must not be used after it.
  std::erase_if(list, [&](const std::shared_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::NotifyDestroyed(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    std::shared_ptr<Component> c = o.components_[i];
    if (c->created_ && !c->destroyed_) {
      // Marked before the hook, so the hook runs once and cannot start a routine.
      c->destroyed_ = true;
      c->OnDestroyed();
    }
    c->destroyed_ = true;
  }
  const auto& children = o.transform_.children_;
  for (std::size_t i = 0; i < children.size(); ++i) NotifyDestroyed(children[i]->GetObject());
}

}  // namespace engine
