#include "engine/save/SaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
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
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// Makes the folder and the parents it lacks, outermost first. Each new folder is only an entry
// in its parent until that parent is synced: without it a power cut could lose the folder and
// the save inside it. Returns an error text, empty when the folder is there.
std::string MakeFolder(std::filesystem::path folder) {
  folder = folder.lexically_normal();
  if (!folder.has_filename()) {
    folder = folder.parent_path();  // "saves/" names the same folder as "saves"
  }
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    std::error_code error;
    if (std::filesystem::is_directory(at, error)) {
      break;
    }
    missing.push_back(at);
    if (at == at.parent_path()) {
      break;
    }
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    if (::mkdir(at->c_str(), 0755) != 0 && errno != EEXIST) {
      return "cannot create the folder " + at->string() + ": " + ErrnoText();
    }
    if (!SyncFolder(at->parent_path())) {
      return "cannot sync the folder that holds " + at->string() + ": " + ErrnoText();
    }
  }
  return {};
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

std::string SaveStore::KeepValueAside(std::string_view key) {
  std::string kept;
  for (int n = 1;; ++n) {
    kept = std::string(key) + ".bad-" + std::to_string(n);
    if (!HasKey(kept)) break;
  }
  const auto found = values_.find(key);
  if (found != values_.end()) {
    values_.insert_or_assign(kept, found->second);
    values_.erase(found);
    dirty_ = true;
  }
  return kept;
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
    // The log said so once, when the store was opened; the trace hears it at every save.
    lastError_ = "save store: not saving over " + file_.string() + ", which could not be read or moved aside";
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
  if (text.size() > kMaxFileBytes) {
    log_.Error("save store: not saving " + file_.string() + ": the store would be larger than " +
               std::to_string(kMaxFileBytes >> 20) + " MiB, which it cannot read back");
    return false;
  }
  if (!WriteFile(text)) {
    return false;
  }
  dirty_ = false;
  return true;
}

void SaveStore::Load() {
  RemoveStaleTemporary();
  const FileRead file = FileRead::Of(file_, kMaxFileBytes, FileRead::Accept::RegularFiles);
  if (file.outcome == FileRead::Outcome::Missing) {
    return;
  }
  if (file.outcome == FileRead::Outcome::Unreadable) {
    KeepAside(file.reason, file.isFolder);
    return;
  }
  const std::string& text = file.text;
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

// Only a file can be left over: a folder of that name is no save's doing and stays, and the
// first save then says why it cannot write.
void SaveStore::RemoveStaleTemporary() const {
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  struct stat info {};
  if (::lstat(temporary.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    ::unlink(temporary.c_str());
  }
}

// The kept name is reserved by creating it exclusively (an empty file, or an empty folder for a
// folder), so an earlier kept file is never replaced; the rename then only replaces that empty
// placeholder.
void SaveStore::KeepAside(std::string_view reason, bool isFolder) {
  const std::string what = file_.string() + " cannot be read (" + std::string(reason) + ")";
  std::string failure = "every name up to .bad-" + std::to_string(kMaxKeptFiles) + " is taken";
  for (int n = 1; n <= kMaxKeptFiles; ++n) {
    std::filesystem::path kept = file_;
    kept += ".bad-" + std::to_string(n);
    bool reserved = false;
    if (isFolder) {
      reserved = ::mkdir(kept.c_str(), 0700) == 0;
    } else if (const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
      ::close(fd);
      reserved = true;
    }
    if (!reserved && errno == EEXIST) {
      continue;
    }
    if (!reserved) {
      failure = ErrnoText();
      break;
    }
    if (::rename(file_.c_str(), kept.c_str()) == 0) {
      SyncFolder(folder_);
      log_.Warning("save store: " + what + "; kept as " + kept.string() + ", starting with an empty store");
      return;
    }
    failure = ErrnoText();
    if (isFolder) {
      ::rmdir(kept.c_str());
    } else {
      ::unlink(kept.c_str());
    }
    break;
  }
  log_.Error("save store: " + what + " and could not be moved aside (" + failure +
             "); the game runs without saving, so that nothing is written over it");
  blocked_ = true;
}

bool SaveStore::WriteFile(const std::string& text) {
  const std::string where = "save store: cannot write " + file_.string() + ": ";
  if (const std::string folderError = MakeFolder(folder_); !folderError.empty()) {
    SaveFailed(where + folderError);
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
