/*
 * Opens a path, asks fstat what was opened, and reads the descriptor to its end, turning failures
 * into phrases. The result starts as Missing, becomes Unreadable once the open succeeds, and turns
 * into Read when ReadToEnd meets the end of the data. Checking the descriptor instead of the path
 * means the kind tested is that of the very file read.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

// Uses errno as it stands, so call it before anything that may change errno, close included.
std::string ErrnoText() { return std::generic_category().message(errno); }

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

std::string SizeText(std::size_t bytes) {
  // Whole MiB are rounded down: 1572864 bytes gives "1 MiB", 1048575 gives "1048575 bytes".
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// Reads fd to its end into result, or says why it could not.
void ReadToEnd(int fd, std::size_t maxBytes, FileRead& result) {
  std::string text;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.reason = "reading it failed: " + ErrnoText();
      return;
    }
    if (n == 0) break;
    // Tested before appending, so exactly maxBytes passes; text is local, so a refused file leaves
    // result.text empty.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.reason = "it is larger than " + SizeText(maxBytes);
      return;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  result.outcome = FileRead::Outcome::Read;
  result.text = std::move(text);
}

}  // namespace

FileRead FileRead::Of(const std::filesystem::path& path, std::size_t maxBytes, Accept accept) {
  FileRead result;
  const bool regularOnly = accept == Accept::RegularFiles;
  // Streams go without O_NONBLOCK so that reading a pipe waits for data instead of failing with
  // EAGAIN.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      result.outcome = Outcome::Unreadable;
      result.reason = "it cannot be opened: " + ErrnoText();
    }
    return result;
  }
  result.outcome = Outcome::Unreadable;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.reason = "its kind cannot be read: " + ErrnoText();
  } else if (S_ISDIR(info.st_mode) || (regularOnly && !S_ISREG(info.st_mode))) {
    result.reason = KindOf(info.st_mode);
    result.isFolder = S_ISDIR(info.st_mode);
  } else {
    ReadToEnd(fd, maxBytes, result);
  }
  ::close(fd);
  return result;
}

}  // namespace engine
