/*
 * Tests build_form and load_form on a description built in memory: a window record, a picture box
 * under it, and kImageCount image records under the box. Each image carries its own flat-colour
 * JPEG, whose red channel is ten times the image's number. The fixture gives each test a fresh
 * description and ScriptedPlatform, so a test may change records before building. A parameterised
 * table applies one change per case and checks the error number and message. LoadFormTest first
 * writes the description to bytes, then checks how load_form refuses a window table entry that
 * disagrees with them.
 */
#include "runtime/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "runtime/scripted_platform.h"
#include "tests/runtime/jpeg_test_files.h"
#include "tests/support/raises_runtime_error.h"
#include "tests/support/test_names.h"

namespace runtime {
namespace {

namespace desc = description;
using desc::ImageCode, desc::PictureBoxCode, desc::WindowCode;
using test_support::RaisesRuntimeError;
using ::testing::HasSubstr;

// More image controls than a machine has cores, so the pictures decode in several batches.
constexpr int kImageCount = 20;
// Used both as the description's guid1 and in the window table entry, so an unchanged entry
// matches its bytes.
const desc::Guid kGuid = desc::make_guid(0x01234567, 0x89ab, 0xcdef, {1, 2, 3, 4, 5, 6, 7, 8});

std::uint8_t red_of(int image_number) {
  // Gives each image a distinct red: 1 gives 10 and 20 gives 200, all within a byte. A decoded
  // picture's first red byte therefore tells which image it came from.
  return static_cast<std::uint8_t>(image_number * 10);
}

// A window, its picture box and its image controls, as a description lays them out: the
// image records in descending names, so an id says nothing about a name.
class StartupTest : public testing::Test {
 protected:
  StartupTest() {
    for (int number = 1; number <= kImageCount; ++number) {
      // jpegs_[n - 1] holds the file for Image n; the image records below pick their file by that
      // index.
      jpegs_.push_back(encode_jpeg(16, 8, red_of(number), 100, 50));
    }
    description_.control_count = kImageCount + 1;
    description_.guid1 = kGuid;
    description_.guid3 = desc::kWindowClassGuid;
    description_.records.push_back(
        {0,
         "QuarvelZ5",
         ControlType::kWindow,
         -1,
         {{WindowCode::kCaption, std::string("A caption")},
          {WindowCode::kPlacement, desc::Placement{0, 0, 15360, 11520}}}});
    description_.records.push_back(
        {1,
         "Picture1",
         ControlType::kPictureBox,
         0,
         {{PictureBoxCode::kPlacement, desc::Placement{0, 0, 15360, 11520}},
          {PictureBoxCode::kUserScale,
           desc::ScaleValue{0, 0.0f, 0.0f, 14.882805824279785f, 29.84375f}},
          {PictureBoxCode::kAlignment, std::uint8_t{1}}}});
    // Images are added from kImageCount down to 1, so Image20 gets id 2 and Image1 gets id 21. Ids
    // follow record order while names run backwards.
    for (int number = kImageCount; number >= 1; --number) {
      const auto id = static_cast<std::uint8_t>(description_.records.size());
      description_.records.push_back(
          {id,
           "Image" + std::to_string(number),
           ControlType::kImage,
           1,
           {{ImageCode::kPicture, desc::JpegBytes{jpegs_[static_cast<std::size_t>(number - 1)]}},
            {ImageCode::kPlacement, desc::Placement{0, 0, 15360, 11520}},
            {ImageCode::kVisible, std::uint8_t{0}}}});
    }
  }

 public:
  // Finds a record by name rather than by index, since the two disagree. It throws logic_error
  // when the name is absent, so a mistyped name fails the test at once.
  desc::Record& record(std::string_view name) {
    for (desc::Record& record : description_.records) {
      if (record.name == name) return record;
    }
    throw std::logic_error("no such record");
  }

