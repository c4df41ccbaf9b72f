#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The diagnostic log. Lines go to standard error unless a sink is set (tests capture them).
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  void SetSink(Sink sink) { sink_ = std::move(sink); }

  void Info(std::string_view line) { Write(Level::Info, line); }
  void Warning(std::string_view line) { Write(Level::Warning, line); }
  void Error(std::string_view line) { Write(Level::Error, line); }

  void Write(Level level, std::string_view line);

 private:
  Sink sink_;
};

}  // namespace engine
