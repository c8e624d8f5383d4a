// The packer as the build runs it, on a folder of frames made in the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/runtime/jpeg_test_files.h"
#include "tests/support/frame_files.h"
#include "tests/support/test_names.h"

namespace {

namespace fs = std::filesystem;

// Writes raw bytes in binary mode, so JPEG data reaches the file unchanged.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// How the packer is started: the limit on the size of the files it writes, and what SIGXFSZ,
// sent past that limit, does to it before it changes that itself.
struct PackerStart {
  // Unset leaves the child with the limit it inherits.
  std::optional<rlim_t> file_size_limit;
  // SIG_DFL lets SIGXFSZ end the process; SIG_IGN makes the oversized write fail with "File too
  // large" instead.
  void (*on_file_too_large)(int) = SIG_DFL;
};

// status is the raw waitpid value, read through WIFEXITED, WEXITSTATUS and WTERMSIG; errors is
// everything the packer wrote to stderr.
struct PackerRun {
  int status;
  std::string errors;
};

// A packer that hangs is ended, and fails the test, rather than holding up the whole run.
constexpr unsigned kHangLimitSeconds = 60;

// A folder of 24 frames the viewer shows, for a test to spoil, and the packer run on it.
class PackDescription : public testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time from sharing
  // files.
  PackDescription()
      : dir_(fs::path(testing::TempDir()) / ("pack_description_" + std::to_string(getpid()))),
        frames_(dir_ / "frames"),
        output_(dir_ / "quarvel_z5.description") {}

  // Clears any folder left by an earlier run with the same id before writing fresh good frames
  // into every slot.
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(frames_);
    const std::vector<std::uint8_t> good = runtime::encode_jpeg(1024, 768, 30, 60, 90);
    for (int slot = 0; slot < test_support::kFrameCount; ++slot) write_file(frame(slot), good);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path frame(int slot) const { return frames_ / test_support::frame_file_name(slot); }

  // Forks. The child sends stderr to errors.txt, applies the start settings and execs the packer
  // with the frames folder and the output path. The parent waits and collects what was written.
  // Exit status 127 marks a setup step that failed before exec.
  PackerRun pack(const PackerStart& start = {}) const {
    const std::string program = QUARVEL_PACK_DESCRIPTION_PATH;
    const std::string frames = frames_.string();
    const std::string output = output_.string();
    const std::string errors = (dir_ / "errors.txt").string();
    const pid_t child = fork();
    if (child == 0) {
      // dup2 gives the copy on stderr no close-on-exec flag, so stderr stays open in the packer
      // while the original descriptor closes at exec.
      const int errors_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (errors_file < 0 || dup2(errors_file, STDERR_FILENO) < 0) _exit(127);
      if (start.file_size_limit) {
        // Soft and hard limits are equal, so the packer cannot raise its own limit.
        const rlimit limit{*start.file_size_limit, *start.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
      }
      // An ignored disposition survives exec, so SIG_IGN here reaches the packer.
      std::signal(SIGXFSZ, start.on_file_too_large);
      // The alarm survives exec; SIGALRM's default action ends the packer, and the WIFEXITED
      // assertion then fails.
      alarm(kHangLimitSeconds);
      execl(program.c_str(), program.c_str(), frames.c_str(), output.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) ADD_FAILURE() << "cannot run the packer";
    return {status, read_text(errors)};
  }

  const fs::path dir_;
  const fs::path frames_;
  const fs::path output_;
};

// A clean run exits with 0, prints nothing, and leaves the description with no .part file beside
// it.
TEST_F(PackDescription, WritesTheDescriptionInPlaceOfItsPartialFile) {
  const PackerRun run = pack();

  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(fs::is_regular_file(output_));
  EXPECT_FALSE(fs::exists(output_.string() + ".part"));
}

// Every fault is reported in slot order, one line each, before the run exits with 1 and writes no
// description.
TEST_F(PackDescription, RefusesEveryUnfitFrameInOneRunAndWritesNothing) {
  // Unreadable frames first, so that the run is seen to go on past them.
  fs::remove(frame(3));
  fs::create_directory(frame(3));
  // A packer that opened the FIFO for reading would block until the alarm ended it; the expected
  // message needs the file type checked first.
  fs::remove(frame(4));
  ASSERT_EQ(mkfifo(frame(4).c_str(), 0644), 0);  // nothing ever writes to it
  write_file(frame(5), runtime::encode_jpeg(800, 600, 30, 60, 90));
  write_file(frame(17), runtime::encode_grey_jpeg(1024, 768, 128));
  fs::remove(frame(23));

  const PackerRun run = pack();

  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  const std::string folder = frames_.string() + "/";
  EXPECT_EQ(
      run.errors,
      "pack_description: cannot read " + folder + "frame-03.jpg: Is a directory\n" +
          "pack_description: cannot read " + folder + "frame-04.jpg: not a regular file\n" +
          "pack_description: " + folder +
          "frame-05.jpg: 800 x 600 pixels; a frame must be 1024 x 768\n" + "pack_description: " +
          folder + "frame-17.jpg: 1 component (greyscale); a frame must have 3\n" +
          "pack_description: cannot read " + folder + "frame-23.jpg: No such file or directory\n");
  EXPECT_FALSE(fs::exists(output_));
}

// output_is_a_folder makes the output path a directory before the run; reason is the text expected
// after the path.
struct WriteFailure {
  const char* name;
  bool output_is_a_folder;
  PackerStart start;
  const char* reason;
};

// The description is about 1.5 MB; the limit stops it part way.
constexpr rlim_t kSmallFileLimit = 64 * 1024;

// Both file-size cases expect the same message, so the packer must report the failed write whether
// SIGXFSZ starts ignored or at its default.
const WriteFailure kWriteFailures[] = {
    {"OutputIsAFolder", true, {}, "Is a directory"},
    {"FileSizeLimit", false, {kSmallFileLimit, SIG_IGN}, "File too large"},
    {"FileSizeLimitWithItsSignal", false, {kSmallFileLimit, SIG_DFL}, "File too large"},
};

void PrintTo(const WriteFailure& failure, std::ostream* out) {
  *out << failure.name;
}

class PackDescriptionWriteFailures : public PackDescription,
                                     public testing::WithParamInterface<WriteFailure> {};

TEST_P(PackDescriptionWriteFailures, SayWhyAndLeaveNoPartialFile) {
  if (GetParam().output_is_a_folder) fs::create_directory(output_);

  const PackerRun run = pack(GetParam().start);

  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.errors,
            "pack_description: cannot write " + output_.string() + ": " + GetParam().reason + "\n");
  EXPECT_FALSE(fs::exists(output_.string() + ".part"));
  // The output exists only in the folder case, where the test made it and it must still be a
  // folder.
  EXPECT_EQ(fs::exists(output_), GetParam().output_is_a_folder);
  EXPECT_EQ(fs::is_directory(output_), GetParam().output_is_a_folder);
}

INSTANTIATE_TEST_SUITE_P(PackDescription, PackDescriptionWriteFailures,
                         testing::ValuesIn(kWriteFailures), test_support::ByName());

}  // namespace
