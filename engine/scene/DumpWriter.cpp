/*
 * Turns named component values into members of one ordered JSON object. Every writer stores its
 * value under the key and returns itself, so calls can be chained. Writing a key twice keeps its
 * first position and its last value.
 */
#include "engine/scene/DumpWriter.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace engine {

DumpWriter& DumpWriter::Bool(std::string_view key, bool value) {
  out_[std::string(key)] = value;
  return *this;
}

DumpWriter& DumpWriter::Int(std::string_view key, std::int64_t value) {
  out_[std::string(key)] = value;
  return *this;
}

DumpWriter& DumpWriter::Float(std::string_view key, float value) {
  out_[std::string(key)] = AsWritten(value);
  return *this;
}

DumpWriter& DumpWriter::String(std::string_view key, std::string_view value) {
  out_[std::string(key)] = value;
  return *this;
}

DumpWriter& DumpWriter::Vector(std::string_view key, Vec3 value) {
  // The brace list of three numbers becomes a JSON array, with no keys for the axes.
  out_[std::string(key)] = {AsWritten(value.x), AsWritten(value.y), AsWritten(value.z)};
  return *this;
}

DumpWriter& DumpWriter::Rgba(std::string_view key, Color value) {
  out_[std::string(key)] = {AsWritten(value.r), AsWritten(value.g), AsWritten(value.b), AsWritten(value.a)};
  return *this;
}

DumpWriter& DumpWriter::Null(std::string_view key) {
  out_[std::string(key)] = nullptr;
  return *this;
}

DumpWriter& DumpWriter::Group(std::string_view key, const std::function<void(DumpWriter&)>& write) {
  // Written apart and moved in whole: a reference into out_ would not survive its next member.
  nlohmann::ordered_json group = nlohmann::ordered_json::object();
  // The inner writer fills only the separate group, so if write throws, the outer object has not
  // gained the key.
  DumpWriter inner(group);
  write(inner);
  out_[std::string(key)] = std::move(group);
  return *this;
}

}  // namespace engine
