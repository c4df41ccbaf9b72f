#include "engine/save/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/save/JsonWriter.h"

namespace engine {

namespace {

// More bad files than this in one folder means something keeps breaking the store; stop looking.
constexpr int kMaxKeptFiles = 10000;

std::string ErrnoText() { return std::generic_category().message(errno); }

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(const std::string& message) {
  const auto tag = message.find("] ");
  return tag == std::string::npos ? message : message.substr(tag + 2);
}

// Makes a rename in `folder` itself durable, not only the file's contents.
bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder, Log& log)
    : folder_(std::move(folder)), file_(folder_ / "prefs.json"), log_(log) {
  Load();
}

std::string SaveStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? std::string(fallback) : found->second;
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
  if (!IsUtf8(key) || !IsUtf8(value)) {
    log_.Error("save store: a key or value is not UTF-8 text; nothing stored");
    return false;
  }
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(key, value);
    dirty_ = true;
  } else if (found->second != value) {
    found->second = value;
    dirty_ = true;
  }
  return true;
}

bool SaveStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SaveStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    values_.erase(found);
    dirty_ = true;
  }
}

void SaveStore::DeleteAll() {
  if (!values_.empty()) {
    values_.clear();
    dirty_ = true;
  }
}

bool SaveStore::Save() {
  lastError_.clear();
  if (blocked_) {
    SaveFailed("save store: not saving over " + file_.string() + ", which could not be read or moved aside");
    return false;
  }
  if (!dirty_) {
    return true;
  }
  JsonWriter out;
  out.BeginObject();
  for (const auto& [key, value] : values_) {
    out.Key(key);
    out.String(value);
  }
  out.EndObject();
  std::string text = out.Take();
  text += '\n';
  if (!WriteFile(text)) {
    return false;
  }
  dirty_ = false;
  return true;
}

void SaveStore::Load() {
  std::error_code error;
  if (std::filesystem::status(file_, error).type() == std::filesystem::file_type::not_found) {
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    KeepAside("it cannot be opened");
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    KeepAside("it cannot be read");
    return;
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& parseError) {
    KeepAside("it is not valid JSON: " + Untagged(parseError.what()));
    return;
  }
  if (!root.is_object()) {
    KeepAside("it is not a JSON object");
    return;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : root.items()) {
    if (!value.is_string()) {
      KeepAside("the value of key " + nlohmann::json(key).dump() + " is not a string");
      return;
    }
    values.emplace(key, value.get<std::string>());
  }
  values_ = std::move(values);
}

// The kept name is reserved by creating it exclusively, so an earlier kept file is never
// replaced; the rename then only replaces that empty placeholder.
void SaveStore::KeepAside(std::string_view reason) {
  const std::string what = file_.string() + " cannot be read (" + std::string(reason) + ")";
  std::string failure = "no free name for it";
  for (int n = 1; n <= kMaxKeptFiles; ++n) {
    std::filesystem::path kept = file_;
    kept += ".bad-" + std::to_string(n);
    const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      failure = ErrnoText();
      break;
    }
    ::close(fd);
    if (::rename(file_.c_str(), kept.c_str()) == 0) {
      SyncFolder(folder_);
      log_.Warning("save store: " + what + "; kept as " + kept.string() + ", starting with an empty store");
      return;
    }
    failure = ErrnoText();
    ::unlink(kept.c_str());
    break;
  }
  log_.Error("save store: " + what + " and could not be moved aside (" + failure +
             "); starting with an empty store that will not save over it");
  blocked_ = true;
}

bool SaveStore::WriteFile(const std::string& text) {
  const std::string where = "save store: cannot write " + file_.string() + ": ";
  std::error_code folderError;
  std::filesystem::create_directories(folder_, folderError);
  if (folderError) {
    SaveFailed(where + "cannot create the folder: " + folderError.message());
    return false;
  }
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SaveFailed(where + "cannot create " + temporary.string() + ": " + ErrnoText());
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      SaveFailed(where + "writing the temporary file failed: " + ErrnoText());
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    SaveFailed(where + "flushing the temporary file failed: " + ErrnoText());
    ::unlink(temporary.c_str());
    return false;
  }
  if (faultPoint_ && !faultPoint_()) {
    SaveFailed(where + "interrupted before the temporary file replaced it");
    return false;
  }
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    SaveFailed(where + "replacing it failed: " + ErrnoText());
    ::unlink(temporary.c_str());
    return false;
  }
  if (!SyncFolder(folder_)) {
    SaveFailed(where + "the new file is in place but the folder could not be synced: " + ErrnoText());
    return false;
  }
  return true;
}

void SaveStore::SaveFailed(const std::string& message) {
  log_.Error(message);
  lastError_ = message;
}

}  // namespace engine
