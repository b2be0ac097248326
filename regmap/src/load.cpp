#include "regmap/load.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "svd_expand.hpp"
#include "svd_reader.hpp"
#include "svd_resolve.hpp"
#include "text.hpp"

namespace regmap {

std::string svd::Budget::refusal() const {
  return text::cat("the file's registers need more than ", limit_ >> 20,
                   " MB, the most a file of its size may take (64 bytes for each of its bytes, ",
                   perElement, " for each element it expands to, and 64 MB)");
}

namespace {

// Reads with `read` (the file or the text), then applies the rules of the
// format to what it read: derivedFrom, then the expanded device. Memory
// that cannot be had is an error like any other.
template <typename Read>
Loaded load(std::uint64_t size, Read read) {
  try {
    svd::RawMap map;
    svd::Diagnostics diagnostics;
    StringStore strings;
    svd::Budget budget(size);
    svd::Failure failure = read(map, diagnostics, strings);
    if (!failure) failure = svd::resolveDerivations(map, budget);
    Device device;
    if (!failure) {
      failure = svd::expand(map, device, std::move(diagnostics), std::move(strings), budget);
    }
    if (failure) return Loaded(LoadError{failure.line, std::move(failure.message)});
    return Loaded(std::move(device));
  } catch (const std::bad_alloc&) {
    return Loaded(LoadError{0, "out of memory"});
  }
}

// An open file descriptor that closes itself.
class File {
 public:
  explicit File(int fd) noexcept : fd_{fd} {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&&) = delete;
  File& operator=(File&&) = delete;
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

Loaded loadSvdFile(const std::string& path, const LoadOptions& options) {
  // Without O_NONBLOCK, opening a FIFO that no one writes to waits forever;
  // and only a regular file has an end and a size to budget by.
  const File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    return Loaded(LoadError{0, text::cat("cannot open: ", std::strerror(errno))});
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return Loaded(LoadError{0, text::cat("cannot read: ", std::strerror(errno))});
  }
  if (!S_ISREG(status.st_mode)) return Loaded(LoadError{0, "not a regular file"});
  return load(static_cast<std::uint64_t>(status.st_size),
              [&](svd::RawMap& map, svd::Diagnostics& diagnostics, StringStore& strings) {
                return svd::readFile(file.get(), options, map, diagnostics, strings);
              });
}

Loaded loadSvd(std::string_view xml, const LoadOptions& options) {
  return load(xml.size(),
              [&](svd::RawMap& map, svd::Diagnostics& diagnostics, StringStore& strings) {
                return svd::readText(xml, options, map, diagnostics, strings);
              });
}

}  // namespace regmap
