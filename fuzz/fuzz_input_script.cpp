// Feeds arbitrary bytes to the input script reader as a script file: it must refuse a bad line
// with an Error naming the file and the line, and a script it accepts is played into the input
// for its first frames and its last one.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "ScratchFolder.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("input");
  static const std::string file = (folder.path / "fuzz.input").string();
  folder.Write("fuzz.input", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::InputScript script;
  try {
    script = engine::InputScript::ReadFile(file);
  } catch (const engine::InputScript::Error& e) {
    if (std::string_view(e.what()).rfind(file + ":", 0) != 0) __builtin_trap();
    return 0;
  }
  engine::Input input;
  const std::uint64_t last = script.LastFrame();
  for (std::uint64_t f = 0; f <= std::min<std::uint64_t>(last, 120); ++f) {
    script.Apply(f, input);
    input.BeginFrame();
  }
  script.Apply(last, input);
  input.BeginFrame();
  return 0;
}
