#include "game/flow/SaveLoadProgress.h"

#include "engine/save/SaveStore.h"
#include "engine/scene/Engine.h"

namespace game {

namespace {

// A store that could not be written keeps the change in memory for the next save; the trace
// says so with "ok": false and the store's reason, as the log does.
nlohmann::ordered_json WithOutcome(nlohmann::ordered_json fields, bool ok, const engine::SaveStore& store) {
  fields["ok"] = ok;
  if (!ok) fields["error"] = store.LastError();
  return fields;
}

}  // namespace

void SaveLoadProgress::Store(engine::Engine& engine, int, const std::string& text) {
  engine::SaveStore& store = engine.Prefs();
  store.SetString(nameSave, text);
  const bool ok = store.Save();
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("save", WithOutcome({{"key", nameSave}, {"value", text}}, ok, store));
}

bool SaveLoadProgress::Stored(engine::Engine& engine, int, std::string& text) {
  const engine::SaveStore& store = engine.Prefs();
  if (!store.HasKey(nameSave)) return false;
  text = store.GetString(nameSave);
  return true;
}

void SaveLoadProgress::KeepAside(engine::Engine& engine, const std::string& why) {
  const std::string key = engine.Prefs().KeepValueAside(nameSave);
  engine.GetLog().Warning("the stored progress does not read (" + why + "); it is kept as \"" + key +
                          "\" and the game starts afresh");
}

void SaveLoadProgress::DeleteData(engine::Engine& engine, int) {
  engine::SaveStore& store = engine.Prefs();
  store.DeleteKey(nameSave);
  const bool ok = store.Save();
  engine::Trace& trace = engine.GetTrace();
  if (trace.On()) trace.Write("delete_save", WithOutcome({{"key", nameSave}}, ok, store));
}

}  // namespace game
