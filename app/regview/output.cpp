/*
 * Passes text through one fixed buffer: write() fills it and calls flush() when it is full, and
 * flush() empties it whether or not the descriptor took the bytes.
 */
#include "output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace regview {

void Output::write(std::string_view text) noexcept {
  while (!text.empty()) {
    if (used_ == capacity) flush();
    const std::size_t n = std::min(text.size(), capacity - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

bool Output::flush() noexcept {
  std::size_t done = 0;
  // An EINTR failure matches no branch below, so the same bytes are tried again.
  while (error_ == 0 && done < used_) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    }
  }
  used_ = 0;  // after a failure, what is left is dropped
  return error_ == 0;
}

}  // namespace regview
