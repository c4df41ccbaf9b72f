#pragma once

#include <filesystem>

namespace engine {

class Log;

// The folder that holds the player's save store: $SNEAK_DATA_DIR when it is set and not empty
// (tests point it at a scratch folder), otherwise the platform's per-user folder for the game
// (SDL_GetPrefPath, which creates it). Empty, with an error in the log, when the platform has
// none. The program's --data-dir flag is applied by the caller, in place of this.
std::filesystem::path DefaultSaveFolder(Log& log);

}  // namespace engine
