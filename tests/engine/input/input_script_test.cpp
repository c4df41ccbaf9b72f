// Input scripts drive headless runs; a bad line is refused with its line number.

#include <gtest/gtest.h>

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
           Case{"-1 tap 0 0\n", "in:1: a command starts with its frame number"},
       }) {
    try {
      engine::InputScript::Parse(c.text, "in");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::InputScript::Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
