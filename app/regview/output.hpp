// Buffered output to a file descriptor, for many reports in few writes. The
// first failure is kept; later writes are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace regview {

class Output {
 public:
  static constexpr std::size_t capacity = std::size_t{1} << 16;

  explicit Output(int fd) noexcept : fd_(fd) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  Output(Output&&) = delete;
  Output& operator=(Output&&) = delete;
  ~Output() = default;  // what is still buffered is the owner's to flush

  // Room for `size` bytes (at most capacity) at the end of the buffer;
  // commit() then adds what was written there.
  std::span<char> reserve(std::size_t size) noexcept {
    if (capacity - used_ < size) flush();
    return std::span<char>(buffer_).subspan(used_, size);
  }
  void commit(std::size_t size) noexcept { used_ += size; }

  // All the room left at the end of the buffer, for a caller that writes
  // many pieces there before one commit().
  std::span<char> room() noexcept { return std::span<char>(buffer_).subspan(used_); }

  void write(std::string_view text) noexcept;

  // Writes out what is buffered; false once any write has failed.
  bool flush() noexcept;

  // The errno of the first failed write, or 0.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  int fd_;
  int error_ = 0;
  std::size_t used_ = 0;
  std::array<char, capacity> buffer_{};
};

}  // namespace regview
