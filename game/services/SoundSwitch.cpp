/*
 * Reads the sound switch from the player record and flips it, changing the listener volume, the
 * published record and the save together.
 */
#include "game/services/SoundSwitch.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"
#include "game/flow/PlayerResources.h"

namespace game {

bool SoundSwitch::IsOn() { return PlayerResources::GetPlayerData().SoundSwitcher == 0; }

void SoundSwitch::Toggle(engine::Engine& engine) {
  PlayerData data = PlayerResources::GetPlayerData();
  const bool wasOn = data.SoundSwitcher == 0;
  if (auto* audio = engine.GetSystem<engine::Audio>()) audio->Device().SetListenerVolume(wasOn ? 0.0f : 1.0f);
  // Any value but 0 counts as muted, so a stored 5 flips to 0.
  data.SoundSwitcher = wasOn ? 1 : 0;
  PlayerResources::SetupData(data);
  PlayerResources::SaveData(engine);
}

void SoundSwitch::BindToPublisher(engine::Engine& engine) {
  auto* publisher = engine.GetSystem<engine::PublisherSystem>();
  if (!publisher) return;
  publisher->Services().BindSoundSetting({&SoundSwitch::IsOn, [&engine](bool on) {
                                            // Toggle can only flip, so a request for the state
                                            // already held has to stop here, or it would reverse
                                            // the sound.
                                            if (on != IsOn()) Toggle(engine);
                                          }});
}

}  // namespace game
