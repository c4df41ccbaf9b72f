#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/save/SaveStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/System.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

namespace engine {

struct EngineOptions {
  // The content folder: the build list, scenes, templates, materials, data assets, sounds,
  // animator controllers and fonts. Every content file is read from here, by a name inside it.
  std::filesystem::path contentDir = SNEAK_CONTENT_DIR;
  // The save folder; empty: $SNEAK_DATA_DIR, else the platform's per-user folder.
  std::filesystem::path dataDir;
  // Seed of the engine's random source.
  std::uint64_t seed = 1;
  // Seconds per physics step.
  float fixedStep = 0.02f;
  // At most this many physics steps catch up in one frame; the rest of the time is dropped.
  int maxPhysicsSteps = 5;
};

// Why the game is paused; it runs again once no reason holds.
enum class PauseReason : std::uint8_t {
  Window,    // the window lost the focus or was minimised, or the app went to the background
  Advert,    // the publisher shows an advert
  Settings,  // the publisher's settings menu is open
  Menu,      // the game's own pause menu is open
};
// "window", "advert", "settings", "menu": the names the trace writes.
const char* NameOf(PauseReason reason);

// The runtime: the build's scene list, the active and persistent scenes, the frame loop with
// its lifecycle, routines and tick streams, and the systems that plug into it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  const EngineOptions& Options() const { return options_; }
  ComponentRegistry& Registry() { return registry_; }
  Assets& GetAssets() { return assets_; }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  Trace& GetTrace() { return trace_; }
  RoutineRunner& Routines() { return routines_; }
  // The key-value save store in the save folder.
  SaveStore& Prefs() { return *prefs_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  TickStream& EveryUpdate() { return everyUpdate_; }
  TickStream& EveryPhysicsStep() { return everyPhysicsStep_; }
  TickStream& EveryLateUpdate() { return everyLateUpdate_; }
  // Every frame, paused or not, right after input and the systems' BeginFrame: for what must
  // answer while the game is paused, such as the key that closes a pause menu. Game rules
  // belong in the other streams, which stop with the game.
  TickStream& EveryFrame() { return everyFrame_; }

  // Pausing: the game stops while any reason holds. A paused frame still reads input, routes
  // it to the UI, raises EveryFrame, runs the systems' AfterLateUpdate with a game time of 0,
  // draws, and carries out destructions and scene loads; it starts nothing, takes no physics
  // step, runs no update, routine or animation, and adds nothing to the game time, so nothing
  // catches up afterwards: the first frame after a pause, however long the player was away,
  // counts no more game time than the last frame before it. A change takes effect from the
  // next frame, so every part of one frame sees the same clock. Traced as "pause" with the
  // reason, whether it holds and whether the game is paused.
  void SetPaused(PauseReason reason, bool paused);
  bool IsPaused() const { return pauseReasons_ != 0; }
  bool IsPausedFor(PauseReason reason) const { return (pauseReasons_ & Bit(reason)) != 0; }
  // Raised with true when the first reason begins and with false when the last one ends.
  Event<bool> PauseChanged;

  // The build: game/content/build.json lists the scene files (index 0 the boot scene) and
  // names the physics layers.
  void LoadBuild(std::string_view file = "build.json");
  int SceneCount() const { return static_cast<int>(scenePaths_.size()); }
  const std::string& ScenePath(int index) const { return scenePaths_.at(static_cast<std::size_t>(index)); }
  // A layer's number by name, -1 when there is none; names are from the build.
  int LayerIndex(std::string_view name) const;
  std::string_view LayerName(int layer) const;

  // Asks for a scene by build index. The request returns at once; the old scene ends and the
  // new one is built at the end of the frame. A later request replaces an earlier one.
  void LoadScene(int index);
  // The same for a scene file outside the build list (tests, tools); index -1.
  void LoadSceneFile(std::string relativePath);
  // Loads a scene right away, outside the frame loop (start-up, tests). Throws LoadError.
  void LoadSceneNow(int index);
  void LoadSceneFileNow(const std::string& relativePath, int index = -1);
  void LoadSceneTextNow(std::string_view json, const std::string& name);
  bool HasPendingLoad() const { return pending_.has_value(); }

  Scene* ActiveScene() const { return active_.get(); }
  int ActiveSceneIndex() const { return active_ ? active_->BuildIndex() : -1; }
  Scene& PersistentScene() { return *persistent_; }
  static constexpr const char* kPersistentSceneName = "Persistent";

  // Raised after a scene is loaded: its objects are created and enabled, nothing has started.
  Event<Scene&> SceneLoaded;
  // The message of the last load that failed; the engine stayed on the scene it had.
  const std::string& LastLoadError() const { return lastLoadError_; }

  // Runs one frame of dt seconds.
  void Frame(float dt);

  // Templates by name, from game/content/templates/<name>.json, checked on first use.
  const Template& GetTemplate(std::string_view name);
  // A plain copy of a template: not injected. Under parent, or at the active scene's root.
  Object& Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
  Object& Instantiate(const Template& templ, Transform* parent, const Container* injector);

  // Moves a root object (and its children) to the persistent scene, which survives loads.
  void MakePersistent(Object& root);

  template <class S, class... A>
  S& AddSystem(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    systems_.push_back(std::move(s));
    systemsByType_[typeid(S)] = &ref;
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    auto it = systemsByType_.find(typeid(S));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }

 private:
  friend class Object;
  friend class Component;

  struct PendingLoad {
    int index;
    std::string path;
  };

  std::unique_ptr<Scene> BuildScene(std::string_view json, const std::string& file, const std::string& name,
                                    int index);
  void SwitchTo(std::unique_ptr<Scene> next);
  void CarryOutPendingLoad();
  void TearDown(Scene& scene);
  static std::uint8_t Bit(PauseReason reason) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(reason)); }
  void RunPhysicsSteps(float dt);
  void RunUpdates(int kind);
  void ProcessDestroys();
  void CompactUpdates();

  // The lifecycle, driven by activation, enabling and destruction.
  void SetHierarchyActive(Object& o, bool active);
  void Activate(Object& o);
  void Deactivate(Object& o);
  void SetComponentEnabled(Component& c, bool enabled);
  void EnableNow(Component& c);
  void DisableNow(Component& c);
  void Created(Component& c);
  void QueueDestroy(Object& o);
  void QueueDestroy(Component& c);
  void DestroyNow(Object& o);
  void DestroyNow(Component& c);
  void NotifyDestroyed(Object& o);
  void ReleaseTree(Object& o, std::vector<std::shared_ptr<Object>>& out);
  void AddToUpdates(Component& c);
  void RemoveFromUpdates(Component& c);
  void RunStarts();

  EngineOptions options_;
  ComponentRegistry registry_;
  Assets assets_;
  Log log_;
  Random random_;
  Time time_;
  Input input_;
  Trace trace_;
  std::filesystem::path dataDir_;
  std::unique_ptr<SaveStore> prefs_;
  RoutineRunner routines_;
  TickStream everyUpdate_;
  TickStream everyPhysicsStep_;
  TickStream everyLateUpdate_;
  TickStream everyFrame_;
  std::uint8_t pauseReasons_ = 0;

  std::vector<std::string> scenePaths_;
  std::map<std::string, int, std::less<>> layers_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  // The templates whose copies are being read, outermost first: a name met again is a cycle.
  std::vector<std::string> templatesBeingRead_;

  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, System*> systemsByType_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::optional<PendingLoad> pending_;
  std::string lastLoadError_;

  double physicsAccumulator_ = 0.0;
  float lastGameDeltaTime_ = 0.0f;
  bool firstFrame_ = true;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Component>> startBatch_;
  std::vector<Component*> updates_[3];
  bool updatesDirty_ = false;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Handle<Object>> destroyBatch_;
};

}  // namespace engine
