#include "offscreen_window.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

// Mesa's software driver keeps a few allocations for the life of the process. SDL unloads the
// driver when its video subsystem stops, after which the leak checker could no longer tell
// whose they were; keeping the driver resident lets it name, and ignore, exactly those.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }

namespace engine::testing {

namespace {
int KeepDriverResident(dl_phdr_info* info, std::size_t, void*) {
  const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (name.find("_dri.so") != std::string_view::npos) {
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}
}  // namespace

std::unique_ptr<Window> OpenOffscreenWindow(int width, int height, std::string& error) {
  Window::Settings settings;
  settings.offscreen = true;
  settings.width = width;
  settings.height = height;
  auto window = Window::Open(settings, error);
  if (window) KeepGlDriverResident();
  return window;
}

void KeepGlDriverResident() { dl_iterate_phdr(KeepDriverResident, nullptr); }

}  // namespace engine::testing
