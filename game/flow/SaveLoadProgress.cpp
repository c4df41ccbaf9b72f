#include "game/flow/SaveLoadProgress.h"

#include "engine/save/SaveStore.h"
#include "engine/scene/Engine.h"
#include "game/flow/PreferenceStore.h"

namespace game {

namespace {

engine::SaveStore* StoreOf(engine::Engine& engine) {
  auto* preferences = engine.GetSystem<PreferenceStore>();
  return preferences ? &preferences->Store() : nullptr;
}

}  // namespace

void SaveLoadProgress::Store(engine::Engine& engine, int, const std::string& text) {
  engine::SaveStore* store = StoreOf(engine);
  if (!store) return;
  store->SetString(nameSave, text);
  store->Save();
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("save", {{"key", nameSave}, {"value", text}});
}

bool SaveLoadProgress::Stored(engine::Engine& engine, int, std::string& text) {
  engine::SaveStore* store = StoreOf(engine);
  if (!store || !store->HasKey(nameSave)) return false;
  text = store->GetString(nameSave);
  return true;
}

void SaveLoadProgress::KeepAside(engine::Engine& engine, const std::string& text, const std::string& why) {
  engine::SaveStore& store = *StoreOf(engine);
  std::string key;
  for (int n = 1;; ++n) {
    key = std::string(nameSave) + ".bad-" + std::to_string(n);
    if (!store.HasKey(key)) break;
  }
  // Held in memory with the store and written with the next save, which is the first write
  // that could replace the damaged text.
  store.SetString(key, text);
  engine.GetLog().Warning("the stored progress does not read (" + why + "); it is kept as \"" + key +
                          "\" and the game starts afresh");
}

void SaveLoadProgress::DeleteData(engine::Engine& engine, int) {
  engine::SaveStore* store = StoreOf(engine);
  if (!store) return;
  store->DeleteKey(nameSave);
  store->Save();
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("save", {{"key", nameSave}, {"deleted", true}});
}

}  // namespace game
