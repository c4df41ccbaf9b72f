/*
 * Carries a window's position, size and fullscreen flag from one run to the next, as JSON under
 * one key of the save store. What Read returns goes through Apply into the settings, which has to
 * happen before Window::Open is given them.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/save/Record.h"
#include "engine/save/SaveStore.h"

namespace engine {

std::optional<Window::Placement> WindowPlacement::Read(SaveStore& store, Log& log) {
  if (!store.HasKey(kKey)) return std::nullopt;
  const std::string text = store.GetString(kKey);
  Window::Placement stored;
  if (const ReadResult read = FromJson(text, stored); !read) {
    const std::string kept = store.KeepValueAside(kKey);
    log.Warning("the stored window placement does not read (" + read.error + "); it is kept as \"" + kept +
                "\" and the window opens in its usual place");
    return std::nullopt;
  }
  // Only the lower bound is enforced here: 100 by 900 becomes 240 by 900. Window::Open shrinks a
  // size too large for the display.
  stored.width = std::max(stored.width, kMinSize);
  stored.height = std::max(stored.height, kMinSize);
  return stored;
}

void WindowPlacement::Apply(const Window::Placement& placement, Window::Settings& settings) {
  settings.x = placement.x;
  settings.y = placement.y;
  settings.width = placement.width;
  settings.height = placement.height;
  settings.fullscreen = placement.fullscreen;
}

void WindowPlacement::Write(SaveStore& store, const Window::Placement& placement) {
  store.SetString(kKey, ToJson(placement));
  store.Save();
}

}  // namespace engine
