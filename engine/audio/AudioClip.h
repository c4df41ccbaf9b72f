#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound's samples: one channel, either float in -1..1 or signed 16-bit, at a fixed rate.
// Clips are assets loaded once by name and shared by every source that plays them; a clip
// never changes after it is made.
class AudioClip {
 public:
  // sampleRate in Hz, at least 1; a lower rate is a programming fault and throws.
  // seamlessLoop: the clip was made to loop, its last sample running on into its first.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool seamlessLoop = false);
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  std::size_t SampleCount() const { return IsFloat() ? floatSamples_.size() : int16Samples_.size(); }
  // Seconds, at a pitch of 1.
  float Length() const { return static_cast<float>(SampleCount()) / static_cast<float>(sampleRate_); }

  bool SeamlessLoop() const { return seamlessLoop_; }

  bool IsFloat() const { return !floatSamples_.empty() || int16Samples_.empty(); }
  // The samples in the format the clip was made with; the other span is empty.
  std::span<const float> FloatSamples() const { return floatSamples_; }
  std::span<const std::int16_t> Int16Samples() const { return int16Samples_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> floatSamples_;
  std::vector<std::int16_t> int16Samples_;
  bool seamlessLoop_ = false;
};

}  // namespace engine
