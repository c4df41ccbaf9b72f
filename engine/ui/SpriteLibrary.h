#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"

namespace engine {

// Every icon of a folder of icon files (icons/<name>.json, see IconFile.h), drawn from its
// vector recipe into one RGBA atlas when the library is made, beside the plain WhiteSquare that
// untextured drawing samples. A fault in any icon file is a LoadError naming it.
class SpriteLibrary : public std::enable_shared_from_this<SpriteLibrary> {
 public:
  explicit SpriteLibrary(const std::filesystem::path& iconFolder);
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The sprite of that name, keeping the library alive; nullptr for unknown names. The library
  // must be owned by a shared_ptr.
  std::shared_ptr<Sprite> Find(std::string_view name);
  std::vector<std::string_view> Names() const;
  const UITexture& Atlas() const { return atlas_; }

 private:
  UITexture atlas_;
  std::vector<Sprite> sprites_;
};

}  // namespace engine
