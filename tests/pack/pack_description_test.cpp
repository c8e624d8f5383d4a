// The packer as the build runs it, on a folder of frames made in the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/jpeg_test_files.h"
#include "tests/support/frame_files.h"

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string read_text(const fs::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PackDescription, RefusesEveryUnfitFrameInOneRunAndWritesNothing) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("pack_description_" + std::to_string(getpid()));
  const fs::path frames = dir / "frames";
  fs::remove_all(dir);
  fs::create_directories(frames);
  const std::vector<std::uint8_t> good = runtime::encode_jpeg(1024, 768, 30, 60, 90);
  for (int slot = 0; slot < 23; ++slot) {
    write_file(frames / test_support::frame_file_name(slot), good);
  }
  // frame-23.jpg is missing.
  write_file(frames / "frame-05.jpg", runtime::encode_jpeg(800, 600, 30, 60, 90));
  write_file(frames / "frame-17.jpg", runtime::encode_grey_jpeg(1024, 768, 128));

  const fs::path output = dir / "quarvel_z5.description";
  const fs::path errors = dir / "errors.txt";
  const std::string command = std::string("'") + QUARVEL_PACK_DESCRIPTION_PATH + "' '" +
                              frames.string() + "' '" + output.string() + "' 2>'" +
                              errors.string() + "'";
  const int status = std::system(command.c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string folder = frames.string() + "/";
  EXPECT_EQ(read_text(errors), "pack_description: " + folder +
                                   "frame-05.jpg: 800 x 600 pixels; a frame must be 1024 x 768\n"
                                   "pack_description: " +
                                   folder +
                                   "frame-17.jpg: 1 component (greyscale); a frame must have 3\n"
                                   "pack_description: cannot read " +
                                   folder + "frame-23.jpg\n");
  EXPECT_FALSE(fs::exists(output));
  fs::remove_all(dir);
}

}  // namespace
