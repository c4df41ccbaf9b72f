#include "engine/core/Trace.h"

namespace engine {

void Trace::Write(const char* event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["frame"] = frame_ ? frame_() : 0;
  line["event"] = event;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  *out_ << line.dump() << '\n';
  out_->flush();
}

}  // namespace engine
