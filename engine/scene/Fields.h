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
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/assets/Assets.h"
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
// templates and assets by name.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // An object by path: from the scene root in scene files, from the template's root inside a
  // template. An empty path or "." is that root. Throws FieldError when nothing is there.
  virtual Object& ResolveObject(std::string_view path) = 0;
  virtual int LayerIndex(std::string_view name) = 0;
  virtual const Template& ResolveTemplate(std::string_view name) = 0;
  virtual Assets& GetAssets() = 0;
  virtual const ComponentRegistry& Registry() = 0;
};

template <class V, class Enable = void>
struct FieldCodec;

std::string JsonKind(const nlohmann::json& j);
[[noreturn]] void FailField(std::string_view expected, const nlohmann::json& got);
std::string ComponentNameOf(FieldReader& reader, const std::type_info& type);
const Component* FindComponentOfType(const Object& o, const std::type_info& type,
                                     bool (*matches)(const Component*));

// A file number as a float; numbers beyond the float range are faults, not infinities.
float ReadFloat(const nlohmann::json& j, const char* expected = "number");

template <>
struct FieldCodec<float> {
  static constexpr const char* kName = "number";
  static void Read(const nlohmann::json& j, float& v, FieldReader&) { v = ReadFloat(j, kName); }
};

template <>
struct FieldCodec<int> {
  static constexpr const char* kName = "integer";
  static void Read(const nlohmann::json& j, int& v, FieldReader&) {
    if (!j.is_number_integer()) FailField(kName, j);
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 2147483647ull
                               : (j.get<std::int64_t>() < -2147483648ll || j.get<std::int64_t>() > 2147483647ll))
      throw FieldError("integer " + j.dump() + " is out of range");
    v = static_cast<int>(j.get<std::int64_t>());
  }
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kName = "true or false";
  static void Read(const nlohmann::json& j, bool& v, FieldReader&) {
    if (!j.is_boolean()) FailField(kName, j);
    v = j.get<bool>();
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kName = "string";
  static void Read(const nlohmann::json& j, std::string& v, FieldReader&) {
    if (!j.is_string()) FailField(kName, j);
    v = j.get<std::string>();
  }
};

template <int N, class V>
void ReadFloats(const nlohmann::json& j, V& v, const char* name) {
  if (!j.is_array() || j.size() != N) FailField(name, j);
  for (int i = 0; i < N; ++i) v[i] = ReadFloat(j[static_cast<std::size_t>(i)], name);
}

template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kName = "[x, y]";
  static void Read(const nlohmann::json& j, Vec2& v, FieldReader&) { ReadFloats<2>(j, v, kName); }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kName = "[x, y, z]";
  static void Read(const nlohmann::json& j, Vec3& v, FieldReader&) { ReadFloats<3>(j, v, kName); }
};

// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
template <>
struct FieldCodec<Color> {
  static constexpr const char* kName = "colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
  static void Read(const nlohmann::json& j, Color& v, FieldReader&);
};

template <>
struct FieldCodec<LayerMask> {
  static constexpr const char* kName = "list of layers";
  static void Read(const nlohmann::json& j, LayerMask& v, FieldReader& r);
};

// Curves: [[time, value], ...] for straight segments, or [{"time", "value", "in", "out"}, ...].
template <>
struct FieldCodec<Curve> {
  static constexpr const char* kName = "curve";
  static void Read(const nlohmann::json& j, Curve& v, FieldReader&);
};

template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kName = "template name";
  static void Read(const nlohmann::json& j, TemplateRef& v, FieldReader& r);
};

// Enums are read by the names an ADL-visible EnumNames(E) returns as {name, value} pairs.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kName = "name";
  static void Read(const nlohmann::json& j, E& v, FieldReader&) {
    if (!j.is_string()) FailField(kName, j);
    const auto name = j.get<std::string>();
    std::string known;
    for (const auto& [n, value] : EnumNames(E{})) {
      if (name == n) {
        v = value;
        return;
      }
      known += known.empty() ? "" : ", ";
      known += n;
    }
    throw FieldError("unknown name \"" + name + "\" (one of: " + known + ")");
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr const char* kName = "list";
  static void Read(const nlohmann::json& j, std::vector<V>& v, FieldReader& r) {
    if (!j.is_array()) FailField(kName, j);
    std::vector<V> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<V>::Read(j[i], items[i], r);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(items);
  }
};

// A reference to another object: its path, or null.
template <>
struct FieldCodec<Handle<Object>> {
  static constexpr const char* kName = "object path";
  static void Read(const nlohmann::json& j, Handle<Object>& v, FieldReader& r);
};

// A reference to a component: the path of its object, which must carry one of that type.
template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
  static constexpr const char* kName = "object path";
  static void Read(const nlohmann::json& j, Handle<T>& v, FieldReader& r) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) FailField(kName, j);
    Object& o = r.ResolveObject(j.get<std::string>());
    const Component* c = FindComponentOfType(o, typeid(T), [](const Component* x) {
      return dynamic_cast<const T*>(x) != nullptr;
    });
    if (!c) throw FieldError("object \"" + j.get<std::string>() + "\" has no " + ComponentNameOf(r, typeid(T)));
    v = HandleTo(const_cast<T*>(dynamic_cast<const T*>(c)));
  }
};

// An asset by name (clip, sprite, material, mesh, controller...), loaded through the
// asset loaders; one object per name.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static constexpr const char* kName = "asset name";
  static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, FieldReader& r) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) FailField(kName, j);
    try {
      v = r.GetAssets().template Get<T>(j.get<std::string>());
    } catch (const LoadError& e) {
      throw FieldError(e.what());
    }
  }
};

void AddFieldTo(ComponentType& type, std::string name, const char* typeName,
                std::function<void(Component&, const nlohmann::json&, FieldReader&)> read);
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
    AddFieldTo(type_, std::move(name), FieldCodec<V>::kName, [member](Component& c, const nlohmann::json& j, FieldReader& r) {
      FieldCodec<V>::Read(j, static_cast<T&>(c).*member, r);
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
