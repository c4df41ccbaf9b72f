#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace game {

class SoundManager;

// The level's bed of sound: a quiet loop (a hum, wind, distant machinery) on the AudioSource of
// its own object, heard from the moment the level loads, under the effects. It fades in as the
// level appears and fades out when the level ends, won or lost, so the ending's sting stands
// alone; a loss plays the lose sting through the sound manager at once. A revive brings the loop
// back. With the sound switched off the loop does not run at all, and it starts again when the
// switch comes back on; while the game is paused it holds where it is, as every sound does.
//
// Every level has one through the shared services; a level picks another loop with
//   "overrides": { "Ambience": { "LevelAmbience": { "_loop": "wind" } } }
class LevelAmbience : public engine::Component {
 public:
  static void Describe(engine::Fields<LevelAmbience>& f) {
    f.Field("_loop", &LevelAmbience::_loop)
        .Field("_volume", &LevelAmbience::_volume)
        .Field("_fadeTime", &LevelAmbience::_fadeTime)
        .Field("_loseSting", &LevelAmbience::_loseSting);
  }

  void Construct(SoundManager& soundManager) { _soundManager = &soundManager; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  // "playing" (the loop runs), "volume" (where its fade stands).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void Begin();
  void LevelLost();
  void LevelEnded();
  void Revived();
  void FollowSoundSwitch();
  // Stops the loop at once and says so.
  void Silence();
  engine::Routine FadeTo(float volume);
  void Fade(float volume);
  void TracePlaying(bool playing);

  // A clip whose recipe is made to loop ("loop": true).
  std::shared_ptr<engine::AudioClip> _loop;
  // The loop's volume once faded in, 0..1; the effects play at 1.
  float _volume = 0.3f;
  // Seconds of each fade, in and out.
  float _fadeTime = 0.5f;
  // Played once at a loss; null for none.
  std::shared_ptr<engine::AudioClip> _loseSting;

  engine::Handle<engine::AudioSource> _source;
  SoundManager* _soundManager = nullptr;
  engine::RoutineHandle _fade;
  // Between the level's end (won or lost) and a revive the loop stays away.
  bool _ended = false;
};

}  // namespace game
