#include "engine/scene/Fields.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace engine {

std::string JsonKind(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  if (j.is_number()) return j.dump();
  // Appended rather than built as "\"" + text: GCC 12 at -O3 reads that form as an
  // overlapping copy (a false -Wrestrict).
  if (j.is_string()) return std::string(1, '"').append(j.get_ref<const std::string&>()).append(1, '"');
  if (j.is_array()) return "a list";
  return "an object";
}

void FailField(std::string_view expected, const nlohmann::json& got) {
  throw FieldError("expected " + std::string(expected) + ", got " + JsonKind(got));
}

float ReadFloat(const nlohmann::json& j, const char* expected) {
  if (!j.is_number()) FailField(expected, j);
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError("number " + j.dump() + " is out of range");
  return static_cast<float>(d);
}

std::string ComponentNameOf(FieldReader& reader, const std::type_info& type) {
  return reader.Registry().NameOf(type);
}

const Component* FindComponentOfType(const Object& o, const std::type_info&, bool (*matches)(const Component*)) {
  for (const auto& c : o.Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

void AddFieldTo(ComponentType& type, std::string name, const char* typeName,
                std::function<void(Component&, const nlohmann::json&, FieldReader&)> read) {
  type.fields.push_back({std::move(name), typeName, std::move(read)});
}

void AddOperationTo(ComponentType& type, std::string name, std::function<void(Component&)> call) {
  type.operations.push_back({std::move(name), std::move(call)});
}

namespace {
float Channel(const std::string& hex, std::size_t at) {
  return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldReader&) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) FailField(kName, j);
    v = {Channel(s, 1), Channel(s, 3), Channel(s, 5), s.size() == 9 ? Channel(s, 7) : 1.0f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) FailField(kName, j);
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) c[i] = ReadFloat(j[i], kName);
  v = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& v, FieldReader& r) {
  if (!j.is_array()) FailField(kName, j);
  LayerMask mask;
  for (const auto& layer : j) {
    int index = -1;
    if (layer.is_number_integer()) {
      const auto n = layer.get<std::int64_t>();
      index = n >= 0 && n <= 31 ? static_cast<int>(n) : -1;
    } else if (layer.is_string()) {
      index = r.LayerIndex(layer.get<std::string>());
    }
    if (index < 0) throw FieldError("no layer " + JsonKind(layer));
    mask.bits |= 1u << index;
  }
  v = mask;
}

void FieldCodec<Curve>::Read(const nlohmann::json& j, Curve& v, FieldReader&) {
  if (!j.is_array()) FailField(kName, j);
  std::vector<Curve::Key> keys;
  bool straight = true;
  for (const auto& k : j) {
    if (k.is_array() && k.size() == 2) {
      keys.push_back({ReadFloat(k[0]), ReadFloat(k[1]), 0, 0});
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      straight = false;
      Curve::Key key{ReadFloat(k["time"]), ReadFloat(k["value"]), 0, 0};
      if (auto in = k.find("in"); in != k.end()) key.inTangent = ReadFloat(*in);
      if (auto out = k.find("out"); out != k.end()) key.outTangent = ReadFloat(*out);
      keys.push_back(key);
    } else {
      throw FieldError("a curve key is [time, value] or {\"time\", \"value\", \"in\", \"out\"}, got " + JsonKind(k));
    }
  }
  if (straight) {
    // Straight segments: each key's tangents are the slopes of its neighbouring segments.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0 && keys[i].time > keys[i - 1].time)
        keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
      if (i + 1 < keys.size() && keys[i + 1].time > keys[i].time)
        keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
  }
  v = Curve(std::move(keys));
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& v, FieldReader& r) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) FailField(kName, j);
  v.templ = &r.ResolveTemplate(j.get<std::string>());
}

void FieldCodec<Handle<Object>>::Read(const nlohmann::json& j, Handle<Object>& v, FieldReader& r) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) FailField(kName, j);
  v = HandleTo(&r.ResolveObject(j.get<std::string>()));
}

}  // namespace engine
