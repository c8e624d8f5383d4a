/*
 * Implements the packer's file reads and writes directly over POSIX calls, so each error carries
 * the system's reason. OpenFile owns one descriptor and closes it on scope exit unless close()
 * already did. read_file opens without blocking, checks with fstat that the target is a regular
 * file and reads it in 64 KiB chunks to end of file. replace_file writes a sibling .part file,
 * closes it and renames it over the target, and removes the part file on any failure.
 */
#include "tools/pack/packer_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
  // Closes now, for the error that a write deferred to the close would give; 0 or an errno.
  int close() {
    const int closed = ::close(descriptor_);
    // Setting -1 here stops the destructor from closing the descriptor a second time.
    descriptor_ = -1;
    return closed == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

// 0 once every byte is written, or the errno of the write that failed.
int write_all(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    // A write interrupted by a signal before any byte is retried.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // A short write advances past what was taken and loops for the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

runtime::Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
  // Not blocking, so that a FIFO in the file's place is refused rather than waited on.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.descriptor() < 0) return failure("cannot read", path, std::strerror(errno));
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) {
    return failure("cannot read", path, std::strerror(errno));
  }
  // A directory gets the system's EISDIR text; any other non-regular kind gets a plain message.
  if (S_ISDIR(status.st_mode)) return failure("cannot read", path, std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) return failure("cannot read", path, "not a regular file");

  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t count = ::read(file.descriptor(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failure("cannot read", path, std::strerror(errno));
    // A count of 0 is end of file; an empty file gives an empty vector.
    if (count == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
}

runtime::Result<void> replace_file(const std::filesystem::path& path,
                                   std::span<const std::uint8_t> bytes) {
  std::filesystem::path partial = path;
  partial += ".part";
  // The 0666 mode is narrowed by the process umask.
  OpenFile file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.descriptor() < 0) return failure("cannot write", path, std::strerror(errno));
  int error = write_all(file.descriptor(), bytes);
  // The close always happens, but its error counts only when the write succeeded, so the first
  // failure is the one reported.
  if (const int closed = file.close(); error == 0) error = closed;
  // rename replaces path in one step on the same file system, so a reader never sees it partly
  // written.
  if (error == 0 && std::rename(partial.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(partial.c_str());
    return failure("cannot write", path, std::strerror(error));
  }
  return {};
}

}  // namespace pack
