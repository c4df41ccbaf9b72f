/*
 * Reads single pixels with bounds checks and writes whole images as PNG through stb_image_write.
 */
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

std::array<std::uint8_t, 4> Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In an image 4 pixels wide, x 1, y 2 starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // Pixels the buffer is too short to hold read as transparent black too.
  if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    error = "cannot write " + path + ": the image is empty or its size does not match its pixels";
    return false;
  }
  // The last argument is the row stride in bytes.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    error = "cannot write " + path + ": the file could not be created or written";
    return false;
  }
  return true;
}

}  // namespace engine
