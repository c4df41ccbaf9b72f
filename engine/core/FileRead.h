#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// A whole file read with plain system calls, so that every failure comes back with its reason
// instead of an exception or a silently empty text (as a stream gives for a folder).
struct FileRead {
  enum class Outcome { Read, Missing, Unreadable };
  // Which files are read.
  enum class Accept {
    // Regular files only. Opening never blocks: a FIFO without a writer is refused at once,
    // like a folder or a device.
    RegularFiles,
    // Anything but a folder, also a pipe or a terminal (a script given as /dev/stdin), read to
    // its end.
    Streams,
  };

  Outcome outcome = Outcome::Missing;  // Missing: no such file, or a path through a non-folder
  std::string text;                    // Read: the file's bytes
  std::string reason;                  // Unreadable: why, as "it is a folder, not a file"
  bool isFolder = false;               // Unreadable because it is a folder

  explicit operator bool() const { return outcome == Outcome::Read; }

  // Reads path whole; more than maxBytes is Unreadable.
  static FileRead Of(const std::filesystem::path& path, std::size_t maxBytes, Accept accept);
};

}  // namespace engine
