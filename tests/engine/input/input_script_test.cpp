// Input scripts drive headless runs; a bad line is refused with its line number, and a file
// that cannot be read says why instead of running as an empty script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputScript.h"

namespace {

TEST(InputScripts, CommandsReachTheInputOnTheirFrames) {
  // A trailing comment is not part of a command, and the name to click runs to the end of its
  // line, spaces included.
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
    // The commands go in before BeginFrame, so that the frame they are written for already sees
    // them.
    script.Apply(f, input);
    input.BeginFrame();
    horizontal.push_back(input.Horizontal());
    touches.push_back(input.Touches().size());
    // Looked at inside the loop, on the click's own frame.
    if (f == 6) {
      ASSERT_EQ(input.PendingClicks().size(), 1u);
      EXPECT_EQ(input.PendingClicks().front(), "Restart Button");
    }
  }
  // The key is down on frames 0 and 1 and released on 2. The stick set on frame 5 does not show in
  // Horizontal; it is checked by StickOverride below.
  EXPECT_EQ(horizontal, (std::vector<float>{1, 1, 0, 0, 0, 0, 0}));
  // The tap on frame 3 is listed on frame 4 as well, because the frame of its release still
  // reports the touch.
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
  // Each frame's state is kept, since a press such as startDown is to be checked against the frame
  // it happened on.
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
  // The stick is still at 0.5 to the right, as set on frame 1, so the d-pad wins over it.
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
    // Each name turns into a button and back into the same text, so the two directions cannot
    // drift apart.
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
           Case{"0 pad wiggle\n", "in:1: pad needs stick X Y or button NAME down|up"},
           Case{"-1 tap 0 0\n", "in:1: a command starts with its frame number"},
           Case{"18446744073709551615 tap 0 0\n", "in:1: a tap on the last frame has no frame for its release"},
       }) {
    try {
      engine::InputScript::Parse(c.text, "in");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::InputScript::Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(InputScripts, TheLastFrameTakesEveryCommandButATap) {
  // A tap on 2^64 - 2 still has a frame for its release, the very last one, and a key needs no
  // frame after its own.
  const auto script = engine::InputScript::Parse("18446744073709551614 tap 1 2\n18446744073709551615 key a down\n");
  EXPECT_EQ(script.LastFrame(), 18446744073709551615u);
  engine::Input input;
  // Applied for this frame alone, without running through the frames before it.
  script.Apply(18446744073709551614u, input);
  input.BeginFrame();
  EXPECT_EQ(input.Touches().size(), 1u);
}

TEST(InputScripts, AFileThatCannotBeReadSaysWhy) {
  // The process id keeps test runs that share the temporary folder out of each other's way.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sneak-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anything reads the file.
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
      // A file that cannot be read has no line to name, so the message is the path and the reason
      // alone.
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.says);
    }
  }
  EXPECT_EQ(engine::InputScript::ReadFile((folder / "walk.input").string()).LastFrame(), 9u);

  // A pipe is read to its end, as `--input /dev/stdin` gives.
  int ends[2];
  // The first end is for reading, the second for writing.
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "4 tap 10 10\n";
  // The few bytes fit in the pipe's buffer, so the write returns although nobody is reading yet.
  // The writing end has to be closed before ReadFile runs, or the read would wait for more and
  // never reach the end.
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  // The tap on frame 4 is released on frame 5, which makes 5 the last frame.
  EXPECT_EQ(engine::InputScript::ReadFile("/dev/fd/" + std::to_string(ends[0])).LastFrame(), 5u);
  ::close(ends[0]);
  std::filesystem::remove_all(folder);
}

}  // namespace
