#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

// The player's key-value store: string keys to string values, kept as one JSON object in the
// file prefs.json of a save folder.
//
// Changes stay in memory until Save(), which the game calls after setting what it wants kept;
// nothing is written on destruction. Save() replaces the file atomically: the whole new object
// goes into prefs.json.tmp in the same folder, which is synced and then renamed over prefs.json,
// and the folder is synced, so a crash leaves either the old file or the new one, never a torn one.
// The first save makes the folder (and any missing parents), syncing the folder each was made in.
// A prefs.json.tmp left behind by a save that was cut short is removed when the store is opened.
//
// Only a regular file is read as the store. A prefs.json that cannot be read (not JSON, not an
// object, a value that is not a string, larger than kMaxFileBytes, a read that fails, or not a
// regular file at all: a folder, a FIFO, a device) is moved aside under the first free name
// prefs.json.bad-1, -2, ... and the store starts empty, with a warning in the log. A kept file is
// never overwritten or deleted. When it cannot be moved aside, the store starts empty and never
// saves over it; the log says so once, and every Save() then returns false.
//
// Main thread only.
class SaveStore {
 public:
  // Called by Save() once the new contents are in the synced temporary file, just before the
  // rename. Returning false stops the write right there, as a crash at that moment would: the
  // temporary file stays behind and prefs.json is untouched. For tests.
  using FaultPoint = std::function<bool()>;

  // A store holds a few short records; a file larger than this is not one.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // Reads folder/prefs.json if there is one. The folder is created by the first Save().
  // Diagnostics go to `log`, which must outlive the store.
  SaveStore(std::filesystem::path folder, Log& log);

  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // Keys and values are UTF-8 text (any characters, also quotes, control characters and the
  // empty string). Returns false, logs and changes nothing when either is not valid UTF-8.
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Moves the value of a key that does not read to the first free key "KEY.bad-1", "KEY.bad-2",
  // ... and returns that key. It is written with the next save, which is the first write that
  // could replace the damaged text.
  std::string KeepValueAside(std::string_view key);
  void DeleteAll();

  // Writes the store if it changed since it was read or last saved. Returns false, with an
  // error in the log, when the file could not be replaced or the store has grown past
  // kMaxFileBytes; prefs.json then keeps its old contents and the changes stay pending for the
  // next Save().
  bool Save();
  // Why the last Save() failed, as the log says it; empty when it succeeded.
  const std::string& LastError() const { return lastError_; }

  const std::filesystem::path& FilePath() const { return file_; }
  void SetFaultPoint(FaultPoint faultPoint) { faultPoint_ = std::move(faultPoint); }

 private:
  void Load();
  void RemoveStaleTemporary() const;
  // isFolder: prefs.json is a folder, which can only be renamed onto a folder's name.
  void KeepAside(std::string_view reason, bool isFolder = false);
  bool WriteFile(const std::string& text);
  void SaveFailed(const std::string& message);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
  // Set when an unreadable prefs.json could not be moved aside: saving would destroy it, so the
  // store runs without saving.
  bool blocked_ = false;
  FaultPoint faultPoint_;
  std::string lastError_;
};

}  // namespace engine