 protected:
  std::vector<std::vector<std::uint8_t>> jpegs_;
  desc::Description description_;
  ScriptedPlatform platform_;
};

TEST_F(StartupTest, BuildsTheWindowInPixelsAndTheSurfaceWithItsScale) {
  const Form form = build_form(description_, platform_);
  EXPECT_EQ(form.class_name, "QuarvelZ5");
  EXPECT_EQ(form.window.caption, "A caption");
  EXPECT_EQ(form.window.area.left, 0);
  EXPECT_EQ(form.window.area.top, 0);
  // The placement's 15360 by 11520 must come out as 1024 by 768 pixels, the same divisor of 15 on
  // both axes.
  EXPECT_EQ(form.window.area.width, 1024);
  EXPECT_EQ(form.window.area.height, 768);
  ASSERT_NE(form.surface, nullptr);
  EXPECT_EQ(form.surface->name, "Picture1");
  EXPECT_EQ(form.surface->area.width, 1024);
  EXPECT_EQ(form.surface->area.height, 768);
  // The last two ScaleValue floats must come through exactly as the surface scale's width and
  // height.
  EXPECT_EQ(form.surface_scale.width, 14.882805824279785f);
  EXPECT_EQ(form.surface_scale.height, 29.84375f);
}

TEST_F(StartupTest, PutsEachControlUnderItsParentAtItsId) {
  const Form form = build_form(description_, platform_);
  // There is one control per record, stored at the index equal to its id.
  ASSERT_EQ(form.controls.size(), description_.records.size());
  for (std::size_t id = 0; id < form.controls.size(); ++id) {
    EXPECT_EQ(form.controls[id]->id, id);
    EXPECT_EQ(form.controls[id]->name, description_.records[id].name);
  }
  const Control* window = form.controls[0].get();
  EXPECT_EQ(window->parent, nullptr);
  EXPECT_THAT(window->children, testing::ElementsAre(form.surface));
  EXPECT_EQ(form.surface->parent, window);
  ASSERT_EQ(form.surface->children.size(), static_cast<std::size_t>(kImageCount));
  for (std::size_t i = 0; i < form.surface->children.size(); ++i) {
    // Children keep record order: the first child is controls[2], Image20, because the images
    // follow the window and the box.
    EXPECT_EQ(form.surface->children[i], form.controls[i + 2].get());
    EXPECT_EQ(form.surface->children[i]->parent, form.surface);
  }
}

TEST_F(StartupTest, GivesEachImageControlItsOwnPictureHidden) {
  const Form form = build_form(description_, platform_);
  for (int number = 1; number <= kImageCount; ++number) {
    // Looked up by name, because ids run opposite to names.
    const Control* image = form.find("Image" + std::to_string(number));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->visible);
    EXPECT_EQ(image->area.width, 1024);
    const auto* picture = dynamic_cast<const ScriptedPicture*>(image->picture.get());
    ASSERT_NE(picture, nullptr) << image->name;
    ASSERT_EQ(picture->image().width, 16);
    ASSERT_EQ(picture->image().height, 8);
    // The red byte shows which JPEG this control decoded. The tolerance of 3 allows for JPEG loss,
    // while neighbouring images differ by 10.
    EXPECT_NEAR(picture->image().rgb[0], red_of(number), 3) << image->name;
  }
}

// One error case: a change applied to the fixture before building, plus the error number and a
// part of the message that are expected.
struct BuildError {
  const char* name;
  std::function<void(StartupTest&, desc::Description&)> change;
  ErrorNumber number;
  const char* message;
};

void PrintTo(const BuildError& error, std::ostream* out) {
  *out << error.name;
}

class StartupErrors : public StartupTest, public testing::WithParamInterface<BuildError> {};

TEST_P(StartupErrors, NameWhatIsWrong) {
  // The change runs on this test's own fixture, so every case starts from the unchanged
  // description.
  GetParam().change(*this, description_);
  EXPECT_THAT([this] { build_form(description_, platform_); },
              RaisesRuntimeError(GetParam().number, HasSubstr(GetParam().message)));
}

// These bytes must fail to decode; one case puts them in place of Image3's picture.
const std::vector<std::uint8_t> kNotAJpeg = {0xFF, 0xD8, 0x00, 0x01, 0xFF, 0xD9};

// Indexes follow the fixture's layout: records[0] is the window, [1] the picture box, [2] Image20,
// [3] Image19 and [4] Image18. A parent of 5 for records[2] therefore points after it. pop_back
// drops the window's last property, its placement, and properties[1] is that placement given a
// byte instead.
const BuildError kBuildErrors[] = {
    {"FirstRecordNotAWindow",
     [](StartupTest&, desc::Description& d) { d.records[0].type = ControlType::kPictureBox; },
     ErrorNumber::kMalformedDescription, "the first record is not a window"},
    {"IdOutOfPlace", [](StartupTest&, desc::Description& d) { d.records[3].id = 9; },
     ErrorNumber::kMalformedDescription, "record 3 (Image19) has the id 9"},
    {"ParentAfterTheChild", [](StartupTest&, desc::Description& d) { d.records[2].parent = 5; },
     ErrorNumber::kMalformedDescription, "Image20 has no parent before it"},
    {"SecondWindow",
     [](StartupTest&, desc::Description& d) { d.records[4].type = ControlType::kWindow; },
     ErrorNumber::kMalformedDescription, "Image18 is a second window"},
    {"NoPictureBox",
     [](StartupTest&, desc::Description& d) {
       // The window's only direct child becomes an image, so no record under the window is a
       // picture box.
       d.records[1].type = ControlType::kImage;
       d.records[1].properties.clear();
     },
     ErrorNumber::kMalformedDescription, "the window has no picture box"},
    {"WindowWithoutPlacement",
     [](StartupTest&, desc::Description& d) { d.records[0].properties.pop_back(); },
     ErrorNumber::kMalformedDescription, "the window QuarvelZ5 has no placement"},
    {"PlacementOfTheWrongKind",
     [](StartupTest&, desc::Description& d) { d.records[0].properties[1].value = std::uint8_t{0}; },
     ErrorNumber::kMalformedDescription, "property 0x35 of QuarvelZ5 has the wrong kind"},
    {"UndecodablePicture",
     [](StartupTest& test, desc::Description&) {
       // Looked up by name, because Image3 is records[19], not records[3]. properties[0] is its
       // picture.
       test.record("Image3").properties[0].value = desc::JpegBytes{kNotAJpeg};
     },
     ErrorNumber::kInvalidPicture, "invalid picture in Image3: "},
};

INSTANTIATE_TEST_SUITE_P(Startup, StartupErrors, testing::ValuesIn(kBuildErrors),
                         test_support::ByName());

// The description laid as bytes, and the table entry that points at them.
class LoadFormTest : public StartupTest {
 protected:
  LoadFormTest() {
    // entry_ points into bytes_, so any change that can reallocate bytes_ must rebuild entry_, as
    // the length test below does.
    bytes_ = desc::write(description_).value();
    entry_ = {kGuid, bytes_.data(), bytes_.size()};
  }

