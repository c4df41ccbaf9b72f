#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {

// The float as the number it was written as (0.1, not 0.10000000149011612): the shortest text
// that reads back as the same float, for trace entries and dumps.
double AsWritten(float value);

// The --trace stream: one JSON object per line, {"frame":F,"event":"NAME",...}. Callers check
// On() before building an entry, so a run without tracing does no work for it. The naming
// convention and every event written are in docs/engine.md ("The trace").
class Trace {
 public:
  void SetOutput(std::ostream* out) { out_ = out; }
  void SetFrameSource(std::function<std::uint64_t()> frame) { frame_ = std::move(frame); }
  bool On() const { return out_ != nullptr; }

  // Writes {"frame":F,"event":event, ...fields}.
  void Write(const char* event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

 private:
  std::ostream* out_ = nullptr;
  std::function<std::uint64_t()> frame_;
};

}  // namespace engine
