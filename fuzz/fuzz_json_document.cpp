// Feeds arbitrary bytes to the content files' JSON reader and walks whatever it accepts with the
// cursor, as the loaders do: every value shown, every number read in range or refused. Faults
// must be LoadErrors in the one message form, never a crash or another exception.

#include <cstdint>
#include <string_view>

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/LoadError.h"

namespace {

void Walk(const engine::JsonCursor& at) {
  (void)at.Shown();
  try {
    if (at.IsNumber()) (void)at.Float(-1.0f, 1.0f);
  } catch (const engine::LoadError&) {
  }
  if (at.IsObject()) {
    for (const engine::JsonCursor& member : at.Members()) Walk(member);
  } else if (at.IsList()) {
    for (const engine::JsonCursor& item : at.Items()) Walk(item);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto doc = engine::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    Walk(doc->Root());
  } catch (const engine::LoadError&) {
  }
  return 0;
}
