#include "engine/assets/Assets.h"

#include "engine/content/TextFile.h"

namespace engine {

std::string Assets::ReadText(std::string_view relative) const { return ReadTextFile(PathOf(relative)); }

std::shared_ptr<const JsonDocument> Assets::ReadJson(std::string_view relative) const {
  return JsonDocument::Parse(ReadText(relative), PathOf(relative).string());
}

bool Assets::Exists(std::string_view relative) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(relative), ec);
}

}  // namespace engine
