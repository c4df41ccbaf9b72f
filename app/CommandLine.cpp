/*
 * Turns the argument list into the fields of CommandLine, reading flags from left to right, and
 * holds the help text. A flag with a value pulls the next argument through a lambda that moves the
 * loop index, and numbers go through ParseNumber. The first problem ends the parse with a message,
 * while flags already read keep their effect on the object. A repeated flag overwrites its earlier
 * value. Paths are only checked for being empty here; opening them is left to the caller.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/services/ScriptedPublisher.h"

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  // from_chars takes no leading space or plus sign, and no minus for an unsigned type, so -5 is
  // refused as a seed.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Both tests are needed: 12x reads as 12 without an error, but end then stops at the x, short of
  // the string's end.
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Fetches the argument after the flag and advances i past it, so that the loop does not read
    // the value as a flag of its own.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      (void)what;
      return args[++i];
    };
    if (flag == "--headless") {
      headless = true;
    } else if (flag == "--trace") {
      trace = true;
    } else if (flag == "--dump") {
      dump = true;
    } else if (flag == "--delete-save") {
      deleteSave = true;
    } else if (flag == "--help" || flag == "-h") {
      help = true;
    } else if (flag == "--frames") {
      auto v = value("N");
      std::uint64_t n = 0;
      if (!v || !ParseNumber(*v, n)) return "--frames needs a whole number of frames";
      frames = n;
    } else if (flag == "--dt") {
      auto v = value("S");
      float s = 0;
      // from_chars also reads inf and nan; nan would slip through both range tests, as each
      // comparison with it is false, so isfinite has to catch it.
      if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s <= 0.0f || s > 1.0f)
        return "--dt needs a frame time in seconds, above 0 and at most 1";
      dt = s;
      // Lets the caller tell a given time from the default: a given one fixes the frame time in a
      // window too.
      dtGiven = true;
    } else if (flag == "--seed") {
      auto v = value("N");
      if (!v || !ParseNumber(*v, seed)) return "--seed needs a whole number";
    } else if (flag == "--data-dir") {
      auto v = value("DIR");
      if (!v || v->empty()) return "--data-dir needs a folder";
      dataDir = *v;
    } else if (flag == "--content") {
      auto v = value("DIR");
      if (!v || v->empty()) return "--content needs a content folder";
      contentDir = *v;
    } else if (flag == "--scene") {
      auto v = value("K");
      int k = 0;
      if (!v || !ParseNumber(*v, k) || k < 0) return "--scene needs a build index (0 or more)";
      scene = k;
    } else if (flag == "--screenshot") {
      auto v = value("FILE");
      if (!v || v->empty()) return "--screenshot needs a PNG file to write";
      screenshot = *v;
    } else if (flag == "--ads") {
      auto v = value("MODE");
      if (!v) return "--ads needs watched, closed or none, optionally @N frames, or overlay";
      engine::ScriptedPublisher::Answers answers;
      std::string error;
      // Only a check: answers is dropped and the text is kept, to be parsed again when the
      // publisher is made.
      if (*v != kAdsOverlay && !engine::ScriptedPublisher::ParseAdsFlag(*v, answers, error)) return error;
      ads = *v;
    } else if (flag == "--input") {
      auto v = value("FILE");
      if (!v || v->empty()) return "--input needs a script file";
      inputFile = *v;
    } else {
      return "unknown flag \"" + flag + "\"";
    }
  }
  return std::nullopt;
}

const char* CommandLine::Usage() {
  return "usage: sneak [flags]\n"
         "  --headless        no window, no audio device\n"
         "  --frames N        run N frames, then exit\n"
         "  --dt S            frame time in seconds (default 1/60)\n"
         "  --seed N          seed of the random source\n"
         "  --data-dir DIR    the save folder\n"
         "  --content DIR     play the content folder DIR instead of the built-in one\n"
         "  --scene K         start at build index K\n"
         "  --input FILE      a timed input script\n"
         "  --ads MODE[@N]    adverts answer as scripted: watched, closed or none, at once or\n"
         "                    N frames after they are asked for; overlay: the desktop's adverts\n"
         "                    and settings menu, also off screen\n"
         "  --trace           one JSON line per game event on standard output\n"
         "  --dump            the scene tree as JSON when the run ends\n"
         "  --delete-save     delete the stored progress, then start as on a first launch\n"
         "  --screenshot FILE render off screen and write the last frame as PNG\n";
}
