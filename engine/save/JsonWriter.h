#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Appends compact JSON text (no spaces, no line breaks). The caller keeps the structure
// well formed; the writer places the commas and colons and escapes strings.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The member name of the next value inside an object.
  void Key(std::string_view name);

  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  // Shortest text that reads back to the same value. JSON has no infinities or NaN:
  // those are written as null, which no reader takes as a number.
  void Float(float value);
  void Double(double value);
  void Bool(bool value);
  void Null();
  // Bytes that are not UTF-8 are written as U+FFFD so the text is always valid JSON.
  void String(std::string_view value);

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  void Separate();
  void Quoted(std::string_view value);

  std::string text_;
  bool first_ = true;
  bool afterKey_ = false;
};

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace engine
