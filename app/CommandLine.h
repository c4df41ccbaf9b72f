#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The sneak program's flags. Parse() reports a bad command line as an error message; the
// program prints it with the usage and exits with code 2.
struct CommandLine {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;
  std::uint64_t seed = 1;
  std::string dataDir;
  // Another content folder than the built-in one; empty for the built-in.
  std::string contentDir;
  std::optional<int> scene;
  std::string inputFile;
  // The scripted publisher's answers, MODE or MODE@N (ScriptedPublisher::ParseAdsFlag), or
  // kAdsOverlay for the desktop's overlays; empty for the run's own publisher.
  std::string ads;
  static constexpr const char* kAdsOverlay = "overlay";
  bool trace = false;
  bool dump = false;
  bool deleteSave = false;
  std::string screenshot;
  bool help = false;

  // Parses argv[1..]; returns an error message, or nothing when the line is good.
  std::optional<std::string> Parse(const std::vector<std::string>& args);

  static const char* Usage();
};
