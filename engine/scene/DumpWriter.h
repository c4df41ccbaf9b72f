#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Where a component writes its state for the --dump of a scene (Component::DumpState): named
// values, kept in the order written. Floats are written as the shortest text that reads back as
// the same float (0.1, not 0.10000000149011612), so a dump is short and repeats exactly.
class DumpWriter {
 public:
  explicit DumpWriter(nlohmann::ordered_json& out) : out_(out) {}

  DumpWriter& Bool(std::string_view key, bool value);
  DumpWriter& Int(std::string_view key, std::int64_t value);
  DumpWriter& Float(std::string_view key, float value);
  DumpWriter& String(std::string_view key, std::string_view value);
  // [x, y, z]
  DumpWriter& Vector(std::string_view key, Vec3 value);
  // [r, g, b, a]
  DumpWriter& Rgba(std::string_view key, Color value);
  // null: something that can be missing is (an image without a sprite).
  DumpWriter& Null(std::string_view key);
  // A nested object under key, for values that belong together (an animator's parameters),
  // written by write.
  DumpWriter& Group(std::string_view key, const std::function<void(DumpWriter&)>& write);

 private:
  nlohmann::ordered_json& out_;
};

}  // namespace engine
