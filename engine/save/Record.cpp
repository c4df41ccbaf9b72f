#include "engine/save/Record.h"

#include "engine/content/JsonDocument.h"
#include "engine/scene/LoadError.h"

namespace engine::record_detail {

ReadResult ReadText(std::string_view text, const std::function<void(const JsonCursor&)>& read) {
  try {
    const auto doc = JsonDocument::Parse(text, "");
    // Members the record does not know are skipped, but a spoilt one still spoils the text.
    if (std::string flaw = doc->FirstFlaw(); !flaw.empty()) return ReadResult{false, std::move(flaw)};
    read(doc->Root());
  } catch (const LoadError& e) {
    return ReadResult{false, e.what()};
  }
  return ReadResult{};
}

}  // namespace engine::record_detail
