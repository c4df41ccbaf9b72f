#pragma once

#include <string_view>
#include <type_traits>

namespace engine {

// The name of an enum value, as content files and the trace write it: the name paired with the
// value by the enum's own EnumNames(E) (found by argument-dependent lookup, as the field reader
// finds it); empty for a value that has none.
template <class E>
  requires std::is_enum_v<E>
constexpr std::string_view NameOf(E value) {
  for (const auto& [name, named] : EnumNames(value))
    if (named == value) return name;
  return {};
}

}  // namespace engine
