#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The whole text of a content file; a file that cannot be read is a LoadError naming it.
std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
