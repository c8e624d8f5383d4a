#pragma once
// Small descriptions and stand-in JPEG files for the description tests.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "gtest/gtest.h"
#include "runtime/description.h"
#include "tests/support/frame_files.h"

namespace description_fixtures {

namespace d = runtime::description;

using test_support::stand_in_jpeg;

inline std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A window "W" holding picture box "P", which holds images "A" and "B":
//   offset  93 window record (34 bytes), 127 structure 01,
//          128 picture box record (39),   167 structure 01,
//          168 image A (32),              200 structure 03,
//          201 image B (32),              233 structure 02 02 04; 236 bytes in all.
// In each image record: +10 code 02, +11 n, +15 tag, +19 m, +23 the 6-byte JPEG, +29 code 08.
inline d::Description small_description(const std::vector<std::uint8_t>& jpeg) {
  d::Description description;
  description.control_count = 3;
  description.guid1 = d::make_guid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
  description.guid2 = d::make_guid(12, 13, 14, {15, 16, 17, 18, 19, 20, 21, 22});
  description.guid3 = d::kWindowClassGuid;
  description.records = {
      {0,
       "W",
       runtime::ControlType::kWindow,
       -1,
       {{d::WindowCode::kCaption, std::string("Hi")},
        {d::WindowCode::kPlacement, d::Placement{0, 0, 15360, 11520}}}},
      {1,
       "P",
       runtime::ControlType::kPictureBox,
       0,
       {{d::PictureBoxCode::kPlacement, d::Placement{0, 0, 15360, 11520}},
        {d::PictureBoxCode::kUserScale, d::ScaleValue{0, 0, 0, 1.5f, 2.5f}}}},
      {2,
       "A",
       runtime::ControlType::kImage,
       1,
       {{d::ImageCode::kPicture, d::JpegBytes{jpeg}}, {d::ImageCode::kVisible, std::uint8_t{0}}}},
      {3,
       "B",
       runtime::ControlType::kImage,
       1,
       {{d::ImageCode::kPicture, d::JpegBytes{jpeg}}, {d::ImageCode::kVisible, std::uint8_t{0}}}},
  };
  return description;
}

inline std::vector<std::uint8_t> written(const d::Description& description) {
  auto result = d::write(description);
  if (!result.has_value()) {
    ADD_FAILURE() << "write failed: " << result.error().message << " at "
                  << result.error().offset.value_or(0);
    return {};
  }
  return std::move(result).value();
}

}  // namespace description_fixtures
