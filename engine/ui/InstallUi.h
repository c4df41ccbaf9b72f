#pragma once

#include <filesystem>

namespace engine {

class Engine;

struct UiOptions {
  // Where fonts are looked for when the content folder's fonts/ has no file of the name.
  std::filesystem::path systemFontDir = "/usr/share/fonts/truetype/dejavu";
  // Where icons are read from when the content folder has no icons/ of its own (test content).
  std::filesystem::path iconDir = SNEAK_CONTENT_DIR "/icons";
};

// Registers the UI components (UIRect, Canvas, Image, Text, Button, CanvasGroup, EventSystem,
// FloatingJoystick), the loaders of sprites (by name from the sprite library, drawn from
// icons/*.json of the content folder, else of iconDir, when the first sprite is asked for) and fonts ("DejaVuSans", "DejaVuSans-Bold": fonts/<name>.ttf in
// the content folder, else <name>.ttf in the system font folder), and adds the UI system.
void InstallUi(Engine& engine, const UiOptions& options = {});

}  // namespace engine
