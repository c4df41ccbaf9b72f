/*
 * Reads a folder of icon files, packs them into rows of one atlas and draws each from its recipe,
 * all in the constructor. Positions are settled first, because the atlas height, and with it the
 * texture coordinates, is known only once the last row is placed. Sprites point at the library's
 * own atlas, so Find hands them out tied to the library's lifetime.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <string>

#include "engine/content/TextFile.h"
#include "engine/scene/LoadError.h"
#include "engine/ui/IconFile.h"

namespace engine {

namespace {

// The atlas is this wide and at most kMaxHeight high.
constexpr int kWidth = 1024;
constexpr int kMaxHeight = 4096;

struct NamedIcon {
  std::string name;
  IconRecipe recipe;
};

// Every icons/<name>.json of the folder, in name order.
std::vector<NamedIcon> ReadIcons(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw LoadError(folder.string() + ": cannot read the icons: there is no such folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (error) throw LoadError(folder.string() + ": cannot read the icons: " + error.message());
  // Directory order is unspecified; sorting makes the atlas come out alike for the same files.
  std::sort(files.begin(), files.end());
  std::vector<NamedIcon> icons;
  for (const auto& file : files)
    icons.push_back({file.stem().string(), ReadIconFile(ReadTextFile(file), file.string())});
  return icons;
}

}  // namespace

SpriteLibrary::SpriteLibrary(const std::filesystem::path& iconFolder) {
  const std::vector<NamedIcon> icons = ReadIcons(iconFolder);
  constexpr int kPad = 2;
  constexpr int kSquare = 8;

  // Shelf packing, in name order, after the plain square in the top-left corner.
  struct Place {
    int x;
    int y;
  };
  std::vector<Place> places;
  // The first row starts at 12, right of the square and its padding.
  int x = kPad + kSquare + kPad;
  int y = kPad;
  int rowHeight = kSquare;
  for (const NamedIcon& icon : icons) {
    const int size = icon.recipe.size;
    // An icon that would cross the right edge opens a new row below the tallest icon of this one.
    // At size 64 the last x that still fits is 958, since 958 + 64 + 2 is 1024.
    if (x + size + kPad > kWidth) {
      x = kPad;
      y += rowHeight + kPad;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += size + kPad;
    rowHeight = std::max(rowHeight, size);
  }
  // The height is rounded up to a power of two: a single row 64 high needs 2 + 64 + 2 = 68 and
  // gets 128.
  int height = 1;
  while (height < y + rowHeight + kPad) height *= 2;
  if (height > kMaxHeight)
    throw LoadError(iconFolder.string() + ": the icons take more than a " + std::to_string(kWidth) + " x " +
                    std::to_string(kMaxHeight) + " atlas");

  atlas_.width = kWidth;
  atlas_.height = height;
  atlas_.rgba.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height) * 4, 0);
  atlas_.version = 1;
  const Vec2 texel(1.0f / static_cast<float>(kWidth), 1.0f / static_cast<float>(height));

  for (int row = 0; row < kSquare; ++row)
    for (int col = 0; col < kSquare; ++col)
      for (int c = 0; c < 4; ++c)
        atlas_.rgba[(static_cast<std::size_t>(kPad + row) * kWidth + static_cast<std::size_t>(kPad + col)) * 4 +
                    static_cast<std::size_t>(c)] = 255;
  // Sampled well inside, so filtering never reaches the clear pixels round it.
  sprites_.push_back({"WhiteSquare", &atlas_, Vec2(kPad + 2, kPad + 2) * texel,
                      Vec2(kPad + kSquare - 2, kPad + kSquare - 2) * texel, Vec2(kSquare - 4), Vec4(0.0f)});

  for (std::size_t i = 0; i < icons.size(); ++i) {
    const IconRecipe& recipe = icons[i].recipe;
    // places runs parallel to icons, so the same index gives an icon's recipe and its spot.
    recipe.icon.Rasterize(atlas_, places[i].x, places[i].y, recipe.size);
    const Vec2 at(static_cast<float>(places[i].x), static_cast<float>(places[i].y));
    const auto size = static_cast<float>(recipe.size);
    sprites_.push_back({icons[i].name, &atlas_, at * texel, (at + Vec2(size)) * texel, Vec2(size), Vec4(recipe.border)});
  }
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
  // The result points at the sprite but shares ownership of the library, which holds the atlas
  // too. The first match wins, so WhiteSquare hides an icon of that name. The addresses hold
  // because sprites_ is not changed after construction.
  for (Sprite& s : sprites_)
    if (s.name == name) return std::shared_ptr<Sprite>(shared_from_this(), &s);
  return nullptr;
}

std::vector<std::string_view> SpriteLibrary::Names() const {
  std::vector<std::string_view> names;
  // The views look into the sprites' own names, so they must not outlive the library.
  for (const Sprite& s : sprites_) names.push_back(s.name);
  return names;
}

}  // namespace engine
