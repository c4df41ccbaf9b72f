/*
 * Builds JSON by appending to one string, without whitespace, and places the commas itself. Two
 * flags shared by the calls steer this: first_ marks a container that has nothing in it yet,
 * afterKey_ a key still waiting for its value. Open containers are not tracked, so the caller must
 * pair each begin with its end and follow each key with one value.
 */
#include "engine/save/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when the bytes there
// are not one (the ranges of the second byte rule out overlong forms and surrogates).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 followed by less than A0 would encode a character that fits in two bytes; ED followed by
    // more than 9F would be a surrogate.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    // F4 followed by more than 8F would pass U+10FFFF, the last code point.
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text is never read past
  // it.
  if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) {
    return 0;
  }
  for (std::size_t i = at + 2; i < at + length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

// 32 characters hold the longest of these: a 64-bit integer or the shortest form of a double.
template <class Number>
void AppendNumber(std::string& text, Number value) {
  char buffer[32];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

void JsonWriter::BeginObject() {
  Separate();
  text_ += '{';
  first_ = true;
}

void JsonWriter::EndObject() {
  text_ += '}';
  // The closed container, even an empty one, was an item of its parent, so the next sibling needs
  // a comma.
  first_ = false;
}

void JsonWriter::BeginArray() {
  Separate();
  text_ += '[';
  first_ = true;
}

void JsonWriter::EndArray() {
  text_ += ']';
  first_ = false;
}

void JsonWriter::Key(std::string_view name) {
  Separate();
  Quoted(name);
  text_ += ':';
  afterKey_ = true;
}

void JsonWriter::Int(std::int64_t value) {
  Separate();
  AppendNumber(text_, value);
}

void JsonWriter::UInt(std::uint64_t value) {
  Separate();
  AppendNumber(text_, value);
}

void JsonWriter::Float(float value) {
  // JSON has no NaN or infinity. Null calls Separate itself, so this test must come before the
  // call below, or a second comma could appear.
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  Separate();
  AppendNumber(text_, value);
}

void JsonWriter::Double(double value) {
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  Separate();
  AppendNumber(text_, value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  text_ += "null";
}

void JsonWriter::String(std::string_view value) {
  Separate();
  Quoted(value);
}

// Every value and key goes through here: the first thing in a container, or the value
// right after its key, gets no comma.
void JsonWriter::Separate() {
  // In {"a":1,"b":2} the key "a" clears first_, its value 1 uses up afterKey_, and "b" then gets
  // the comma.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_) {
    text_ += ',';
  }
  first_ = false;
}

void JsonWriter::Quoted(std::string_view value) {
  static constexpr char hex[] = "0123456789abcdef";
  text_ += '"';
  for (std::size_t at = 0; at < value.size();) {
    const char c = value[at];
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) {
      const std::size_t length = SequenceLength(value, at);
      if (length == 0) {
        // A bad byte becomes U+FFFD and only that byte is skipped, so E2 82 41 gives two
        // replacement characters and then A.
        text_ += "\xEF\xBF\xBD";
        ++at;
      } else {
        text_.append(value.substr(at, length));
        at += length;
      }
      continue;
    }
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\b': text_ += "\\b"; break;
      case '\f': text_ += "\\f"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (code < 0x20) {
          text_ += "\\u00";
          text_ += hex[code >> 4];
          text_ += hex[code & 0xF];
        } else {
          text_ += c;
        }
    }
    ++at;
  }
  text_ += '"';
}

}  // namespace engine
