#pragma once
// Declaring a component's designer fields, and reading their values from content files.
//
//   static void Describe(engine::Fields<Door>& f) {
//     f.Field("_openSpeed", &Door::_openSpeed);
//     f.Operation("Open", &Door::Open);
//   }
//
// Every field type a designer can set has a FieldCodec specialisation below.

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/content/JsonCursor.h"
#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/LoadError.h"

namespace engine {

class Component;
class ComponentRegistry;
class Object;
class Template;
struct ComponentType;

// A set of physics layers, one bit per layer 0..31. In files: a list of layer names or numbers.
struct LayerMask {
  std::uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

// A reference to a template (prefab) by name. In files: the template's name.
struct TemplateRef {
  const Template* templ = nullptr;
  explicit operator bool() const { return templ != nullptr; }
};

// What a field reader can look up while it applies values: objects by path, layers by name,
// templates and assets by name. Look-ups that find nothing fail through the cursor at the value.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // The object at the path under the cursor: from the scene root in scene files, from the
  // template's root inside a template. An empty path or "." is that root.
  virtual Object& ResolveObject(const JsonCursor& path) = 0;
  // A layer's number by name, -1 when there is none.
  virtual int LayerIndex(std::string_view name) = 0;
  virtual const Template& ResolveTemplate(const JsonCursor& name) = 0;
  virtual Assets& GetAssets() = 0;
  virtual const ComponentRegistry& Registry() = 0;
};

template <class V, class Enable = void>
struct FieldCodec;

std::string ComponentNameOf(FieldReader& reader, const std::type_info& type);
// A layer: a name that byName knows (it answers -1 for others), or a number 0..31.
int ReadLayer(const JsonCursor& in, const std::function<int(std::string_view)>& byName);
const Component* FindComponentOfType(const Object& o, bool (*matches)(const Component*));

template <>
struct FieldCodec<float> {
  static constexpr const char* kName = "number";
  static void Read(const JsonCursor& in, float& v, FieldReader&) { v = in.Float(); }
};

template <>
struct FieldCodec<int> {
  static constexpr const char* kName = "integer";
  static void Read(const JsonCursor& in, int& v, FieldReader&) { v = static_cast<int>(in.Integer(INT_MIN, INT_MAX)); }
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kName = "true or false";
  static void Read(const JsonCursor& in, bool& v, FieldReader&) { v = in.Bool(); }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kName = "string";
  static void Read(const JsonCursor& in, std::string& v, FieldReader&) { v = in.String(); }
};

template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kName = "[x, y]";
  static void Read(const JsonCursor& in, Vec2& v, FieldReader&) {
    const auto xy = in.Floats(2);
    v = {xy[0], xy[1]};
  }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kName = "[x, y, z]";
  static void Read(const JsonCursor& in, Vec3& v, FieldReader&) {
    const auto xyz = in.Floats(3);
    v = {xyz[0], xyz[1], xyz[2]};
  }
};

// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1 (ReadColor).
template <>
struct FieldCodec<Color> {
  static constexpr const char* kName = "colour";
  static void Read(const JsonCursor& in, Color& v, FieldReader&) { v = ReadColor(in); }
};

template <>
struct FieldCodec<LayerMask> {
  static constexpr const char* kName = "list of layers";
  static void Read(const JsonCursor& in, LayerMask& v, FieldReader& r);
};

// Curves: [[time, value], ...] for straight segments, or [{"time", "value", "in", "out"}, ...].
template <>
struct FieldCodec<Curve> {
  static constexpr const char* kName = "curve";
  static void Read(const JsonCursor& in, Curve& v, FieldReader&);
};

template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kName = "template name";
  static void Read(const JsonCursor& in, TemplateRef& v, FieldReader& r);
};

// Enums are read by the names an ADL-visible EnumNames(E) returns as {name, value} pairs.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kName = "name";
  static void Read(const JsonCursor& in, E& v, FieldReader&) { v = in.Choice(EnumNames(E{})); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr const char* kName = "list";
  static void Read(const JsonCursor& in, std::vector<V>& v, FieldReader& r) {
    const std::vector<JsonCursor> cursors = in.Items();
    std::vector<V> items(cursors.size());
    for (std::size_t i = 0; i < cursors.size(); ++i) FieldCodec<V>::Read(cursors[i], items[i], r);
    v = std::move(items);
  }
};

// A value a designer may leave out: left out (or null), the field holds none.
template <class V>
struct FieldCodec<std::optional<V>> {
  static constexpr const char* kName = FieldCodec<V>::kName;
  static void Read(const JsonCursor& in, std::optional<V>& v, FieldReader& r) {
    if (in.IsNull()) {
      v.reset();
      return;
    }
    V value{};
    FieldCodec<V>::Read(in, value, r);
    v = std::move(value);
  }
};

// A reference to another object: its path, or null.
template <>
struct FieldCodec<Handle<Object>> {
  static constexpr const char* kName = "object path";
  static void Read(const JsonCursor& in, Handle<Object>& v, FieldReader& r);
};

// A reference to a component: the path of its object, which must carry one of that type.
template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
  static constexpr const char* kName = "object path";
  static void Read(const JsonCursor& in, Handle<T>& v, FieldReader& r) {
    if (in.IsNull()) {
      v = {};
      return;
    }
    if (!in.IsString()) in.FailExpected("an object path");
    Object& o = r.ResolveObject(in);
    const Component* c = FindComponentOfType(o, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
    if (!c) in.Fail("object \"" + in.String() + "\" has no " + ComponentNameOf(r, typeid(T)));
    v = HandleTo(const_cast<T*>(dynamic_cast<const T*>(c)));
  }
};

// An asset by name (clip, sprite, material, mesh, controller...), loaded through the
// asset loaders; one object per name. A fault in the asset's own file follows the field.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static constexpr const char* kName = "asset name";
  static void Read(const JsonCursor& in, std::shared_ptr<T>& v, FieldReader& r) {
    if (in.IsNull()) {
      v = nullptr;
      return;
    }
    if (!in.IsString()) in.FailExpected("an asset name");
    try {
      v = r.GetAssets().template Get<T>(in.String());
    } catch (const LoadError& e) {
      in.Fail(e.what());
    }
  }
};

void AddFieldTo(ComponentType& type, std::string name, const char* typeName,
                std::function<void(Component&, const JsonCursor&, FieldReader&)> read);
void AddOperationTo(ComponentType& type, std::string name, std::function<void(Component&)> call);

// Declares the fields and operations of component type T.
template <class T>
class Fields {
 public:
  explicit Fields(ComponentType& type) : type_(type) {}

  // The member may be declared in a base of T, so a family of types can share one Describe.
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  Fields& Field(std::string name, V B::*member) {
    AddFieldTo(type_, std::move(name), FieldCodec<V>::kName, [member](Component& c, const JsonCursor& in, FieldReader& r) {
      FieldCodec<V>::Read(in, static_cast<T&>(c).*member, r);
    });
    return *this;
  }

  template <class R>
  Fields& Operation(std::string name, R (T::*method)()) {
    AddOperationTo(type_, std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
    return *this;
  }

 private:
  ComponentType& type_;
};

}  // namespace engine
