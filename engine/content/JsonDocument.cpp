#include "engine/content/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonCursor.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// One step from a list or object to a value in it.
struct Step {
  bool member;
  std::string key;
  std::size_t index;
};
using JsonPath = std::vector<Step>;

std::string Show(const JsonPath& path) {
  std::string shown;
  for (const Step& step : path) {
    if (!step.member) {
      // Appended piece by piece: GCC 12 at -O3 reads "[" + text + "]" as an oversized copy (a
      // false -Wstringop-overflow).
      shown.append(1, '[').append(std::to_string(step.index)).append(1, ']');
      continue;
    }
    if (!shown.empty()) shown += '.';
    shown += step.key;
  }
  return shown;
}

struct Found {
  JsonPath path;
  std::string what;
};

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(const std::string& message) {
  const auto tag = message.find("] ");
  return tag == std::string::npos ? message : message.substr(tag + 2);
}

// Builds the values as the parser reports them, keeping the path of the value being built so
// that keys written twice can be placed, and stopping at the depth limit before anything
// recurses over a deeper tree.
class Builder {
 public:
  explicit Builder(Json& root) : root_(root) {}

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)) != nullptr; }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))) != nullptr; }
  bool binary(Json::binary_t&) { return false; }  // text never holds binary values
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& key) {
    Json& object = *open_.back();
    if (object.contains(key)) {
      JsonPath path = path_;
      path.push_back({true, key, 0});
      duplicates_.push_back({std::move(path), "\"" + key + "\" is written twice in one object"});
    }
    member_ = &object[key];
    key_ = key;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    // 406: a number beyond the range of a double, which the parser refuses outright.
    if (error.id == 406) {
      overflow_ = true;
      overflowEnd_ = position;
      overflowToken_ = token;
      overflowPath_ = path_;
      if (!open_.empty()) overflowPath_.push_back(NextStep());
    }
    error_ = Untagged(error.what());
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  bool Overflow() const { return overflow_; }
  std::size_t OverflowEnd() const { return overflowEnd_; }
  const std::string& OverflowToken() const { return overflowToken_; }
  const JsonPath& OverflowPath() const { return overflowPath_; }
  const std::string& Error() const { return error_; }
  std::vector<Found>& Duplicates() { return duplicates_; }

 private:
  Step NextStep() const {
    const Json& container = *open_.back();
    return container.is_array() ? Step{false, {}, container.size()} : Step{true, key_, 0};
  }

  Json* Put(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  bool Open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(JsonDocument::kMaxDepth)) {
      tooDeep_ = true;
      return false;
    }
    if (!open_.empty()) path_.push_back(NextStep());
    open_.push_back(Put(std::move(container)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    if (!open_.empty()) path_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;  // the lists and objects being filled, outermost first
  JsonPath path_;            // how each open one below the top was reached
  Json* member_ = nullptr;   // where the innermost object's next value goes
  std::string key_;
  std::vector<Found> duplicates_;
  bool tooDeep_ = false;
  bool overflow_ = false;
  std::size_t overflowEnd_ = 0;
  std::string overflowToken_;
  JsonPath overflowPath_;
  std::string error_;
};

const Json* Resolve(const Json& root, const JsonPath& path) {
  const Json* at = &root;
  for (const Step& step : path) {
    if (step.member) {
      if (!at->is_object()) return nullptr;
      const auto it = at->find(step.key);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else {
      if (!at->is_array() || step.index >= at->size()) return nullptr;
      at = &(*at)[step.index];
    }
  }
  return at;
}

// A file with more numbers out of range than this is not worth reading further.
constexpr int kMaxOverflows = 64;

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string file) {
  // A number beyond a double stops the parser; it is read again as null in a copy of the text,
  // and the value is kept as a flaw for the cursor that reaches it.
  std::string patched;
  std::string_view current = text;
  std::vector<Found> overflows;
  while (true) {
    auto root = std::make_unique<Json>();
    Builder builder(*root);
    if (Json::sax_parse(current.begin(), current.end(), &builder, Json::input_format_t::json, true, true)) {
      std::vector<Flaw> flaws;
      for (auto* found : {&overflows, &builder.Duplicates()})
        for (Found& f : *found)
          if (const Json* value = Resolve(*root, f.path)) flaws.push_back({value, Show(f.path), std::move(f.what)});
      return std::shared_ptr<const JsonDocument>(new JsonDocument(std::move(file), std::move(root), std::move(flaws)));
    }
    if (builder.TooDeep())
      throw LoadError(JsonCursor::Message(file, {}, {}, "lists and objects nest more than " +
                                                            std::to_string(kMaxDepth) + " levels deep"));
    const std::string& token = builder.OverflowToken();
    const std::size_t end = builder.OverflowEnd();
    const bool patchable = builder.Overflow() && token.size() >= 4 && end >= token.size() &&
                           current.substr(end - token.size(), token.size()) == token &&
                           overflows.size() < static_cast<std::size_t>(kMaxOverflows);
    if (!patchable) throw LoadError(JsonCursor::Message(file, {}, {}, "not valid JSON: " + builder.Error()));
    if (patched.empty()) patched = std::string(text);
    patched.replace(end - token.size(), token.size(), "null" + std::string(token.size() - 4, ' '));
    current = patched;
    overflows.push_back({builder.OverflowPath(), "the number " + token + " is beyond any range"});
  }
}

JsonDocument::JsonDocument(std::string file, std::unique_ptr<nlohmann::json> root, std::vector<Flaw> flaws)
    : file_(std::move(file)), root_(std::move(root)), flaws_(std::move(flaws)) {}

JsonDocument::~JsonDocument() = default;

JsonCursor JsonDocument::Root() const { return JsonCursor(*this, *root_, {}, {}); }

const std::string* JsonDocument::FlawOf(const nlohmann::json& value) const {
  for (const Flaw& flaw : flaws_)
    if (flaw.value == &value) return &flaw.what;
  return nullptr;
}

std::string JsonDocument::FirstFlaw() const {
  if (flaws_.empty()) return {};
  const Flaw& first = flaws_.front();
  return first.where.empty() ? first.what : first.where + ": " + first.what;
}

}  // namespace engine
