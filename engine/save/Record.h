#pragma once

#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/JsonCursor.h"
#include "engine/save/JsonWriter.h"

// Plain records as JSON text: the saved progress and the game's data assets.
//
// A record declares its members once, in order, by name and member pointer:
//
//   struct PlayerData {
//     int Level = 0;
//     int MoneyAmount = 0;
//     template <class V> static void Members(V& v) {
//       v("Level", &PlayerData::Level);
//       v("MoneyAmount", &PlayerData::MoneyAmount);
//     }
//   };
//
// Member types: integers of any width, float, double, bool, std::string, enums with names,
// other records, and std::vector of any of these. An enum has names when a function
// `EnumNames(E)` is found for it by argument-dependent lookup and returns a range of
// {name, value} pairs; its values are written and read by name.
//
// ToJson writes compact text with the members in declaration order:
//   {"Level":1,"MoneyAmount":0}
// FromJson reads members by name in any order, through the content files' JsonCursor. Members
// missing from the text keep the value they have in the record passed in (its defaults, for a
// fresh record); members the record does not declare are ignored; an array replaces the whole
// vector. Comments are allowed. Text that is not a JSON object, a member of the wrong type, an
// integer outside the member's range, a number with a fraction for an integer member, a key
// written twice or a number beyond any range is a failure that names the member, and then the
// record passed in is left unchanged. ReadRecord reads a record from a cursor; strictly, as for
// data assets, it also refuses members the record does not declare.

namespace engine {

struct ReadResult {
  bool ok = true;
  // Empty when ok; otherwise names the member, e.g.
  // "WeaponInfo[1].UpgradeToUnlock: expected a whole number from ... to ..., got 1.5".
  std::string error;

  explicit operator bool() const { return ok; }
};

namespace record_detail {

struct MemberProbe {
  template <class R, class M>
  void operator()(std::string_view, M R::*) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace record_detail

template <class R>
concept Record = std::is_class_v<R> && requires(record_detail::MemberProbe& probe) { R::Members(probe); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

template <class R>
std::string ToJson(const R& record);

template <class R>
ReadResult FromJson(std::string_view text, R& record);

template <class R>
void ReadRecord(const JsonCursor& in, R& record, bool strict);

namespace record_detail {

template <class T>
constexpr bool kUnsupported = false;

template <class T>
void Write(JsonWriter& out, const T& value);

template <class R>
struct MemberWriter {
  JsonWriter& out;
  const R& record;

  template <class M>
  void operator()(std::string_view name, M R::*member) {
    out.Key(name);
    Write(out, record.*member);
  }
};

template <class T>
void Write(JsonWriter& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum member needs an EnumNames(E) function returning {name, value} pairs");
    for (const auto& [name, named] : EnumNames(value)) {
      if (named == value) {
        out.String(name);
        return;
      }
    }
    out.Null();
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.UInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    out.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    out.Double(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(value);
  } else if constexpr (IsVector<T>::value) {
    out.BeginArray();
    for (const auto& element : value) {
      Write<typename T::value_type>(out, element);
    }
    out.EndArray();
  } else if constexpr (Record<T>) {
    out.BeginObject();
    MemberWriter<T> writer{out, value};
    T::Members(writer);
    out.EndObject();
  } else {
    static_assert(kUnsupported<T>, "this member type cannot be written as JSON");
  }
}

template <class T>
void Read(const JsonCursor& in, T& value, bool strict);

template <class R>
struct MemberReader {
  const JsonCursor& in;
  R& record;
  bool strict;

  template <class M>
  void operator()(std::string_view name, M R::*member) {
    if (const auto found = in.Optional(name)) Read(*found, record.*member, strict);
  }
};

struct MemberNames {
  std::vector<std::string_view> names;

  template <class R, class M>
  void operator()(std::string_view name, M R::*) {
    names.push_back(name);
  }
};

template <class T>
void Read(const JsonCursor& in, T& value, bool strict) {
  if constexpr (std::is_same_v<T, bool>) {
    value = in.Bool();
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum member needs an EnumNames(E) function returning {name, value} pairs");
    value = in.Choice(EnumNames(value));
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
    value = static_cast<T>(in.Unsigned(std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    value = static_cast<T>(in.Integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, float>) {
    value = in.Float();
  } else if constexpr (std::is_same_v<T, double>) {
    value = in.Double();
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = in.String();
  } else if constexpr (IsVector<T>::value) {
    T elements;
    for (const JsonCursor& item : in.Items()) {
      typename T::value_type element{};
      Read(item, element, strict);
      elements.push_back(std::move(element));
    }
    value = std::move(elements);
  } else if constexpr (Record<T>) {
    if (!in.IsObject()) in.FailExpected("an object");
    if (strict) {
      MemberNames declared;
      T::Members(declared);
      in.KnownKeys(declared.names);
    }
    MemberReader<T> reader{in, value, strict};
    T::Members(reader);
  } else {
    static_assert(kUnsupported<T>, "this member type cannot be read from JSON");
  }
}

// Parses the text and hands its top to read; a fault becomes the result's message.
ReadResult ReadText(std::string_view text, const std::function<void(const JsonCursor&)>& read);

}  // namespace record_detail

template <class R>
std::string ToJson(const R& record) {
  static_assert(Record<R>, "ToJson needs a record with a static Members(v) declaration");
  JsonWriter out;
  record_detail::Write(out, record);
  return out.Take();
}

template <class R>
void ReadRecord(const JsonCursor& in, R& record, bool strict) {
  static_assert(Record<R>, "ReadRecord needs a record with a static Members(v) declaration");
  R result = record;
  record_detail::Read(in, result, strict);
  record = std::move(result);
}

template <class R>
ReadResult FromJson(std::string_view text, R& record) {
  static_assert(Record<R>, "FromJson needs a record with a static Members(v) declaration");
  return record_detail::ReadText(text, [&record](const JsonCursor& root) { ReadRecord(root, record, false); });
}

}  // namespace engine
