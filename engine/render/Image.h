#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGBA picture, top row first (as image files store it).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  // The pixel at column x, row y counted from the top; transparent black outside the image.
  std::array<std::uint8_t, 4> Pixel(int x, int y) const;
};

// Writes the image as a PNG file. False, with a message naming the file, on failure.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine
