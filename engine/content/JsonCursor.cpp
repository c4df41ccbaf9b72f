/*
 * Reads typed values out of a parsed JSON document and turns mismatches into LoadErrors that name
 * the file, object and field. A cursor is a pointer to one value plus the path to it; Member,
 * Optional, Members and Items step down and extend the path. The typed getters check the kind,
 * then any range, and fail through FailExpected, whose message shows what was found. A cursor does
 * not copy its value, so the document must outlive its cursors and any string reference taken from
 * them.
 */
#include "engine/content/JsonCursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/JsonDocument.h"
#include "engine/core/Color.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

// At the root the key stands alone; below it a dot is added: "layers[1]" and "wave" make
// "layers[1].wave".
std::string Join(const std::string& field, std::string_view key) {
  return field.empty() ? std::string(key) : field + "." + std::string(key);
}

// The size test comes before the cast so that the value fits int64: 1e15 is far below its limit of
// about 9.2e18. Infinity fails the test and goes to to_chars.
std::string Number(double value) {
  // Bounds are round numbers: 100000 reads better than 1e+05.
  if (std::abs(value) < 1e15 && value == std::trunc(value))
    return std::to_string(static_cast<std::int64_t>(value));
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A bound at plus or minus kFloatMax counts as no bound and is left out: 0 to kFloatMax reads "a
// number ≥ 0".
std::string FloatRange(float min, float max) {
  const bool low = min > -JsonCursor::kFloatMax;
  const bool high = max < JsonCursor::kFloatMax;
  if (low && high) return "a number from " + Number(min) + " to " + Number(max);
  if (low) return "a number ≥ " + Number(min);
  if (high) return "a number ≤ " + Number(max);
  return "a number";
}

std::string IntegerRange(std::int64_t min, std::int64_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

JsonCursor::JsonCursor(const JsonDocument& doc, const nlohmann::json& value, std::string object, std::string field)
    : doc_(&doc), value_(&value), object_(std::move(object)), field_(std::move(field)) {
  // Runs in the body, once all the fields that Fail puts in its message are set. Construction
  // throws for a value FlawOf has a text for, so such a value never gets a cursor.
  CheckFlaw();
}

JsonCursor::JsonCursor(const JsonCursor& parent, const nlohmann::json& value, std::string field, std::string key)
    : doc_(parent.doc_), value_(&value), object_(parent.object_), field_(std::move(field)), key_(std::move(key)) {
  CheckFlaw();
}

void JsonCursor::CheckFlaw() const {
  if (const std::string* flaw = doc_->FlawOf(*value_)) Fail(*flaw);
}

// ---- Messages -------------------------------------------------------------------------------

std::string JsonCursor::Message(std::string_view file, std::string_view object, std::string_view field,
                                std::string_view what) {
  std::string message;
  for (std::string_view part : {file, object, field}) {
    if (part.empty()) continue;
    message += part;
    message += ": ";
  }
  message += what;
  return message;
}

void JsonCursor::Fail(std::string_view what) const { throw LoadError(Message(File(), object_, field_, what)); }

void JsonCursor::FailExpected(std::string_view what) const {
  Fail("expected " + std::string(what) + ", got " + Shown());
}

// For a key that may have no value and so no cursor of its own, such as a missing one; the path is
// built from this cursor's.
void JsonCursor::FailAt(std::string_view key, std::string_view what) const {
  throw LoadError(Message(File(), object_, Join(field_, key), what));
}

void JsonCursor::FailChoice(const std::vector<std::string_view>& names) const {
  std::string known;
  for (std::string_view name : names) {
    if (!known.empty()) known += ", ";
    known += name;
  }
  FailExpected("one of " + known);
}

const std::string& JsonCursor::File() const { return doc_->File(); }

// ---- Kinds ----------------------------------------------------------------------------------

bool JsonCursor::IsNull() const { return value_->is_null(); }
bool JsonCursor::IsBool() const { return value_->is_boolean(); }
bool JsonCursor::IsNumber() const { return value_->is_number(); }
bool JsonCursor::IsString() const { return value_->is_string(); }
bool JsonCursor::IsList() const { return value_->is_array(); }
bool JsonCursor::IsObject() const { return value_->is_object(); }

std::string JsonCursor::Shown() const {
  constexpr std::size_t kLongest = 40;
  if (IsString()) {
    const auto& s = value_->get_ref<const std::string&>();
    // Long strings are cut to keep the message short: 50 bytes show as the first 40 and three
    // dots.
    return "\"" + (s.size() > kLongest ? s.substr(0, kLongest) + "..." : s) + "\"";
  }
  if (IsList()) {
    const std::size_t n = value_->size();
    return n == 0 ? "an empty list" : "a list of " + std::to_string(n) + (n == 1 ? " item" : " items");
  }
  if (IsObject()) return "an object";
  return value_->dump();
}

// ---- Values ---------------------------------------------------------------------------------

bool JsonCursor::Bool() const {
  if (!IsBool()) FailExpected("true or false");
  return value_->get<bool>();
}

const std::string& JsonCursor::String() const {
  if (!IsString()) FailExpected("a string");
  return value_->get_ref<const std::string&>();
}

float JsonCursor::Float(float min, float max) const {
  if (!IsNumber()) FailExpected(FloatRange(min, max));
  const double value = value_->get<double>();
  const bool unbounded = min <= -kFloatMax && max >= kFloatMax;
  // Tested as a double before the cast, because converting a value beyond float's range is
  // undefined. The negated form catches NaN as well.
  if (!(value >= -static_cast<double>(kFloatMax) && value <= static_cast<double>(kFloatMax)))
    FailExpected(unbounded ? "a number within the range of a float" : FloatRange(min, max));
  // Compared as the float it is kept as, so that a bound written in the same file as the value
  // (an event at the end of a clip of 0.9 s) holds for the same text.
  const float kept = static_cast<float>(value);
  // 0.9 is kept as about 0.89999998, and a bound of 0.9f is that same number; the double 0.9 would
  // lie just above it and fail.
  if (!(kept >= min && kept <= max)) FailExpected(FloatRange(min, max));
  return kept;
}

double JsonCursor::Double() const {
  if (!IsNumber()) FailExpected("a number");
  return value_->get<double>();
}

std::int64_t JsonCursor::Integer(std::int64_t min, std::int64_t max) const {
  bool inRange = false;
  std::int64_t value = 0;
  // nlohmann's is_number_integer is true for unsigned values too, so this test goes first. 3.0 is
  // a float to the library and matches neither branch, so it is refused.
  if (value_->is_number_unsigned()) {
    const auto u = value_->get<std::uint64_t>();
    // The sign test keeps a negative max from turning into a huge unsigned one. Above int64's
    // range the cast below gives no useful value, but inRange is already false and the value is
    // dropped.
    inRange = max >= 0 && u <= static_cast<std::uint64_t>(max);
    value = static_cast<std::int64_t>(u);
    inRange = inRange && value >= min;
  } else if (value_->is_number_integer()) {
    value = value_->get<std::int64_t>();
    inRange = value >= min && value <= max;
  }
  if (!inRange) FailExpected(IntegerRange(min, max));
  return value;
}

std::uint64_t JsonCursor::Unsigned(std::uint64_t max) const {
  // A value may be stored signed yet be non-negative, so both forms count. A negative one stops
  // the next test before it is read as unsigned.
  const bool whole = value_->is_number_unsigned() || (value_->is_number_integer() && value_->get<std::int64_t>() >= 0);
  if (!whole || value_->get<std::uint64_t>() > max)
    FailExpected("a whole number from 0 to " + std::to_string(max));
  return value_->get<std::uint64_t>();
}

bool JsonCursor::IsName(std::string_view name) const {
  return IsString() && value_->get_ref<const std::string&>() == name;
}

// ---- Objects --------------------------------------------------------------------------------

const nlohmann::json& JsonCursor::ObjectValue() const {
  // Has, Members and KnownKeys come through here, so asking them about a list or null throws
  // rather than finding nothing.
  if (!IsObject()) FailExpected("an object");
  return *value_;
}

bool JsonCursor::Has(std::string_view key) const { return ObjectValue().contains(key); }

JsonCursor JsonCursor::ObjectMember(std::string_view key) const {
  const auto& object = ObjectValue();
  // The key must exist, since the iterator is dereferenced unchecked; Member and Optional test Has
  // first.
  const auto it = object.find(key);
  return JsonCursor(*this, *it, Join(field_, key), std::string(key));
}

JsonCursor JsonCursor::Member(std::string_view key) const {
  if (!Has(key)) FailAt(key, "missing");
  return ObjectMember(key);
}

std::optional<JsonCursor> JsonCursor::Optional(std::string_view key) const {
  // Only an absent key counts as left out. A key set to null gets a cursor, and a typed getter
  // then refuses it.
  if (!Has(key)) return std::nullopt;
  return ObjectMember(key);
}

std::vector<JsonCursor> JsonCursor::Members() const {
  std::vector<JsonCursor> members;
  for (const auto& [key, value] : ObjectValue().items()) members.push_back(JsonCursor(*this, value, Join(field_, key), key));
  return members;
}

void JsonCursor::KnownKeys(std::initializer_list<std::string_view> keys) const {
  KnownKeys(std::vector<std::string_view>(keys));
}

void JsonCursor::KnownKeys(const std::vector<std::string_view>& keys) const {
  for (const auto& [key, value] : ObjectValue().items()) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    std::string known;
    for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
    FailAt(key, "unknown key (known: " + known + ")");
  }
}

bool JsonCursor::Bool(std::string_view key, bool fallback) const {
  const auto member = Optional(key);
  return member ? member->Bool() : fallback;
}

std::string JsonCursor::String(std::string_view key, std::string fallback) const {
  const auto member = Optional(key);
  return member ? member->String() : std::move(fallback);
}

float JsonCursor::Float(std::string_view key, float fallback, float min, float max) const {
  const auto member = Optional(key);
  // The fallback is returned without a range check, so a caller can pass one outside min..max as a
  // mark for "not given".
  return member ? member->Float(min, max) : fallback;
}

std::int64_t JsonCursor::Integer(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) const {
  const auto member = Optional(key);
  return member ? member->Integer(min, max) : fallback;
}

// ---- Lists ----------------------------------------------------------------------------------

std::vector<JsonCursor> JsonCursor::Items() const {
  if (!IsList()) FailExpected("a list");
  std::vector<JsonCursor> items;
  items.reserve(value_->size());
  // The index goes into the path, so the second item of "layers" is "layers[1]"; the key stays
  // empty.
  for (std::size_t i = 0; i < value_->size(); ++i)
    items.push_back(JsonCursor(*this, (*value_)[i], field_ + "[" + std::to_string(i) + "]", {}));
  return items;
}

std::vector<float> JsonCursor::Floats(std::size_t n, float min, float max) const {
  if (!IsList() || value_->size() != n) FailExpected("a list of " + std::to_string(n) + " numbers");
  std::vector<float> numbers;
  for (const JsonCursor& item : Items()) numbers.push_back(item.Float(min, max));
  return numbers;
}

// ---- Places ---------------------------------------------------------------------------------

JsonCursor JsonCursor::Named(std::string_view step) const {
  // Still points at the same value, only the path changes: object "Body" and step "Arm" give
  // "Body/Arm". The field is cleared because it then counts from the new object.
  JsonCursor named = *this;
  named.object_ = object_.empty() ? std::string(step) : object_ + "/" + std::string(step);
  named.field_.clear();
  return named;
}

JsonCursor JsonCursor::Labelled(std::string field) const {
  JsonCursor labelled = *this;
  labelled.field_ = std::move(field);
  return labelled;
}

// ---- Colours --------------------------------------------------------------------------------

namespace {

// Needs two hex digits at the given position, which ReadColor checks beforehand, as stoi's own
// exceptions are not LoadErrors. "80" gives 128 / 255, about 0.502.
float Channel(const std::string& hex, std::size_t at) {
  return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
}

}  // namespace

Color ReadColor(const JsonCursor& in) {
  constexpr const char* kColour = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
  if (in.IsString()) {
    const auto& s = in.String();
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) in.FailExpected(kColour);
    return {Channel(s, 1), Channel(s, 3), Channel(s, 5), s.size() == 9 ? Channel(s, 7) : 1.0f};
  }
  if (!in.IsList()) in.FailExpected(kColour);
  const std::vector<JsonCursor> channels = in.Items();
  if (channels.size() != 3 && channels.size() != 4) in.FailExpected(kColour);
  // Starting at 1 leaves a list of three numbers opaque.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < channels.size(); ++i) c[i] = channels[i].Float(0.0f, 1.0f);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
