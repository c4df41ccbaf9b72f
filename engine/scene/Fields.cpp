/*
 * Turns designer-set JSON values into component field values, and holds the helpers that the
 * templates in the header call because Object and ComponentType are only declared there. The Add
 * functions store each field's read callback and each operation's call in its ComponentType. When
 * a callback later runs, its codec checks the value's JSON kind and asks the FieldReader to
 * resolve names and paths.
 */
#include "engine/scene/Fields.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace engine {

std::string ComponentNameOf(FieldReader& reader, const std::type_info& type) {
  return reader.Registry().NameOf(type);
}

// The first match in component order wins, so with two components of a type on one object a handle
// refers to the earlier one.
const Component* FindComponentOfType(const Object& o, bool (*matches)(const Component*)) {
  for (const auto& c : o.Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

void AddFieldTo(ComponentType& type, std::string name, const char* typeName,
                std::function<void(Component&, const JsonCursor&, FieldReader&)> read) {
  type.fields.push_back({std::move(name), typeName, std::move(read)});
}

void AddOperationTo(ComponentType& type, std::string name, std::function<void(Component&)> call) {
  type.operations.push_back({std::move(name), std::move(call)});
}

int ReadLayer(const JsonCursor& in, const std::function<int(std::string_view)>& byName) {
  if (in.IsNumber()) return static_cast<int>(in.Integer(0, 31));
  if (!in.IsString()) in.FailExpected("a layer name or number");
  const int layer = byName(in.String());
  if (layer < 0) in.Fail("no layer named \"" + in.String() + "\"");
  return layer;
}

void FieldCodec<LayerMask>::Read(const JsonCursor& in, LayerMask& v, FieldReader& r) {
  const auto byName = [&r](std::string_view name) { return r.LayerIndex(name); };
  LayerMask mask;
  // Repeated layers do no harm, as bits are OR-ed: [0, 3, 3] gives 1 | 8 = 9.
  for (const JsonCursor& layer : in.Items()) mask.bits |= 1u << ReadLayer(layer, byName);
  v = mask;
}

void FieldCodec<Curve>::Read(const JsonCursor& in, Curve& v, FieldReader&) {
  std::vector<Curve::Key> keys;
  bool straight = true;
  for (const JsonCursor& k : in.Items()) {
    if (k.IsList()) {
      const auto tv = k.Floats(2);
      keys.push_back({tv[0], tv[1], 0, 0});
    } else if (k.IsObject()) {
      k.KnownKeys({"time", "value", "in", "out"});
      // One key in object form turns off slope calculation for the whole curve, so [time, value]
      // keys beside it keep flat tangents of 0.
      straight = false;
      keys.push_back({k.Member("time").Float(), k.Member("value").Float(), k.Float("in", 0.0f), k.Float("out", 0.0f)});
    } else {
      k.FailExpected("a curve key, [time, value] or {\"time\", \"value\", \"in\", \"out\"}");
    }
  }
  if (straight) {
    // Straight segments: each key's tangents are the slopes of its neighbouring segments.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Keys (0, 0), (2, 4), (3, 4) give the middle one an in tangent of 2 and an out tangent of
      // 0. The time test prevents division by zero when neighbours share a time.
      if (i > 0 && keys[i].time > keys[i - 1].time)
        keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
      if (i + 1 < keys.size() && keys[i + 1].time > keys[i].time)
        keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
  }
  v = Curve(std::move(keys));
}

void FieldCodec<TemplateRef>::Read(const JsonCursor& in, TemplateRef& v, FieldReader& r) {
  if (in.IsNull()) {
    v = {};
    return;
  }
  if (!in.IsString()) in.FailExpected("a template name");
  // Only a pointer is kept, so the template must outlive the reference.
  v.templ = &r.ResolveTemplate(in);
}

void FieldCodec<Handle<Object>>::Read(const JsonCursor& in, Handle<Object>& v, FieldReader& r) {
  if (in.IsNull()) {
    v = {};
    return;
  }
  if (!in.IsString()) in.FailExpected("an object path");
  v = HandleTo(&r.ResolveObject(in));
}

}  // namespace engine
