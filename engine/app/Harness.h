#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace engine {

// Runs game rules without a window: build a scene from a file or from text, feed input, step
// frames at a fixed frame time, and read back what happened.
class Harness {
 public:
  using Setup = std::function<void(Engine&)>;

  // setup registers components and adds systems before anything loads.
  // Without a data folder in the options, the harness saves into a scratch folder of its own
  // and removes it at the end.
  explicit Harness(EngineOptions options = {}, const Setup& setup = {});
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  ~Harness();

  Engine& GetEngine() { return engine_; }
  Input& GetInput() { return engine_.GetInput(); }

  void LoadSceneText(std::string_view json, const std::string& name = "test") { engine_.LoadSceneTextNow(json, name); }
  void LoadSceneFile(const std::string& relativePath) { engine_.LoadSceneFileNow(relativePath); }

  // Runs frames of dt seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Runs frames until seconds have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f);

  Object* Find(std::string_view path) const;
  template <class T>
  T* Get(std::string_view path) const {
    Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  bool ownsDataDir_;
  Engine engine_;
};

}  // namespace engine
