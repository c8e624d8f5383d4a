#include "tools/pack/packer_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pack {
namespace {

runtime::Error failure(const char* action, const std::filesystem::path& path,
                       const std::string& reason) {
  return runtime::Error{std::string(action) + " " + path.string() + ": " + reason};
}

class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

runtime::Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
  // Not blocking, so that a FIFO in the file's place is refused rather than waited on.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.descriptor() < 0) return failure("cannot read", path, std::strerror(errno));
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) {
    return failure("cannot read", path, std::strerror(errno));
  }
  if (S_ISDIR(status.st_mode)) return failure("cannot read", path, std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) return failure("cannot read", path, "not a regular file");

  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t count = ::read(file.descriptor(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failure("cannot read", path, std::strerror(errno));
    if (count == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
}

}  // namespace pack
