#pragma once
// A decoded picture, shared by reference count between the image controls, the program's
// frame slots and the display surface. Its pixels live wherever its platform keeps them.
#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {

// Decoded pixels as the JPEG decoder gives them: 8-bit R, G, B per pixel, rows top down.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

class Picture {
 public:
  Picture(int width, int height) : width_(width), height_(height) {}
  virtual ~Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace runtime
