#pragma once
// "{0}"-style formatting for what the UI shows: Format("Level {0}", 3) gives "Level 3".
// {N} is the N-th argument; {N:F2} shows a number with two decimals; "{{" and "}}" are braces.
// A placeholder without its argument stays as written. FormatTo writes into a string that is
// reused, so a label formatted every frame allocates nothing once its buffer is large enough.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One argument, as the formatter sees it.
struct FormatArg {
  enum class Kind : std::uint8_t { Integer, Unsigned, Real, Text, Boolean } kind = Kind::Integer;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0.0;
  std::string_view text;

  template <class T>
  static FormatArg Of(const T& v) {
    FormatArg a;
    if constexpr (std::is_same_v<T, bool>) {
      a.kind = Kind::Boolean;
      a.integer = v ? 1 : 0;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      a.integer = v;
    } else if constexpr (std::is_integral_v<T>) {
      a.kind = Kind::Unsigned;
      a.unsignedInteger = v;
    } else if constexpr (std::is_floating_point_v<T>) {
      a.kind = Kind::Real;
      a.real = static_cast<double>(v);
    } else {
      a.kind = Kind::Text;
      a.text = std::string_view(v);
    }
    return a;
  }
};

// Replaces out with the pattern filled from args.
void FormatInto(std::string& out, std::string_view pattern, const FormatArg* args, std::size_t count);

template <class... A>
void FormatTo(std::string& out, std::string_view pattern, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    FormatInto(out, pattern, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg::Of(args)...};
    FormatInto(out, pattern, list, sizeof...(A));
  }
}

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  std::string out;
  FormatTo(out, pattern, args...);
  return out;
}

}  // namespace engine
