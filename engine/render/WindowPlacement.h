#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Window.h"

namespace engine {

class Log;
class SaveStore;

// The window's place between runs: its position, size and fullscreen state, kept in the save
// store under its own key, "window", as {"x":120,"y":80,"width":540,"height":960,"fullscreen":false}.
class WindowPlacement {
 public:
  WindowPlacement() = delete;

  static constexpr std::string_view kKey = "window";
  // The smallest window a later run opens with.
  static constexpr int kMinSize = 240;

  // The stored placement, its size made at least kMinSize; nothing when none is stored. Text
  // that does not read is kept aside under "window.bad-N", with a warning, and counts as none.
  static std::optional<Window::Placement> Read(SaveStore& store, Log& log);
  // Puts the placement into the settings of a window about to open.
  static void Apply(const Window::Placement& placement, Window::Settings& settings);
  // Stores the placement and saves the store, when it changed.
  static void Write(SaveStore& store, const Window::Placement& placement);
};

}  // namespace engine
