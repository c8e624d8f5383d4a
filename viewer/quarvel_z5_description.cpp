/*
 * Builds the window class's description as a list of records. The window comes first with id 0,
 * then Picture1 with id 1, then 24 image records with ids 2 to 25 in kImageOrder. Each image
 * carries one frame's JPEG bytes as a view. In the fourth field, the images carry 1, Picture1
 * carries 0 and the window carries -1.
 */
#include "viewer/quarvel_z5_description.h"

#include <bit>
#include <string>

namespace viewer {
namespace {

using runtime::ControlType;
using runtime::description::Description;
using runtime::description::ImageCode;
using runtime::description::JpegBytes;
using runtime::description::PictureBoxCode;
using runtime::description::Placement;
using runtime::description::Property;
using runtime::description::Record;
using runtime::description::ScaleValue;
using runtime::description::WindowCode;

// 1024 x 768 pixels at (0, 0), in twips.
constexpr Placement kFullArea{0, 0, 15360, 11520};

// The image controls after Picture1, in stored order, by number: Image13 stands after Image11.
constexpr int kImageOrder[kQuarvelZ5FrameCount] = {24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 12,
                                                   11, 13, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};

// The window's properties are stored in this fixed order, ending with its placement over the full
// area.
Record window_record() {
  return {0,
          "QuarvelZ5",
          ControlType::kWindow,
          -1,
          {
              {WindowCode::kCaption, std::string(kQuarvelZ5Caption)},
              {WindowCode::kScaleMode, std::uint16_t{3}},  // pixels
              {WindowCode::kUnnamedFlag43, std::uint8_t{0}},
              {WindowCode::kUnnamedFlag22, std::uint8_t{0}},
              {WindowCode::kUnnamedNumber, std::int32_t{-1}},
              {WindowCode::kUnnamedText, std::string("Form1")},
              {WindowCode::kUnnamedFlag26, std::uint8_t{0}},
              {WindowCode::kUnnamedFlag27, std::uint8_t{0}},
              {WindowCode::kUnnamedFlag28, std::uint8_t{0}},
              {WindowCode::kUnnamedFlag32, std::uint8_t{0}},
              {WindowCode::kPlacement, kFullArea},
              {WindowCode::kUnnamedFlag3E, std::uint8_t{0}},
              {WindowCode::kUnnamedFlag44, std::uint8_t{0}},
          }};
}

Record picture_box_record() {
  // User scale: width 15605753/1048576 (bytes F9 1F 6E 41), height 955/32.
  const ScaleValue scale{0, 0.0f, 0.0f, std::bit_cast<float>(std::uint32_t{0x416E1FF9}), 29.84375f};
  return {1,
          "Picture1",
          ControlType::kPictureBox,
          0,
          {
              {PictureBoxCode::kPlacement, kFullArea},
              {PictureBoxCode::kUnnamedNumber, std::uint16_t{0}},
              {PictureBoxCode::kUserScale, scale},
              {PictureBoxCode::kUnnamedFlag, std::uint8_t{0}},
              {PictureBoxCode::kAlignment, std::uint8_t{1}},  // top
          }};
}

// Every image gets Picture, Placement and Visible 0. Numbers up to 10 also get Enabled 0 and
// DragMode 1, and numbers 1 and 2 also get the unnamed flag. Image2 therefore has six properties
// and Image11 three, pushed in this stored order.
Record image_record(std::uint8_t id, int number, std::span<const std::uint8_t> jpeg_file) {
  Record record{id, "Image" + std::to_string(number), ControlType::kImage, 1, {}};
  std::vector<Property>& properties = record.properties;
  properties.push_back({ImageCode::kPicture, JpegBytes{jpeg_file}});
  properties.push_back({ImageCode::kPlacement, kFullArea});
  if (number <= 10) properties.push_back({ImageCode::kEnabled, std::uint8_t{0}});
  properties.push_back({ImageCode::kVisible, std::uint8_t{0}});
  if (number <= 10) properties.push_back({ImageCode::kDragMode, std::uint8_t{1}});
  if (number <= 2) properties.push_back({ImageCode::kUnnamedFlag, std::uint8_t{1}});
  return record;
}

}  // namespace

Description quarvel_z5_description(const QuarvelZ5FrameFiles& frame_files) {
  Description description;
  // Counts Picture1 and the 24 images, which gives 25; the window record is not counted.
  description.control_count = kQuarvelZ5FrameCount + 1;
  description.guid1 = kQuarvelZ5Guid;
  description.guid2 = kQuarvelZ5InterfaceGuid;
  description.guid3 = runtime::description::kWindowClassGuid;
  description.records.push_back(window_record());
  description.records.push_back(picture_box_record());
  // Ids 0 and 1 belong to the window and Picture1.
  std::uint8_t id = 2;
  for (int number : kImageOrder) {
    // number-1 ties each image to its own slot whatever the stored order. The first record, id 2,
    // is Image24 with frame_files[23].
    description.records.push_back(image_record(id++, number, frame_files[number - 1]));
  }
  return description;
}

}  // namespace viewer
