#include "engine/assets/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

std::string Assets::ReadText(std::string_view relative) const {
  const auto path = PathOf(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path.string() + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LoadError(path.string() + ": cannot read the file");
  return text.str();
}

bool Assets::Exists(std::string_view relative) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(relative), ec);
}

}  // namespace engine
