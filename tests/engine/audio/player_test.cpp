/*
 * Plays generated tones through AudioPlayer and AudioDevice and checks both what the players
 * report and what is heard. With Loopback output the mix is rendered into a buffer, where its
 * loudness can be measured. Two clocks run side by side: Update moves the players' own time by the
 * seconds it is given, and Render moves the heard mix by the samples asked for, so a test advances
 * the one it is checking, or both. The later tests cover too few voices, a device with no output,
 * and a player and device destroyed in either order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 60.0f;

// A 440 Hz tone of the given amplitude, sounding for `sounding` seconds of a clip `length` long.
std::shared_ptr<const AudioClip> Tone(float length, float sounding, float amplitude = 0.5f) {
  // The whole clip starts as zeros, so whatever lies after the sounding part is silence that still
  // counts towards the clip's length.
  std::vector<float> samples(static_cast<std::size_t>(length * kRate), 0.0f);
  const auto soundingSamples = static_cast<std::size_t>(sounding * kRate);
  for (std::size_t i = 0; i < samples.size() && i < soundingSamples; ++i) {
    // At the default amplitude of 0.5 the sine's RMS is 0.5 / sqrt(2), about 0.35, which is why
    // the tests take more than 0.2 as heard.
    samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) / kRate);
  }
  return std::make_shared<AudioClip>("tone", kRate, std::move(samples));
}

class AudioLoopback : public testing::Test {
 protected:
  explicit AudioLoopback(int voices = 8) : device_({.output = AudioOutput::Loopback, .voices = voices}) {}

  // Ends a test before its body when the device reports another output than Loopback, since the
  // measurements would then mean nothing.
  void SetUp() override { ASSERT_EQ(device_.Output(), AudioOutput::Loopback); }

  // The loudness of the next `seconds` of the mix.
  float Rms(float seconds) {
    // Rendering uses up the mix, so a call whose result is dropped still matters: Rms(0.2f) skips
    // 0.2 s of sound.
    buffer_.resize(static_cast<std::size_t>(seconds * static_cast<float>(device_.OutputRate())));
    device_.Render(buffer_);
    // Summed in double, as thousands of small squares added in float would lose precision.
    double sum = 0.0;
    for (float s : buffer_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer_.size())));
  }

  // OpenAL eases gain changes in over one mixing block; let them settle before measuring.
  void Settle() { Rms(0.05f); }

  AudioDevice device_;
  std::vector<float> buffer_;
};

TEST_F(AudioLoopback, PlayingAPlayingSourceRestartsIt) {
  AudioPlayer player(device_);
  player.SetClip(Tone(1.0f, 0.1f));
  player.Play();
  // 18 frames of 1/60 s make the 0.3 s expected of the player's clock. The heard sound is moved
  // separately, by the 0.2 s rendered below, which passes the tone's 0.1 s.
  for (int i = 0; i < 18; ++i) device_.Update(kFrame);
  EXPECT_NEAR(player.Time(), 0.3f, 1e-3f);
  Rms(0.2f);
  EXPECT_LT(Rms(0.05f), 1e-4f) << "the tone of the first play has ended";

  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0f);
  EXPECT_GT(Rms(0.05f), 0.2f) << "the tone sounds again from the clip's start";
}

TEST_F(AudioLoopback, ListenerVolumeZeroSilencesTheMixAndLeavesSourcesAlone) {
  AudioPlayer player(device_);
  player.SetClip(Tone(1.0f, 1.0f));
  player.SetLoop(true);
  player.SetVolume(0.8f);
  player.Play();
  Settle();
  const float heard = Rms(0.05f);
  EXPECT_GT(heard, 0.2f);

  device_.SetListenerVolume(0.0f);
  Settle();
  EXPECT_LT(Rms(0.05f), 1e-5f);
  EXPECT_EQ(player.Volume(), 0.8f);
  EXPECT_TRUE(player.IsPlaying());

  device_.SetListenerVolume(1.0f);
  Settle();
  // Compared with the level heard before, which shows that muting the listener lost nothing of the
  // source's own volume of 0.8.
  EXPECT_NEAR(Rms(0.05f), heard, heard * 0.05f);
}

// The game's pause: every sound holds where it is and goes on from there; one started meanwhile
// waits at its start; one that ended just before the pause does not start over.
TEST_F(AudioLoopback, APauseHoldsEverySoundWhereItIsAndGoesOnFromThere) {
  AudioPlayer held(device_);
  held.SetClip(Tone(1.0f, 1.0f));
  held.Play();
  // Six frames put the player's time at 0.1 s, while the renders below take the heard sound 0.5 s
  // into its 1 s tone.
  for (int i = 0; i < 6; ++i) device_.Update(kFrame);
  Rms(0.45f);
  ASSERT_GT(Rms(0.05f), 0.2f);

  device_.SetPaused(true);
  Settle();
  EXPECT_LT(Rms(0.5f), 1e-4f) << "nothing is heard while paused";
  // Frames of a paused game pass no time, so these 60 updates are given 0 s.
  for (int i = 0; i < 60; ++i) device_.Update(0.0f);
  EXPECT_NEAR(held.Time(), 0.1f, 1e-3f) << "the player's time holds";

  device_.SetPaused(false);
  EXPECT_GT(Rms(0.05f), 0.2f) << "it goes on";
  // With 0.5 s heard before the pause and 0.05 s after it, this reaches 1.05 s, just past the
  // clip's end. A sound restarted by the resume would still be sounding here.
  Rms(0.5f);
  EXPECT_LT(Rms(0.1f), 1e-4f) << "and ends a second of sound after it began, so it went on from where it was";
}

TEST_F(AudioLoopback, DuringAPauseANewSoundWaitsAndAnEndedOneStaysEnded) {
  AudioPlayer ended(device_);
  ended.SetClip(Tone(0.2f, 0.2f));
  ended.Play();
  Rms(0.3f);  // heard to its end, before a frame's update tells the player so
  // No Update has run since Play, so the player has not yet learned that its sound ended. Resuming
  // must go by the state of the sound itself, or it would be played again.
  device_.SetPaused(true);
  device_.SetPaused(false);
  Settle();
  EXPECT_LT(Rms(0.1f), 1e-4f) << "an ended sound does not start over";

  device_.SetPaused(true);
  AudioPlayer waiting(device_);
  waiting.SetClip(Tone(1.0f, 0.3f));
  waiting.Play();
  EXPECT_LT(Rms(0.4f), 1e-4f) << "a sound started while paused waits";
  device_.SetPaused(false);
  Settle();
  EXPECT_GT(Rms(0.1f), 0.2f) << "and starts when the pause ends";
  // Settling, the measurement above and this skip add up to 0.05 + 0.1 + 0.2 = 0.35 s, past the
  // 0.3 s tone only if it began at the resume.
  Rms(0.2f);
  EXPECT_LT(Rms(0.1f), 1e-4f) << "from its start: it sounds its 0.3 s, no more";
}

TEST_F(AudioLoopback, VolumesAboveOneAreHeardAsOne) {
  AudioPlayer player(device_);
  player.SetClip(Tone(1.0f, 1.0f));
  player.SetLoop(true);
  player.Play();
  Settle();
  const float full = Rms(0.05f);
  player.SetVolume(3.0f);
  // The setter clamps, so the player reports the volume in use and not the 3 it was given.
  EXPECT_EQ(player.Volume(), 1.0f);
  Settle();
  EXPECT_NEAR(Rms(0.05f), full, full * 0.01f);
  player.SetVolume(0.5f);
  Settle();
  EXPECT_NEAR(Rms(0.05f), full * 0.5f, full * 0.02f);
}

TEST_F(AudioLoopback, OutOfRangeSettingsAreClamped) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float given;
    float volume;
    float pitch;
  };
  // Each given value goes to both setters. Volume is held to 0..1 and pitch to 0..4; NaN, which a
  // plain comparison would let through, becomes silence for volume but normal speed for pitch.
  const Case cases[] = {{2.0f, 1.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}, {kNaN, 0.0f, 1.0f}, {100.0f, 1.0f, 4.0f}};
  AudioPlayer player(device_);
  for (const Case& c : cases) {
    player.SetVolume(c.given);
    player.SetPitch(c.given);
    EXPECT_EQ(player.Volume(), c.volume) << c.given;
    EXPECT_EQ(player.Pitch(), c.pitch) << c.given;
  }
  device_.SetListenerVolume(kNaN);
  EXPECT_EQ(device_.ListenerVolume(), 0.0f);
}

TEST_F(AudioLoopback, ClipEndStopsAPlayerAndALoopWraps) {
  AudioPlayer once(device_);
  AudioPlayer looped(device_);
  once.SetClip(Tone(0.5f, 0.5f));
  looped.SetClip(Tone(0.5f, 0.5f));
  looped.SetLoop(true);
  looped.SetPitch(2.0f);
  once.Play();
  looped.Play();
  // At pitch 2 the loop covers 0.8 s of a 0.5 s clip and wraps to 0.3 s; the next 0.2 s adds 0.4
  // and wraps 0.7 to 0.2. The other player reaches 0.6 s in all and ends.
  device_.Update(0.4f);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_NEAR(looped.Time(), 0.3f, 1e-4f) << "pitch 2 runs through the clip twice as fast";

  device_.Update(0.2f);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0.0f);
  EXPECT_FALSE(once.HasVoice());
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_NEAR(looped.Time(), 0.2f, 1e-4f);
  // A player that ends gives its voice back, so only the looping one still holds one.
  EXPECT_EQ(device_.FreeVoiceCount(), device_.VoiceCount() - 1);
}

TEST_F(AudioLoopback, ChangingTheClipStopsAndAPlayerWithoutAClipStaysQuiet) {
  AudioPlayer player(device_);
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  player.SetClip(Tone(1.0f, 1.0f));
  player.Play();
  device_.Update(0.25f);
  // The new clip has the same samples but is another object, and setting it stops the player and
  // rewinds it.
  player.SetClip(Tone(1.0f, 1.0f));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0f);
}

class AudioTwoVoices : public AudioLoopback {
 protected:
  AudioTwoVoices() : AudioLoopback(2) {}
};

TEST_F(AudioTwoVoices, RunningOutOfVoicesLeavesPlayStateIntact) {
  ASSERT_EQ(device_.VoiceCount(), 2);
  const auto clip = Tone(1.0f, 1.0f);
  AudioPlayer first(device_), second(device_), third(device_), fourth(device_);
  AudioPlayer* players[] = {&first, &second, &third, &fourth};
  // The 0.1 s between starts sets the ages apart. When the third plays, the first is at 0.2 s and
  // the second at 0.1 s, so the first gives up its voice; when the fourth plays, the second is the
  // oldest with a voice.
  for (AudioPlayer* player : players) {
    player->SetClip(clip);
    player->Play();
    device_.Update(0.1f);
  }
  for (AudioPlayer* player : players) EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(first.Time(), 0.4f, 1e-4f);
  EXPECT_NEAR(fourth.Time(), 0.1f, 1e-4f);
  EXPECT_FALSE(first.HasVoice()) << "the sound nearest its end gave its voice to a newer one";
  EXPECT_FALSE(second.HasVoice());
  EXPECT_TRUE(third.HasVoice());
  EXPECT_TRUE(fourth.HasVoice());
  Settle();
  EXPECT_GT(Rms(0.05f), 0.2f);

  third.Stop();
  fourth.Stop();
  // The update hands the two freed voices to the players that went on silently, and their time has
  // never stopped: the first goes from 0.4 to 0.5 s.
  device_.Update(0.1f);
  EXPECT_TRUE(first.HasVoice()) << "silent players pick up the voices that free";
  EXPECT_TRUE(second.HasVoice());
  EXPECT_NEAR(first.Time(), 0.5f, 1e-4f);

  // The first reaches 1.0 s and ends, while the second, begun 0.1 s later, is at 0.9 s and keeps
  // its voice.
  device_.Update(0.5f);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_EQ(device_.FreeVoiceCount(), 1);
}

TEST_F(AudioTwoVoices, LoopingSoundsKeepTheirVoices) {
  const auto clip = Tone(1.0f, 1.0f);
  // A looping sound is not made to give way, so with both voices taken by loops the shot plays
  // unheard while its time runs on.
  AudioPlayer engine1(device_), engine2(device_), shot(device_);
  for (AudioPlayer* player : {&engine1, &engine2}) {
    player->SetClip(clip);
    player->SetLoop(true);
    player->Play();
  }
  shot.SetClip(clip);
  shot.Play();
  EXPECT_TRUE(engine1.HasVoice());
  EXPECT_TRUE(engine2.HasVoice());
  EXPECT_FALSE(shot.HasVoice());
  EXPECT_TRUE(shot.IsPlaying());
  device_.Update(0.5f);
  EXPECT_NEAR(shot.Time(), 0.5f, 1e-4f);
}

TEST(AudioWithoutDevice, PlayersKeepTheirStateAndTheMixIsSilent) {
  AudioDevice device({.output = AudioOutput::None});
  EXPECT_EQ(device.VoiceCount(), 0);
  AudioPlayer player(device);
  player.SetClip(Tone(0.5f, 0.5f));
  player.Play();
  device.Update(0.25f);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.25f, 1e-4f);
  player.Play();
  EXPECT_EQ(player.Time(), 0.0f);
  device.Update(0.6f);
  EXPECT_FALSE(player.IsPlaying());

  // Filled with ones beforehand, so zeros afterwards prove that Render wrote the whole buffer.
  std::vector<float> mix(64, 1.0f);
  device.Render(mix);
  for (float s : mix) EXPECT_EQ(s, 0.0f);
}

TEST(AudioLifetimes, EitherThePlayerOrTheDeviceMayGoFirst) {
  // A single voice makes the hand-back plain: the free count goes from 1 to 0 and back to 1.
  auto device = std::make_unique<AudioDevice>(AudioDeviceSettings{.output = AudioOutput::Loopback, .voices = 1});
  {
    AudioPlayer shortLived(*device);
    shortLived.SetClip(Tone(1.0f, 1.0f));
    shortLived.Play();
    EXPECT_EQ(device->FreeVoiceCount(), 0);
  }
  EXPECT_EQ(device->FreeVoiceCount(), 1) << "a destroyed player gives its voice back";

  AudioPlayer player(*device);
  player.SetClip(Tone(1.0f, 1.0f));
  player.SetVolume(0.3f);
  player.Play();
  // From here the player has outlived its device; its setters, Play and Stop must still work
  // without reaching for it.
  device.reset();
  EXPECT_EQ(player.Volume(), 0.3f);
  player.Play();
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace engine
