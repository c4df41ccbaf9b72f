/*
 * Writes trace entries as single JSON lines, frame and event first because ordered_json keeps
 * insertion order, and turns floats into doubles that print briefly.
 */
#include "engine/core/Trace.h"

#include <charconv>
#include <cstdlib>

namespace engine {

double AsWritten(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

void Trace::Write(const char* event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["frame"] = frame_ ? frame_() : 0;
  line["event"] = event;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  *out_ << line.dump() << '\n';
  // Flushed per entry, so lines already written survive a crash.
  out_->flush();
}

}  // namespace engine
