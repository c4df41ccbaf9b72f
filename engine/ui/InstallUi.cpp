/*
 * Makes an engine able to run UI: it registers the component types under their content names, adds
 * loaders for sprites and fonts, and then adds the UI system. The loaders run only when an asset
 * is requested, well after this call may have returned, so they hold their own copies of the
 * directories and no reference to the options.
 */
#include "engine/ui/InstallUi.h"

#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Font.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFade.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InstallUi(Engine& engine, const UiOptions& options) {
  ComponentRegistry& registry = engine.Registry();
  registry.Add<UIRect>("UIRect");
  registry.Add<Canvas>("Canvas");
  // The registered name is what content refers to, and it need not match the class.
  registry.Add<UIImage>("Image");
  registry.Add<Text>("Text");
  registry.Add<Button>("Button");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<UIFade>("UIFade");
  registry.Add<EventSystem>("EventSystem");
  registry.Add<FloatingJoystick>("FloatingJoystick");
  registry.Add<PadShortcut>("PadShortcut");

  // Drawing every icon takes a moment, so it waits until a sprite is first wanted.
  auto library = std::make_shared<std::shared_ptr<SpriteLibrary>>();
  // The outer pointer is a slot shared by all copies of the loader, so whichever copy runs first
  // fills it for the rest.
  engine.GetAssets().AddLoader<Sprite>("sprite", [library, dir = options.iconDir](std::string_view name, Assets& assets) {
    if (!*library) {
      std::error_code ec;
      const auto own = assets.PathOf("icons");
      *library = std::make_shared<SpriteLibrary>(std::filesystem::is_directory(own, ec) ? own : dir);
    }
    return (*library)->Find(name);
  });

  engine.GetAssets().AddLoader<Font>("font", [dir = options.systemFontDir](std::string_view name, Assets& assets) {
    const std::string file = "fonts/" + std::string(name) + ".ttf";
    // The game's own font wins over a system font of the same name.
    if (assets.Exists(file)) return Font::Load(assets.PathOf(file));
    const auto system = dir / (std::string(name) + ".ttf");
    std::error_code ec;
    // With the error code, a missing or unreadable path counts as no file instead of throwing, so
    // the message below can name both places.
    if (std::filesystem::is_regular_file(system, ec)) return Font::Load(system);
    throw LoadError("font \"" + std::string(name) + "\": neither " + assets.PathOf(file).string() + " nor " +
                    system.string() + " exists");
  });

  engine.AddSystem<UISystem>(engine);
}

}  // namespace engine