  // Loading refuses the entry as a malformed description, with a message that `message` matches.
  void expect_refused(const std::string& message) {
    EXPECT_THAT([this] { load_form(entry_, platform_); },
                RaisesRuntimeError(ErrorNumber::kMalformedDescription, HasSubstr(message)));
  }

  std::vector<std::uint8_t> bytes_;
  WindowTableEntry entry_;
};

TEST_F(LoadFormTest, BuildsTheFormFromTheBytes) {
  const Form form = load_form(entry_, platform_);
  EXPECT_EQ(form.window.caption, "A caption");
  EXPECT_EQ(form.controls.size(), description_.records.size());
  // Image1 is the last record, and its non-null picture shows that load_form decodes pictures as
  // build_form does.
  EXPECT_NE(form.find("Image1")->picture, nullptr);
}

TEST_F(LoadFormTest, RefusesAnEntryShorterThanTheHeader) {
  // 50 bytes cannot hold the header, and the reported offset is where the bytes ran out.
  entry_.length = 50;
  expect_refused("shorter than its header at offset 50");
}

TEST_F(LoadFormTest, RefusesAnEntryWhoseLengthDisagrees) {
  bytes_.push_back(0);
  // push_back may move the buffer, so the entry is rebuilt with the new pointer and a length one
  // byte longer than the bytes themselves record.
  entry_ = {kGuid, bytes_.data(), bytes_.size()};
  expect_refused("disagrees with the window table's " + std::to_string(bytes_.size()) +
                 " at offset 89");
}

TEST_F(LoadFormTest, RefusesAnotherWindowsGuid) {
  // Flipping the lowest bit of the entry's first GUID element makes it differ from the
  // description's guid1.
  entry_.guid[0] ^= 1;
  expect_refused("GUID 1 differs from the window table's at offset 5");
}

TEST_F(LoadFormTest, ReportsTheReadersErrorWithItsOffset) {
  // Zeroing the first byte breaks the lead bytes. The reader's error must arrive with its offset,
  // 0, in the message.
  bytes_[0] = 0;
  expect_refused("lead bytes are not FF CC at offset 0");
}

}  // namespace
}  // namespace runtime
