// Input scripts drive headless runs; a bad line is refused with its line number, and a file
// that cannot be read says why instead of running as an empty script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

namespace {

TEST(InputScripts, CommandsReachTheInputOnTheirFrames) {
  const auto script = engine::InputScript::Parse(
      "# walk right, then tap\n"
      "0 key right down\n"
      "2 key right up   # released\n"
      "3 tap 100 200\n"
      "5 stick 0.5 0\n"
      "6 click Restart Button\n");
  engine::Input input;
  std::vector<float> horizontal;
  std::vector<std::size_t> touches;
  for (std::uint64_t f = 0; f < 7; ++f) {
    script.Apply(f, input);
    input.BeginFrame();
    horizontal.push_back(input.Horizontal());
    touches.push_back(input.Touches().size());
    if (f == 6) {
      ASSERT_EQ(input.PendingClicks().size(), 1u);
      EXPECT_EQ(input.PendingClicks().front(), "Restart Button");
    }
  }
  EXPECT_EQ(horizontal, (std::vector<float>{1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(touches, (std::vector<std::size_t>{0, 0, 0, 1, 1, 0, 0})) << "a tap is down on F, up on F+1";
  EXPECT_EQ(input.StickOverride(), engine::Vec2(0.5f, 0.0f));
}

TEST(InputScripts, PadCommandsPlugInAPadAndWorkItsStickAndButtons) {
  const auto script = engine::InputScript::Parse(
      "1 pad stick 0.5 -1\n"
      "2 pad button dpleft down\n"
      "2 pad button start down\n"
      "3 pad button start up\n"
      "4 pad stick 0 0\n");
  engine::Input input;
  struct Seen {
    bool connected;
    engine::Vec2 stick;
    float horizontal;
    bool start;
    bool startDown;
  };
  std::vector<Seen> seen;
  for (std::uint64_t f = 0; f < 5; ++f) {
    script.Apply(f, input);
    input.BeginFrame();
    seen.push_back({input.PadConnected(), input.PadStick(), input.Horizontal(),
                    input.GetPadButton(engine::PadButton::Start), input.GetPadButtonDown(engine::PadButton::Start)});
  }
  EXPECT_FALSE(seen[0].connected) << "no pad before the first pad command";
  EXPECT_TRUE(seen[1].connected);
  EXPECT_EQ(seen[1].stick, engine::Vec2(0.5f, -1.0f));
  EXPECT_EQ(seen[2].horizontal, -1.0f) << "the d-pad counts as the arrow keys";
  EXPECT_TRUE(seen[2].startDown);
  EXPECT_TRUE(seen[2].start);
  EXPECT_FALSE(seen[3].start);
  EXPECT_EQ(seen[4].stick, engine::Vec2(0.0f)) << "0 0 releases the stick";
  EXPECT_EQ(seen[4].horizontal, -1.0f) << "the d-pad stays held";

  for (const char* name : {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
                           "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
                           "paddle3", "paddle4", "touchpad"}) {
    const auto button = engine::PadButtonFromName(name);
    ASSERT_TRUE(button) << name;
    EXPECT_EQ(engine::NameOf(*button), name);
  }
}

TEST(InputScripts, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case c : {
           Case{"0 key left down\nx key left down\n", "in:2: a command starts with its frame number"},
           Case{"0 key space down\n", "in:1: unknown key \"space\""},
           Case{"\n\n0 key left sideways\n", "in:3: key needs down or up, not \"sideways\""},
           Case{"0 touch down 1\n", "in:1: touch needs two numbers X Y"},
           Case{"0 jump\n", "in:1: unknown command \"jump\""},
           Case{"0 pad stick 0.5\n", "in:1: pad stick needs two numbers X Y"},
           Case{"0 pad stick 1.5 0\n", "in:1: pad stick: each axis goes from -1 to 1"},
           Case{"0 pad stick 0 -1.01\n", "in:1: pad stick: each axis goes from -1 to 1"},
           Case{"0 pad button jump down\n",
                "in:1: unknown pad button \"jump\" (a, b, x, y, start, back, dpup, dpdown, ...)"},
           Case{"0 pad button a pressed\n", "in:1: pad button needs down or up, not \"pressed\""},
           Case{"0 pad wiggle\n", "in:1: pad needs stick X Y, button NAME down|up, connected or disconnected"},
           Case{"-1 tap 0 0\n", "in:1: a command starts with its frame number"},
           Case{"18446744073709551615 tap 0 0\n", "in:1: a tap on the last frame has no frame for its release"},
           Case{"0 touch down 1 2 -1\n", "in:1: a touch's finger is a whole number (0 or more), not \"-1\""},
           Case{"0 touch up 1 2 x\n", "in:1: a touch's finger is a whole number (0 or more), not \"x\""},
           Case{"0 dt 0\n", "in:1: dt needs a frame time in seconds, above 0 and at most 1"},
           Case{"0 dt 2\n", "in:1: dt needs a frame time in seconds, above 0 and at most 1"},
           Case{"3 dt 0.1\n3 dt 0.2\n", "in:2: frame times come in frame order, one a frame"},
           Case{"9 end\n10 end\n", "in:2: a script ends once"},
           Case{"9 end now\n", "in:1: end takes nothing after it"},
           Case{"9 window closed\n", "in:1: window needs away or back"},
       }) {
    try {
      engine::InputScript::Parse(c.text, "in");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::InputScript::Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(InputScripts, FrameTimesHoldUntilTheNextAndTheEndIsTheRunsLength) {
  const auto script = engine::InputScript::Parse("2 dt 0.02\n5 dt 0.033333335\n8 end\n");
  std::vector<float> times;
  for (std::uint64_t f = 0; f < 7; ++f) times.push_back(script.FrameTime(f, 0.5f));
  EXPECT_EQ(times, (std::vector<float>{0.5f, 0.5f, 0.02f, 0.02f, 0.02f, 0.033333335f, 0.033333335f}));
  EXPECT_EQ(script.End(), 8u);
  EXPECT_EQ(engine::InputScript::Parse("0 key a down\n").End(), std::nullopt);

  const auto away = engine::InputScript::Parse("4 window back\n2 window away\n4 window away\n");
  std::vector<std::optional<bool>> foreground;
  for (std::uint64_t f = 0; f < 6; ++f) foreground.push_back(away.WindowInForeground(f));
  EXPECT_EQ(foreground, (std::vector<std::optional<bool>>{std::nullopt, std::nullopt, false, std::nullopt, false,
                                                          std::nullopt}))
      << "said on its frame only, the last word on a frame holding";
}

// What the window and a script feed an input, recorded, read back and fed to another input,
// latches to the same keys, stick, touches and clicks frame after frame.
TEST(InputScripts, ARecordPlaysBackToTheSameInput) {
  struct Feed {
    std::uint64_t frame;
    void (*feed)(engine::Input&);
  };
  const Feed feeds[] = {
      {0, [](engine::Input& in) { in.SetKey(engine::Key::Right, true); }},
      {1, [](engine::Input& in) { in.TouchDown(0, {100.25f, 200.1f}); }},
      {2, [](engine::Input& in) {
         in.TouchMove(0, {101.0f, 0.1f + 200.0f});
         in.TouchDown(3, {5.0f, 7.0f});
         in.TouchMove(0, {102.0f, 203.0f});
       }},
      {3, [](engine::Input& in) {
         in.TouchMove(7, {1.0f, 1.0f});  // a finger that is not down: the input ignores it
         in.TouchUp(0, {102.0f, 203.0f});
         in.SetKey(engine::Key::Right, false);
         in.SetKey(engine::Key::LShift, true);
       }},
      {4, [](engine::Input& in) {
         in.SetStickOverride(engine::Vec2{0.3f, -0.7f});
         in.QueueClick("Restart Button");
         in.SetPadConnected(true);
       }},
      {5, [](engine::Input& in) {
         in.SetPadStick({0.25f, -1.0f});
         in.SetPadButton(engine::PadButton::Start, true);
       }},
      {6, [](engine::Input& in) {
         in.SetStickOverride(std::nullopt);
         in.TouchUp(3, {6.0f, 7.5f});
         // Unplugged in the frame its stick lets go: the release must not plug it in again.
         in.SetPadStick({0.0f, 0.0f});
         in.SetPadConnected(false);
       }},
  };
  const float times[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.021f, 0.021f, 1.0f / 3.0f, 0.1f, 0.1f, 0.1f};
  constexpr std::uint64_t kFrames = 8;

  struct Latched {
    float horizontal;
    bool shift;
    std::optional<engine::Vec2> stick;
    bool pad;
    engine::Vec2 padStick;
    bool start;
    std::vector<std::pair<int, engine::Vec2>> touches;
    std::vector<std::string> clicks;
    bool operator==(const Latched&) const = default;
  };
  auto latch = [](engine::Input& in) {
    in.BeginFrame();
    Latched l{in.Horizontal(), in.GetKey(engine::Key::LShift), in.StickOverride(), in.PadConnected(),
              in.PadStick(), in.GetPadButton(engine::PadButton::Start), {}, in.PendingClicks()};
    for (const engine::Touch& t : in.Touches()) l.touches.emplace_back(static_cast<int>(t.phase), t.position);
    return l;
  };

  std::ostringstream record;
  engine::InputRecorder recorder(record);
  engine::Input live;
  std::vector<Latched> played;
  for (std::uint64_t f = 0; f < kFrames; ++f) {
    for (const Feed& feed : feeds)
      if (feed.frame == f) feed.feed(live);
    recorder.Frame(f, live, times[f], f < 3 || f > 5);
    played.push_back(latch(live));
  }
  recorder.Finish(kFrames);

  const auto script = engine::InputScript::Parse(record.str(), "record");
  EXPECT_EQ(script.End(), kFrames);
  engine::Input replay;
  for (std::uint64_t f = 0; f < kFrames; ++f) {
    script.Apply(f, replay);
    EXPECT_EQ(script.FrameTime(f, 99.0f), times[f]) << "frame " << f;
    EXPECT_EQ(script.WindowInForeground(f), f == 3 ? std::optional<bool>(false) : f == 6 ? std::optional<bool>(true) : std::nullopt)
        << "frame " << f;
    EXPECT_TRUE(latch(replay) == played[f]) << "frame " << f << " of\n" << record.str();
  }
  EXPECT_EQ(record.str().find("touch move 1 1"), std::string::npos) << "a move of no finger is left out";
}

TEST(InputScripts, TheLastFrameTakesEveryCommandButATap) {
  const auto script = engine::InputScript::Parse("18446744073709551614 tap 1 2\n18446744073709551615 key a down\n");
  EXPECT_EQ(script.LastFrame(), 18446744073709551615u);
  engine::Input input;
  script.Apply(18446744073709551614u, input);
  input.BeginFrame();
  EXPECT_EQ(input.Touches().size(), 1u);
}

TEST(InputScripts, AFileThatCannotBeReadSaysWhy) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sneak-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "walk.input") << "0 key right down\n9 key right up\n";
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {(folder / "missing.input").string(), "there is no such file"},
      {folder.string(), "cannot read the input script: it is a folder, not a file"},
      // The process's own memory file reads with EIO at address 0: an I/O error on read.
      {"/proc/self/mem", "cannot read the input script: reading it failed: Input/output error"},
  };
  for (const Case& c : cases) {
    try {
      engine::InputScript::ReadFile(c.path);
      ADD_FAILURE() << "read " << c.path;
    } catch (const engine::InputScript::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.says);
    }
  }
  EXPECT_EQ(engine::InputScript::ReadFile((folder / "walk.input").string()).LastFrame(), 9u);

  // A pipe is read to its end, as `--input /dev/stdin` gives.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "4 tap 10 10\n";
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  EXPECT_EQ(engine::InputScript::ReadFile("/dev/fd/" + std::to_string(ends[0])).LastFrame(), 5u);
  ::close(ends[0]);
  std::filesystem::remove_all(folder);
}

}  // namespace
