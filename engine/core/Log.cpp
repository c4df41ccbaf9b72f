/*
 * Hands a line to the sink if one is set, otherwise prints it to standard error behind its level's
 * prefix.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(Level level, std::string_view line) {
  if (sink_) {
    sink_(level, line);
    return;
  }
  const char* tag = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
  // The precision bounds the print, as a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace engine
