#include "engine/render/WindowPlacement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/save/Record.h"
#include "engine/save/SaveStore.h"

namespace engine {

namespace {

struct StoredPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;

  template <class V>
  static void Members(V& v) {
    v("x", &StoredPlacement::x);
    v("y", &StoredPlacement::y);
    v("width", &StoredPlacement::width);
    v("height", &StoredPlacement::height);
    v("fullscreen", &StoredPlacement::fullscreen);
  }
};

}  // namespace

std::optional<Window::Placement> WindowPlacement::Read(SaveStore& store, Log& log) {
  if (!store.HasKey(kKey)) return std::nullopt;
  const std::string text = store.GetString(kKey);
  StoredPlacement stored;
  if (const ReadResult read = FromJson(text, stored); !read) {
    const std::string kept = store.KeepValueAside(kKey);
    log.Warning("the stored window placement does not read (" + read.error + "); it is kept as \"" + kept +
                "\" and the window opens in its usual place");
    return std::nullopt;
  }
  return Window::Placement{stored.x, stored.y, std::max(stored.width, kMinSize), std::max(stored.height, kMinSize),
                           stored.fullscreen};
}

void WindowPlacement::Apply(const Window::Placement& placement, Window::Settings& settings) {
  settings.x = placement.x;
  settings.y = placement.y;
  settings.width = placement.width;
  settings.height = placement.height;
  settings.fullscreen = placement.fullscreen;
}

void WindowPlacement::Write(SaveStore& store, const Window::Placement& placement) {
  const StoredPlacement stored{placement.x, placement.y, placement.width, placement.height, placement.fullscreen};
  store.SetString(kKey, ToJson(stored));
  store.Save();
}

}  // namespace engine
