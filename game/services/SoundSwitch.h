#pragma once

namespace engine {
class Engine;
}

namespace game {

// The game's one sound switch: PlayerData.SoundSwitcher, 0 for sound on and any other value
// muted, applied as the master volume. The HUD's sound button (through the sound manager or the
// small sound control) and the publisher's settings menu all flip it here, by one rule, so they
// always agree.
class SoundSwitch {
 public:
  SoundSwitch() = delete;

  static bool IsOn();
  // Flips the switch: the master volume goes to 0 when sound was on, else to 1; then the record
  // with the new switch (1 when it was 0, else 0) is published and saved.
  static void Toggle(engine::Engine& engine);
  // Gives the publisher's settings menu this switch to show and flip. Once, at start-up.
  static void BindToPublisher(engine::Engine& engine);
};

}  // namespace game
