#pragma once

#include <string>
#include <string_view>

#include "engine/save/Record.h"

namespace engine {
class Engine;
}

namespace game {

// Keeps a record as compact JSON text under one key of the engine's preference store.
class SaveLoadProgress {
 public:
  SaveLoadProgress() = delete;

  // The key of every record, whatever its identifier.
  static constexpr std::string_view nameSave = "s";

  // Writes the record under the key, replacing what was there, and saves the store.
  template <class T>
  static void SaveData(engine::Engine& engine, const T& playerData, int identifier) {
    Store(engine, identifier, engine::ToJson(playerData));
  }

  // The stored record, read by member name in any order: missing members read 0, members the
  // record does not have are ignored. Nothing stored gives the all-zero record; so does text
  // that is not a JSON object of integers in range, which is first kept aside under
  // "s.bad-1", "s.bad-2"... so that no later save destroys it.
  template <class T>
  static T LoadData(engine::Engine& engine, int identifier) {
    T record{};
    std::string text;
    if (!Stored(engine, identifier, text)) return record;
    if (const engine::ReadResult read = engine::FromJson(text, record); !read) {
      KeepAside(engine, read.error);
      return T{};
    }
    return record;
  }

  // Removes the stored record and saves the store.
  static void DeleteData(engine::Engine& engine, int identifier);

 private:
  static void Store(engine::Engine& engine, int identifier, const std::string& text);
  static bool Stored(engine::Engine& engine, int identifier, std::string& text);
  static void KeepAside(engine::Engine& engine, const std::string& why);
};

}  // namespace game
