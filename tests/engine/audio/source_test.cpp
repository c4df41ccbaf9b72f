// Audio sources in scenes: designer fields, one clip object per name, sources advancing with
// the frames, the listener volume as the master volume, and content faults refused by name.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::AudioSource;

// Two sources name the same clip, one loops from the start, and one asks to play on awake without
// having a clip. The tests find them by the path "Sounds/" and the name.
constexpr const char* kScene = R"({"objects": [
  {"name": "Sounds", "children": [
    {"name": "Coin", "components": [{"type": "AudioSource", "clip": "coin", "volume": 0.5}]},
    {"name": "Coin again", "components": [{"type": "AudioSource", "clip": "coin", "pitch": 1.5}]},
    {"name": "Engine", "components": [{"type": "AudioSource", "clip": "car", "loop": true, "playOnAwake": true}]},
    {"name": "Empty", "components": [{"type": "AudioSource", "playOnAwake": true}]}
  ]}]})";

// The returned setup registers the component types before any scene names them, then adds the
// Audio system. It captures the output by value because it runs after this function has returned.
engine::Harness::Setup WithAudio(engine::AudioOutput output) {
  return [output](engine::Engine& e) {
    engine::RegisterAudioComponents(e.Registry());
    e.AddSystem<engine::Audio>(e, engine::AudioDeviceSettings{.output = output});
  };
}

class AudioSources : public testing::Test {
 protected:
  AudioSources() : h({}, WithAudio(engine::AudioOutput::Loopback)) { h.LoadSceneText(kScene); }

  // The lookup result is dereferenced unchecked, so a name passed here must be one from kScene.
  AudioSource& Source(const char* name) { return *h.Get<AudioSource>(std::string("Sounds/") + name); }

  engine::Harness h;
};

TEST_F(AudioSources, FieldsApplyAndAClipNameLoadsOneObject) {
  AudioSource& coin = Source("Coin");
  AudioSource& again = Source("Coin again");
  ASSERT_NE(coin.Clip(), nullptr);
  EXPECT_EQ(coin.Clip()->Name(), "coin");
  // Pointers are compared, not contents: both sources and the asset store must hold the very same
  // clip object.
  EXPECT_EQ(coin.Clip(), again.Clip());
  EXPECT_EQ(coin.Clip(), h.GetEngine().GetAssets().Get<engine::AudioClip>("coin"));
  EXPECT_NE(coin.Clip(), Source("Engine").Clip());
  EXPECT_EQ(coin.Volume(), 0.5f);
  EXPECT_EQ(again.Pitch(), 1.5f);
  EXPECT_TRUE(Source("Engine").Loop());
  EXPECT_NEAR(Source("Engine").Clip()->Length(), 4.0f, 1e-3f);

  EXPECT_TRUE(Source("Engine").IsPlaying()) << "plays on awake";
  EXPECT_FALSE(coin.IsPlaying());
  EXPECT_FALSE(Source("Empty").IsPlaying()) << "nothing to play";
}

TEST_F(AudioSources, SourcesAdvanceWithTheFramesAndRestartOnPlay) {
  AudioSource& coin = Source("Coin");
  coin.Play();
  // Six steps make 0.1 s, so a step is 1/60 s.
  h.Step(6);
  EXPECT_NEAR(coin.Time(), 0.1f, 1e-4f);
  coin.Play();
  EXPECT_TRUE(coin.IsPlaying());
  EXPECT_EQ(coin.Time(), 0.0f);

  // The second Play began again from 0, so the clip's whole length has to pass; the extra 0.05 s
  // carries the run past the end.
  h.RunFor(coin.Clip()->Length() + 0.05f);
  EXPECT_FALSE(coin.IsPlaying());
  EXPECT_TRUE(Source("Engine").IsPlaying());
}

TEST_F(AudioSources, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  AudioSource& car = Source("Engine");
  // Half a second in, so that a time of 0 after enabling shows a fresh start and not a resume.
  h.Step(30);
  car.GetObject().SetActive(false);
  EXPECT_FALSE(car.IsPlaying());
  car.GetObject().SetActive(true);
  EXPECT_TRUE(car.IsPlaying());
  EXPECT_EQ(car.Time(), 0.0f);
}

