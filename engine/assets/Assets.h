#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/content/JsonDocument.h"
#include "engine/save/Record.h"
#include "engine/scene/LoadError.h"

namespace engine {

// Assets by name from the content folder: one object per name and type, loaded on first use
// by the loader registered for the type (sound clips, sprites, materials, meshes, animator
// controllers, data assets).
class Assets {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(std::string_view name, Assets& assets)>;

  explicit Assets(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  const std::filesystem::path& ContentDir() const { return contentDir_; }
  std::filesystem::path PathOf(std::string_view relative) const { return contentDir_ / relative; }

  // The text of a content file. A missing file, a folder or anything else that is not a plain
  // file, and a file that cannot be read to its end are LoadErrors naming it.
  std::string ReadText(std::string_view relative) const;
  // A content file parsed as JSON, with the file's path as it names it in messages.
  std::shared_ptr<const JsonDocument> ReadJson(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Whether relative names a file inside the content folder: plain names joined by "/", none of
  // them empty, "." or "..", and no NUL. Names come from content files, which must not reach
  // outside the folder they were given in; ReadText and Exists refuse any other name with a
  // LoadError.
  static bool IsInside(std::string_view relative);

  // kind names the asset kind in messages ("sound clip").
  template <class T>
  void AddLoader(std::string kind, Loader<T> loader) {
    loaders_[typeid(T)] = LoaderEntry{std::move(kind), std::any(std::move(loader))};
  }

  template <class T>
  bool HasLoader() const {
    return loaders_.count(typeid(T)) != 0;
  }

  // The asset of that name, loaded on first use. Faults are LoadErrors naming the asset.
  template <class T>
  std::shared_ptr<T> Get(std::string_view name) {
    auto& cache = cache_[typeid(T)];
    if (auto it = cache.find(name); it != cache.end()) return std::static_pointer_cast<T>(it->second);
    auto loader = loaders_.find(typeid(T));
    if (loader == loaders_.end()) throw LoadError("no loader for assets of type " + std::string(typeid(T).name()));
    auto asset = std::any_cast<Loader<T>&>(loader->second.loader)(name, *this);
    if (!asset) throw LoadError("no " + loader->second.kind + " named \"" + std::string(name) + "\"");
    cache.emplace(std::string(name), asset);
    return asset;
  }

  // A data asset: the record R read from game/content/data/<name>.json by member name. Faults,
  // members R does not declare among them, are LoadErrors naming the file and the member.
  template <class R>
  R LoadData(std::string_view name) const {
    R record{};
    ReadRecord(ReadJson("data/" + std::string(name) + ".json")->Root(), record, true);
    return record;
  }

  // Puts an asset in place by name, for assets made in code (tests, built-in shapes).
  template <class T>
  void Put(std::string name, std::shared_ptr<T> asset) {
    cache_[typeid(T)][std::move(name)] = std::move(asset);
  }

 private:
  struct LoaderEntry {
    std::string kind;
    std::any loader;
  };

  static void CheckInside(std::string_view relative);

  std::filesystem::path contentDir_;
  std::unordered_map<std::type_index, LoaderEntry> loaders_;
  std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> cache_;
};

}  // namespace engine
