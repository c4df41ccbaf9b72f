/*
 * Plays the level's sound effects from the AudioSources of its child objects and applies the
 * stored sound switch to the listener volume. The child sources are gathered into handles once, at
 * creation, so a request for a clip is a scan of that list. Footsteps and the upgrade jingle go
 * through two handles of their own. Handles are resolved just before use, and one that yields
 * nothing plays nothing.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "game/services/SoundSwitch.h"
#include "game/shop/BuyWeaponButton.h"

namespace game {

void SoundManager::CheckFields(engine::FieldCheck& check) {
  if (!_stepAudio) check.Fail("_stepAudio", "names no AudioSource for the footsteps");
  if (!_upgradeSound) check.Fail("_upgradeSound", "names no AudioSource for the upgrade jingle");
  for (const engine::Transform* child : GetTransform().Children())
    if (!child->GetObject().GetComponent<engine::AudioSource>())
      check.Fail("_audioSources", "the child \"" + child->GetObject().Name() +
                                      "\" has no AudioSource: every child of the sound manager is a sound");
}

// The list is filled only here, so a child added later is not found by PlaySound.
void SoundManager::OnCreated() {
  const auto& children = GetTransform().Children();
  _audioSources.resize(children.size());
  for (std::size_t i = 0; i < children.size(); ++i)
    _audioSources[i] = engine::HandleTo(children[i]->GetObject().GetComponent<engine::AudioSource>());
}

void SoundManager::OnEnabled() {
  if (_buyWeaponButton) WhileEnabled(_buyWeaponButton->OnWeaponUpgraded.Subscribe(this, &SoundManager::PlayUpgradeSound));
}

void SoundManager::OnStart() { SetupSound(); }

// Clips match by pointer, not by name: a second AudioClip object with the same content matches no
// source holding the first.
void SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip) {
  if (!audioClip) return;
  for (const auto& handle : _audioSources) {
    engine::AudioSource* source = handle.Get();
    if (!source || source->Clip() != audioClip) continue;
    source->Play();
    TracePlayed(*source);
  }
}

void SoundManager::PlayStepSound(float volume) {
  engine::AudioSource* step = _stepAudio.Get();
  if (!step) return;
  // A volume of 0.8 sets the source to 0.4, while the trace entry below keeps the 0.8 asked for.
  step->SetVolume(volume * 0.5f);
  step->SetPitch(GetEngine().GetRandom().Range(0.9f, 1.1f));
  step->Play();
  TracePlayed(*step, volume);
}

void SoundManager::ToggleSound() { SoundSwitch::Toggle(GetEngine()); }

void SoundManager::PlayUpgradeSound() {
  engine::AudioSource* upgrade = _upgradeSound.Get();
  if (!upgrade) return;
  upgrade->Play();
  TracePlayed(*upgrade);
}

void SoundManager::SetupSound() {
  if (auto* audio = GetEngine().GetSystem<engine::Audio>())
    audio->Device().SetListenerVolume(SoundSwitch::IsOn() ? 1.0f : 0.0f);
}

void SoundManager::TracePlayed(const engine::AudioSource& source, std::optional<float> stepVolume) {
  engine::Trace& trace = GetEngine().GetTrace();
  // A source without a clip is left out, as the entry needs the clip's name.
  if (!trace.On() || !source.Clip()) return;
  nlohmann::ordered_json fields = {{"object", source.GetObject().Name()}, {"clip", source.Clip()->Name()}};
  if (stepVolume) fields["volume"] = engine::AsWritten(*stepVolume);
  trace.Write("sound", fields);
}

}  // namespace game