TEST_F(AudioSources, TheListenerVolumeIsTheMasterVolume) {
  engine::AudioDevice& device = h.GetEngine().GetSystem<engine::Audio>()->Device();
  // A tenth of a second of samples for each render.
  std::vector<float> mix(static_cast<std::size_t>(device.OutputRate() / 10));
  const auto loudness = [&] {
    // A volume change is eased in over the start of the mix, so the first render lets it settle
    // and the second, which overwrites it, is measured.
    device.Render(mix);
    device.Render(mix);
    float peak = 0.0f;
    for (float s : mix) peak = std::fmax(peak, std::fabs(s));
    return peak;
  };
  EXPECT_GT(loudness(), 0.05f);
  device.SetListenerVolume(0.0f);
  EXPECT_EQ(loudness(), 0.0f);
  // The master volume scales the mix only; the source still reports its own volume.
  EXPECT_EQ(Source("Engine").Volume(), 1.0f);
}

// The fields are JSON text put into an AudioSource component, and the message is a part that the
// load error must contain.
struct BadSource {
  const char* fields;
  const char* message;
};

class AudioSourceFaults : public testing::TestWithParam<BadSource> {};

TEST_P(AudioSourceFaults, AreRefusedNamingFileObjectAndField) {
  engine::EngineOptions options;
  // The fixture folder holds the broken sound recipe that one of the rows names.
  options.contentDir = SNEAK_TEST_FIXTURES "/content";
  // No output is needed, since each row must fail while the scene loads.
  engine::Harness h(options, WithAudio(engine::AudioOutput::None));
  const std::string scene =
      std::string(R"({"objects": [{"name": "Box", "components": [{"type": "AudioSource", )") + GetParam().fields +
      "}]}]}";
  try {
    // The second argument is the name under which the scene's faults are reported.
    h.LoadSceneText(scene, "bad.json");
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The first two rows load the same scene and look for two parts of its message: the place in the
// scene that asked for the clip, and the sound file that could not be opened.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioSourceFaults,
    testing::Values(
        BadSource{R"("clip": "nope")", "bad.json: Box: AudioSource.clip: "},
        BadSource{R"("clip": "nope")", "sounds/nope.json: cannot open the file"},
        BadSource{R"("clip": "broken")", "sounds/broken.json: layers[0].wave: expected one of sine, square, saw, triangle, noise, got \"sinus\""},
        BadSource{R"("clip": "../sounds/broken")", "AudioSource.clip: sound name \"../sounds/broken\" is not a plain name"},
        BadSource{R"("clip": 3)", "AudioSource.clip: expected an asset name, got 3"},
        BadSource{R"("volume": 2)", "bad.json: Box: AudioSource.volume: must be between 0 and 1"},
        BadSource{R"("pitch": -1)", "bad.json: Box: AudioSource.pitch: must be between 0 and 4"}));

TEST(AudioSourceWithoutAudio, StaysSilentAndSaysWhy) {
  // Declared before the harness, so it outlives the log sink that writes into it.
  std::vector<std::string> lines;
  // The component type is registered but no Audio system is added, so the scene loads and the
  // source finds nothing to play through.
  engine::Harness h({}, [&lines](engine::Engine& e) {
    engine::RegisterAudioComponents(e.Registry());
    e.GetLog().SetSink([&lines](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  });
  h.LoadSceneText(R"({"objects": [{"name": "Box", "components": [{"type": "AudioSource", "playOnAwake": true}]}]})");
  AudioSource& source = *h.Get<AudioSource>("Box");
  source.SetVolume(3.0f);
  source.Play();
  h.Step();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Volume(), 1.0f);
  // Playing on awake and the Play call both come to nothing, yet the reason is logged only once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Box: AudioSource: the engine has no Audio system"), std::string::npos) << lines[0];
}

}  // namespace
