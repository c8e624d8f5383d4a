// The description carried in the program: found through the table of windows, whole, and
// holding each frame file under its image control.
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "gtest/gtest.h"
#include "runtime/description.h"
#include "runtime/window_table.h"
#include "tests/support/frame_files.h"
#include "viewer/quarvel_z5_description.h"

namespace {

namespace d = runtime::description;

TEST(WindowTable, CarriesQuarvelZ5sDescriptionWhole) {
  const auto table = runtime::window_table();
  // The table holds exactly one entry, the QuarvelZ5 window, keyed by its guid.
  ASSERT_EQ(table.size(), 1u);
  const runtime::WindowTableEntry& entry = table[0];
  EXPECT_EQ(entry.guid, viewer::kQuarvelZ5Guid);
  // The entry's pointer and length are viewed as a span for the reader.
  const std::span<const std::uint8_t> bytes(entry.description, entry.length);

  const auto read = d::read(bytes);
  ASSERT_TRUE(read.has_value()) << read.error().message << " at "
                                << read.error().offset.value_or(0);
  const d::Description& description = read.value();
  EXPECT_EQ(description.guid1, entry.guid);
  // The window record and its 25 controls.
  EXPECT_EQ(description.records.size(), 26u);
}

TEST(WindowTable, HoldsEachFrameUnderItsImageControl) {
  const auto entry = runtime::window_table()[0];
  const auto read = d::read({entry.description, entry.length});
  ASSERT_TRUE(read.has_value());
  for (const d::Record& record : read.value().records) {
    if (record.type != runtime::ControlType::kImage) continue;
    // The digits after "Image" give the slot plus one.
    const int slot = std::stoi(record.name.substr(5)) - 1;
    const auto& jpeg = std::get<d::JpegBytes>(record.properties[0].value);
    // Each picture carried in the program must equal its slot's committed frame file byte for
    // byte.
    EXPECT_TRUE(std::ranges::equal(
        jpeg.bytes, test_support::read_file(test_support::frame_path(QUARVEL_FRAMES_DIR, slot))))
        << record.name;
  }
}

}  // namespace
