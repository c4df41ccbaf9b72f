#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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
// FromJson reads members by name in any order. Members missing from the text keep the value
// they have in the record passed in (its defaults, for a fresh record); members the record does
// not declare are ignored; an array replaces the whole vector. Comments are allowed. Text that is
// not a JSON object, a member of the wrong type, an integer outside the member's range or a
// number with a fraction for an integer member is a failure that names the member, and then the
// record passed in is left unchanged.

namespace engine {

struct ReadResult {
  bool ok = true;
  // Empty when ok; otherwise names the member, e.g.
  // "member 'WeaponInfo[1].UpgradeToUnlock': expected an integer from ... to ..., found 1.5".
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

// Where a read went wrong: the member path is built from the inside out as the fault
// travels back up, so a read that succeeds builds no strings.
struct Fault {
  std::string path;
  std::string what;
};

using Json = nlohmann::json;

inline std::string Describe(const Json& value) {
  if (value.is_object()) {
    return "an object";
  }
  if (value.is_array()) {
    return "an array";
  }
  if (value.is_string() && value.get_ref<const std::string&>().size() > 40) {
    return "a long string";
  }
  return value.dump();
}

// Puts a member name or an array index in front of the path of a fault from inside it.
inline void Prefix(Fault& fault, std::string step) {
  if (!fault.path.empty() && fault.path.front() != '[') {
    step += '.';
  }
  fault.path.insert(0, step);
}

// The parser's message without its "[json.exception.parse_error.101] " tag. The parser throws
// parse_error for bad syntax and out_of_range for a number too large for a double.
inline std::string ParseMessage(const Json::exception& error) {
  const std::string_view message = error.what();
  const std::size_t tagEnd = message.find("] ");
  return std::string(tagEnd == std::string_view::npos ? message : message.substr(tagEnd + 2));
}

inline Fault Expected(std::string_view expected, const Json& found) {
  return Fault{{}, "expected " + std::string(expected) + ", found " + Describe(found)};
}

template <class T>
std::optional<Fault> Read(const Json& in, T& value);

template <class R>
struct MemberReader {
  const Json& in;
  R& record;
  std::optional<Fault> fault;

  template <class M>
  void operator()(std::string_view name, M R::*member) {
    if (fault) {
      return;
    }
    const auto found = in.find(name);
    if (found == in.end()) {
      return;
    }
    fault = Read(*found, record.*member);
    if (fault) {
      Prefix(*fault, std::string(name));
    }
  }
};

template <class T>
std::optional<Fault> ReadInteger(const Json& in, T& value) {
  using Limits = std::numeric_limits<T>;
  const bool inRange = in.is_number_unsigned() ? std::in_range<T>(in.get<std::uint64_t>())
                                               : in.is_number_integer() && std::in_range<T>(in.get<std::int64_t>());
  if (!inRange) {
    return Expected("an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()), in);
  }
  value = in.is_number_unsigned() ? static_cast<T>(in.get<std::uint64_t>()) : static_cast<T>(in.get<std::int64_t>());
  return std::nullopt;
}

template <class T>
std::optional<Fault> ReadFloat(const Json& in, T& value) {
  if (!in.is_number()) {
    return Expected("a number", in);
  }
  const double number = in.get<double>();
  if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
    return Expected("a number within the range of " + std::string(sizeof(T) == sizeof(float) ? "float" : "double"), in);
  }
  value = static_cast<T>(number);
  return std::nullopt;
}

template <class E>
std::optional<Fault> ReadEnum(const Json& in, E& value) {
  std::string names;
  for (const auto& [name, named] : EnumNames(value)) {
    if (in.is_string() && in.get_ref<const std::string&>() == std::string_view(name)) {
      value = named;
      return std::nullopt;
    }
    names += names.empty() ? "" : ", ";
    names += name;
  }
  return Expected("one of " + names, in);
}

template <class T>
std::optional<Fault> ReadArray(const Json& in, T& value) {
  if (!in.is_array()) {
    return Expected("an array", in);
  }
  T elements;
  elements.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    typename T::value_type element{};
    if (auto fault = Read(in[i], element)) {
      Prefix(*fault, "[" + std::to_string(i) + "]");
      return fault;
    }
    elements.push_back(std::move(element));
  }
  value = std::move(elements);
  return std::nullopt;
}

template <class T>
std::optional<Fault> Read(const Json& in, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_boolean()) {
      return Expected("true or false", in);
    }
    value = in.get<bool>();
    return std::nullopt;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum member needs an EnumNames(E) function returning {name, value} pairs");
    return ReadEnum(in, value);
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(in, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return ReadFloat(in, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) {
      return Expected("a string", in);
    }
    value = in.get_ref<const std::string&>();
    return std::nullopt;
  } else if constexpr (IsVector<T>::value) {
    return ReadArray(in, value);
  } else if constexpr (Record<T>) {
    if (!in.is_object()) {
      return Expected("an object", in);
    }
    MemberReader<T> reader{in, value, std::nullopt};
    T::Members(reader);
    return std::move(reader.fault);
  } else {
    static_assert(kUnsupported<T>, "this member type cannot be read from JSON");
  }
}

}  // namespace record_detail

template <class R>
std::string ToJson(const R& record) {
  static_assert(Record<R>, "ToJson needs a record with a static Members(v) declaration");
  JsonWriter out;
  record_detail::Write(out, record);
  return out.Take();
}

template <class R>
ReadResult FromJson(std::string_view text, R& record) {
  static_assert(Record<R>, "FromJson needs a record with a static Members(v) declaration");
  record_detail::Json root;
  try {
    root = record_detail::Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const record_detail::Json::exception& error) {
    return ReadResult{false, "not JSON: " + record_detail::ParseMessage(error)};
  }
  if (!root.is_object()) {
    return ReadResult{false, "expected a JSON object, found " + record_detail::Describe(root)};
  }
  R result = record;
  if (auto fault = record_detail::Read(root, result)) {
    return ReadResult{false, "member '" + fault->path + "': " + fault->what};
  }
  record = std::move(result);
  return ReadResult{};
}

}  // namespace engine
