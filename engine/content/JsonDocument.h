#pragma once
// A content file read as JSON, for JsonCursor to walk. Every content loader starts here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonCursor;

// The parsed text of one content file, kept whole while values read from it are in use.
// Comments (// and /* */) are allowed. Text that is not JSON, and lists and objects nested more
// than kMaxDepth levels deep, are LoadErrors naming the file (and the line and column of a
// syntax error). Two faults the parser cannot place are kept as flaws of the value they spoil, so
// that the cursor reaching that value reports them with its object and field: a key written twice
// in one object, and a number beyond the range of a double (its value reads as a flaw, not a number).
class JsonDocument {
 public:
  static constexpr int kMaxDepth = 1024;

  static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string file);

  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  ~JsonDocument();

  const std::string& File() const { return file_; }
  // A cursor at the top of the file.
  JsonCursor Root() const;

  // What is wrong with this value, or nullptr when nothing is.
  const std::string* FlawOf(const nlohmann::json& value) const;
  // The first flaw anywhere in the file as "json.path: what", or empty: for readers that skip
  // members they do not know and still refuse a spoilt file.
  std::string FirstFlaw() const;

 private:
  struct Flaw {
    const nlohmann::json* value;
    std::string where;  // its JSON path, "Weapons[1].Cost"
    std::string what;
  };

  JsonDocument(std::string file, std::unique_ptr<nlohmann::json> root, std::vector<Flaw> flaws);

  std::string file_;
  std::unique_ptr<nlohmann::json> root_;
  std::vector<Flaw> flaws_;
};

}  // namespace engine
