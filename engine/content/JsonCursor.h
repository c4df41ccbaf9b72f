#pragma once
// Reading content files: one cursor for every loader, one form for every fault.
//
//   const auto doc = JsonDocument::Parse(text, "sounds/coin.json");
//   const JsonCursor in = doc->Root();
//   const float volume = in.Float("volume", 1.0f, 0.0f, 1.0f);   // optional, with its range
//   for (const JsonCursor& layer : in.Member("layers").Items()) ...  // required
//   in.KnownKeys({"sampleRate", "length", "volume", "layers"});
//
// A cursor is at one value and knows where that value sits: the file, the object path (named
// things: "Hero/Model" in a scene, "layers/Base/states/Walk" in a controller) and the field
// below that object ("MeshRenderer._materials[1]", "clip.length"). Every fault is a LoadError
// in one form:
//
//   file: object/path: field: what is wrong
//
// with the object or the field left out where there is none.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonDocument;
struct Color;

class JsonCursor {
 public:
  static constexpr float kFloatMax = std::numeric_limits<float>::max();

  // A cursor at any value of doc, placed at an object path and field for its messages.
  JsonCursor(const JsonDocument& doc, const nlohmann::json& value, std::string object, std::string field);

  // The message form for faults found away from the file (a component's own checks). Empty parts
  // are left out.
  static std::string Message(std::string_view file, std::string_view object, std::string_view field,
                             std::string_view what);
  [[noreturn]] void Fail(std::string_view what) const;
  // "expected <what>, got <the value as written>".
  [[noreturn]] void FailExpected(std::string_view what) const;
  // A fault of a member of this object, whether or not the member is there.
  [[noreturn]] void FailAt(std::string_view key, std::string_view what) const;

  const JsonDocument& Document() const { return *doc_; }
  const std::string& File() const;
  const std::string& ObjectPath() const { return object_; }
  const std::string& FieldPath() const { return field_; }
  // The key of this member in its object; empty for list items and the file's top.
  const std::string& Key() const { return key_; }
  const nlohmann::json& Value() const { return *value_; }

  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsList() const;
  bool IsObject() const;
  // The value as a message shows it: "fast" in quotes, 2.5, true, null, a list, an object.
  std::string Shown() const;

  bool Bool() const;
  const std::string& String() const;
  // A number within [min, max] (the float range when not given).
  float Float(float min = -kFloatMax, float max = kFloatMax) const;
  double Double() const;
  // A whole number within [min, max].
  std::int64_t Integer(std::int64_t min, std::int64_t max) const;
  std::uint64_t Unsigned(std::uint64_t max) const;
  // One of the names of a list of {name, value} pairs (an enum's EnumNames, a table).
  template <class Names>
  auto Choice(const Names& names) const;

  // Objects. Member: a required member ("missing" when it is not there).
  bool Has(std::string_view key) const;
  JsonCursor Member(std::string_view key) const;
  std::optional<JsonCursor> Optional(std::string_view key) const;
  // Every member, in key order.
  std::vector<JsonCursor> Members() const;
  // Refuses keys other than these.
  void KnownKeys(std::initializer_list<std::string_view> keys) const;
  void KnownKeys(const std::vector<std::string_view>& keys) const;

  // Optional members with their defaults.
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, std::string fallback) const;
  float Float(std::string_view key, float fallback, float min = -kFloatMax, float max = kFloatMax) const;
  std::int64_t Integer(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
  template <class Names, class E>
  E Choice(std::string_view key, E fallback, const Names& names) const;

  // Lists.
  std::vector<JsonCursor> Items() const;
  // A list of exactly n numbers within [min, max].
  std::vector<float> Floats(std::size_t n, float min = -kFloatMax, float max = kFloatMax) const;

  // The same value as a named thing of the object path (an object, a state), whose members are
  // fields below it: Named("Model") under "Hero" is "Hero/Model".
  JsonCursor Named(std::string_view step) const;
  // The same value under another field name: a component's members read "Animator._controller".
  JsonCursor Labelled(std::string field) const;

 private:
  JsonCursor(const JsonCursor& parent, const nlohmann::json& value, std::string field, std::string key);
  void CheckFlaw() const;
  JsonCursor ObjectMember(std::string_view key) const;
  const nlohmann::json& ObjectValue() const;
  bool IsName(std::string_view name) const;
  [[noreturn]] void FailChoice(const std::vector<std::string_view>& names) const;

  const JsonDocument* doc_;
  const nlohmann::json* value_;
  std::string object_;
  std::string field_;
  std::string key_;
};

// A colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
Color ReadColor(const JsonCursor& in);

template <class Names>
auto JsonCursor::Choice(const Names& names) const {
  for (const auto& [name, value] : names)
    if (IsName(name)) return value;
  std::vector<std::string_view> known;
  for (const auto& [name, value] : names) known.push_back(name);
  FailChoice(known);
}

template <class Names, class E>
E JsonCursor::Choice(std::string_view key, E fallback, const Names& names) const {
  const auto member = Optional(key);
  return member ? static_cast<E>(member->Choice(names)) : fallback;
}

}  // namespace engine
