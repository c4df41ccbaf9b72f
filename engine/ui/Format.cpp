/*
 * Fills a pattern in one pass from left to right, appending to the caller's string. FormatInto
 * finds the braces, ParsePlaceholder decides whether the text between them is a placeholder, and
 * Append writes the argument by its kind. Nothing here reports an error: text that doesn't parse
 * is copied through as ordinary characters. Numbers go through std::to_chars, which ignores the
 * locale and needs no heap.
 */
#include "engine/ui/Format.h"

#include <charconv>

namespace engine {

namespace {

void Append(std::string& out, const FormatArg& a, int decimals) {
  char buffer[64];
  std::to_chars_result r{buffer, std::errc()};
  switch (a.kind) {
    case FormatArg::Kind::Text:
      out.append(a.text);
      return;
    case FormatArg::Kind::Boolean:
      out.append(a.integer != 0 ? "True" : "False");
      return;
    case FormatArg::Kind::Integer:
      // A negative count means no decimals were asked for. With F2 the integer 3 goes through
      // double and gives "3.00"; beyond 2^53 that conversion may round.
      if (decimals >= 0) {
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(a.integer), std::chars_format::fixed,
                          decimals);
      } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, a.integer);
      }
      break;
    case FormatArg::Kind::Unsigned:
      if (decimals >= 0) {
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(a.unsignedInteger),
                          std::chars_format::fixed, decimals);
      } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, a.unsignedInteger);
      }
      break;
    case FormatArg::Kind::Real:
      if (decimals >= 0) {
        r = std::to_chars(buffer, buffer + sizeof buffer, a.real, std::chars_format::fixed, decimals);
      } else {
        // Shortest form that reads back as the same float, as a player expects "0.1" for 0.1f.
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(a.real));
      }
      break;
  }
  // A number too long for the buffer, such as 1e70 with fixed decimals, adds nothing.
  if (r.ec == std::errc()) out.append(buffer, r.ptr);
}

// Reads "N" or "N:Fd" between braces; false when the text is not a placeholder.
bool ParsePlaceholder(std::string_view inside, std::size_t& index, int& decimals) {
  const auto colon = inside.find(':');
  const std::string_view number = inside.substr(0, colon);
  if (number.empty()) return false;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
  // The whole text must be digits, so "1x" and "1 " are refused.
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  decimals = -1;
  if (colon == std::string_view::npos) return true;
  const std::string_view style = inside.substr(colon + 1);
  if (style.size() < 2 || (style[0] != 'F' && style[0] != 'f')) return false;
  auto [dend, dec] = std::from_chars(style.data() + 1, style.data() + style.size(), decimals);
  // from_chars accepts a minus sign for an int, so "F-1" has to be turned down by the range check.
  return dec == std::errc() && dend == style.data() + style.size() && decimals >= 0 && decimals <= 9;
}

}  // namespace

void FormatInto(std::string& out, std::string_view pattern, const FormatArg* args, std::size_t count) {
  // Cleared before the arguments are read, so no text argument may be a view into out.
  out.clear();
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // Doubled braces are tested first, so "{{0}}" gives "{0}" and not the argument in braces.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      const auto close = pattern.find('}', i + 1);
      std::size_t index = 0;
      int decimals = -1;
      if (close != std::string_view::npos && ParsePlaceholder(pattern.substr(i + 1, close - i - 1), index, decimals) &&
          index < count) {
        Append(out, args[index], decimals);
        i = close + 1;
        continue;
      }
    }
    // A brace that opens no valid placeholder also lands here. Only that one character is
    // consumed, so "{x {0}" still fills in its {0}.
    out.push_back(c);
    ++i;
  }
}

}  // namespace engine
