/*
 * Loads a whole file into a string byte for byte, turning failures to find, open or read it into a
 * LoadError that starts with the path.
 */
#include "engine/content/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/scene/LoadError.h"

namespace engine {

std::string ReadTextFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  // Only a plain file is opened: a folder would read as nothing, and a pipe might never end.
  std::error_code error;
  // Follows symbolic links; with the error argument a failed query doesn't throw but yields a type
  // the checks below refuse.
  const auto type = std::filesystem::status(path, error).type();
  if (type == std::filesystem::file_type::not_found) throw LoadError(name + ": cannot open the file: there is none");
  if (type == std::filesystem::file_type::directory) throw LoadError(name + ": cannot read it: it is a folder, not a file");
  if (type != std::filesystem::file_type::regular) throw LoadError(name + ": cannot read it: it is not a plain file");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
  if (!file) throw LoadError(name + ": cannot open the file: " + std::strerror(errno));
  std::string text;
  // A 40000-byte file arrives as 16384, 16384 and 7232 bytes, then 0 ends the loop.
  char buffer[16384];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  // A zero count means end or error alike; without this check, a broken read would return cut-off
  // text.
  if (std::ferror(file.get())) throw LoadError(name + ": cannot read the file: " + std::strerror(errno));
  return text;
}

}  // namespace engine
