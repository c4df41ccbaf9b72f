#pragma once

#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace engine::testing {

// An off-screen window with a current GL context, or nothing (with a message) where this
// machine cannot make one; callers skip their test then.
std::unique_ptr<Window> OpenOffscreenWindow(int width, int height, std::string& error);

// For windows opened elsewhere: keeps the GL driver loaded to the end (see the .cpp).
void KeepGlDriverResident();

}  // namespace engine::testing
