/*
 * Turns script text into a list of input commands sorted by frame, and plays them into an Input
 * one frame at a time. A script file goes through the same parse as text in memory. The sort that
 * ends the parse is what playback and the last-frame query rest on, as neither checks the order
 * itself. Playback leaves the script unchanged, and has to come before Input::BeginFrame latches
 * the frame.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/FileRead.h"

namespace engine {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be digits: "12a" stops from_chars before the end, "-1" does not parse as
// unsigned, and a number too big for 64 bits comes back as an error code.
bool ParseFrame(const std::string& s, std::uint64_t& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", so the finite check keeps them out of positions and stick
// axes.
bool ParseFloat(const std::string& s, float& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& name) {
  InputScript script;
  std::size_t lineNo = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // Throws, so the code after a failed check may rely on it, as *key does below. One bad line
    // rejects the whole text, commands already parsed included.
    auto fail = [&](const std::string& why) {
      throw Error(name + ":" + std::to_string(lineNo) + ": " + why);
    };
    Command c{};
    if (!ParseFrame(w[0], c.frame)) fail("a command starts with its frame number");
    if (w.size() < 2) fail("a frame number needs a command");
    const std::string& verb = w[1];
    // Wants exactly two words from index `at` to the line's end: "5 stick 1 0" has 4 words, and 4
    // == 2 + 2.
    auto position = [&](std::size_t at) {
      if (w.size() != at + 2 || !ParseFloat(w[at], c.position.x) || !ParseFloat(w[at + 1], c.position.y))
        fail(verb + " needs two numbers X Y");
    };
    if (verb == "key") {
      if (w.size() != 4) fail("key needs a name and down or up");
      const auto key = KeyFromName(w[2]);
      if (!key) fail("unknown key \"" + w[2] + "\"");
      if (w[3] != "down" && w[3] != "up") fail("key needs down or up, not \"" + w[3] + "\"");
      c.kind = Command::Kind::Key;
      c.key = *key;
      c.down = w[3] == "down";
      script.commands_.push_back(c);
    } else if (verb == "stick") {
      position(2);
      c.kind = Command::Kind::Stick;
      script.commands_.push_back(c);
    } else if (verb == "touch") {
      if (w.size() < 3) fail("touch needs down, move or up");
      if (w[2] == "down") {
        c.kind = Command::Kind::TouchDown;
      } else if (w[2] == "move") {
        c.kind = Command::Kind::TouchMove;
      } else if (w[2] == "up") {
        c.kind = Command::Kind::TouchUp;
      } else {
        fail("touch needs down, move or up, not \"" + w[2] + "\"");
      }
      position(3);
      script.commands_.push_back(c);
    } else if (verb == "tap") {
      position(2);
      // The release goes to frame + 1, which at the largest frame number would wrap to 0 and sort
      // before its press.
      if (c.frame == std::numeric_limits<std::uint64_t>::max()) fail("a tap on the last frame has no frame for its release");
      c.kind = Command::Kind::TouchDown;
      script.commands_.push_back(c);
      c.kind = Command::Kind::TouchUp;
      ++c.frame;
      script.commands_.push_back(c);
    } else if (verb == "pad") {
      if (w.size() >= 3 && w[2] == "stick") {
        if (w.size() != 5 || !ParseFloat(w[3], c.position.x) || !ParseFloat(w[4], c.position.y))
          fail("pad stick needs two numbers X Y");
        if (std::abs(c.position.x) > 1.0f || std::abs(c.position.y) > 1.0f)
          fail("pad stick: each axis goes from -1 to 1");
        c.kind = Command::Kind::PadStick;
      } else if (w.size() >= 3 && w[2] == "button") {
        if (w.size() != 5) fail("pad button needs a name and down or up");
        const auto button = PadButtonFromName(w[3]);
        if (!button) fail("unknown pad button \"" + w[3] + "\" (a, b, x, y, start, back, dpup, dpdown, ...)");
        if (w[4] != "down" && w[4] != "up") fail("pad button needs down or up, not \"" + w[4] + "\"");
        c.kind = Command::Kind::PadButton;
        c.padButton = *button;
        c.down = w[4] == "down";
      } else {
        fail("pad needs stick X Y or button NAME down|up");
      }
      script.commands_.push_back(c);
    } else if (verb == "click") {
      if (w.size() < 3) fail("click needs the name of a button's object");
      c.kind = Command::Kind::Click;
      // Object names may hold spaces: the rest of the line is the name.
      std::string objectName = w[2];
      // Words are joined by one space, so a run of spaces inside a name shrinks to one, and a '#'
      // has already cut the name short.
      for (std::size_t i = 3; i < w.size(); ++i) objectName += " " + w[i];
      c.name = objectName;
      script.commands_.push_back(c);
    } else {
      fail("unknown command \"" + verb + "\"");
    }
    if (end == text.size()) break;
  }
  // Lines may come in any order, and a tap stores its release ahead of later lines: "5 tap 10 10"
  // then "5 key left down" gives frames 5, 6, 5. A stable sort keeps the commands of one frame as
  // written, so a down and an up on the same frame do not swap.
  std::stable_sort(script.commands_.begin(), script.commands_.end(),
                   [](const Command& a, const Command& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::ReadFile(const std::string& path) {
  const FileRead file = FileRead::Of(path, kMaxFileBytes, FileRead::Accept::Streams);
  if (file.outcome == FileRead::Outcome::Missing) throw Error(path + ": there is no such file");
  if (!file) throw Error(path + ": cannot read the input script: " + file.reason);
  // The path serves as the name, so parse errors read as path:line: reason.
  return Parse(file.text, path);
}

void InputScript::Apply(std::uint64_t frame, Input& input) const {
  // Touches from the script use one finger id, apart from the window's.
  constexpr int kScriptFinger = 1000;
  // A binary search for the frame's first command, so frames may be asked for in any order and one
  // without commands feeds nothing.
  auto it = std::lower_bound(commands_.begin(), commands_.end(), frame,
                             [](const Command& c, std::uint64_t f) { return c.frame < f; });
  for (; it != commands_.end() && it->frame == frame; ++it) {
    switch (it->kind) {
      case Command::Kind::Key: input.SetKey(it->key, it->down); break;
      case Command::Kind::Stick:
        if (it->position == Vec2{0.0f}) {
          input.SetStickOverride(std::nullopt);
        } else {
          input.SetStickOverride(it->position);
        }
        break;
      case Command::Kind::TouchDown: input.TouchDown(kScriptFinger, it->position); break;
      case Command::Kind::TouchMove: input.TouchMove(kScriptFinger, it->position); break;
      case Command::Kind::TouchUp: input.TouchUp(kScriptFinger, it->position); break;
      case Command::Kind::Click: input.QueueClick(it->name); break;
      case Command::Kind::PadStick:
        // Either kind of pad command plugs the pad in, and nothing here unplugs it again.
        input.SetPadConnected(true);
        input.SetPadStick(it->position);
        break;
      case Command::Kind::PadButton:
        input.SetPadConnected(true);
        input.SetPadButton(it->padButton, it->down);
        break;
    }
  }
}

// The sort puts the greatest frame last, and a tap counts up to its release: a lone "7 tap 1 1"
// gives 8. Both an empty script and one with commands on frame 0 only give 0; Empty() tells them
// apart.
std::uint64_t InputScript::LastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }

}  // namespace engine
