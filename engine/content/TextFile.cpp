#include "engine/content/TextFile.h"

#include <fstream>
#include <sstream>

#include "engine/scene/LoadError.h"

namespace engine {

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path.string() + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LoadError(path.string() + ": cannot read the file");
  return text.str();
}

}  // namespace engine
