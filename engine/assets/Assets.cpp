/*
 * Reads content files by relative name. ReadText and Exists check the name before they touch the
 * disk, and ReadJson gets the same check through ReadText.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "engine/content/TextFile.h"

namespace engine {

std::string Assets::ReadText(std::string_view relative) const {
  CheckInside(relative);
  return ReadTextFile(PathOf(relative));
}

std::shared_ptr<const JsonDocument> Assets::ReadJson(std::string_view relative) const {
  return JsonDocument::Parse(ReadText(relative), PathOf(relative).string());
}

bool Assets::Exists(std::string_view relative) const {
  CheckInside(relative);
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(relative), ec);
}

bool Assets::IsInside(std::string_view relative) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
  // The loop also runs at begin == size, so "a/" yields an empty last step and is refused. A
  // leading "/" gives an empty first step, which refuses absolute paths.
  for (std::size_t begin = 0; begin <= relative.size();) {
    const std::size_t end = std::min(relative.find('/', begin), relative.size());
    const std::string_view step = relative.substr(begin, end - begin);
    if (step.empty() || step == "." || step == "..") return false;
    begin = end + 1;
  }
  return true;
}

void Assets::CheckInside(std::string_view relative) {
  if (IsInside(relative)) return;
  // Control characters would garble the message; they show as '?'.
  std::string shown(relative);
  // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative and be replaced too.
  std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  throw LoadError("\"" + shown + "\" is not a file inside the content folder (plain names joined by \"/\", no \"..\")");
}

}  // namespace engine
