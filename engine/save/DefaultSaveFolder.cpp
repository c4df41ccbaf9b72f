/*
 * Picks the save folder: a non-empty environment variable wins and is returned as it stands,
 * before SDL is asked.
 */
#include "engine/save/DefaultSaveFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

std::filesystem::path DefaultSaveFolder(Log& log) {
  if (const char* overridden = std::getenv("SNEAK_DATA_DIR"); overridden != nullptr && *overridden != '\0') {
    return overridden;
  }
  char* platform = SDL_GetPrefPath("Sneak", "Sneak");
  if (platform == nullptr) {
    log.Error(std::string("save store: the platform gives no save folder: ") + SDL_GetError());
    return {};
  }
  // The path holds its own copy of the characters, so SDL's buffer can go.
  std::filesystem::path folder = platform;
  SDL_free(platform);
  return folder;
}

}  // namespace engine
