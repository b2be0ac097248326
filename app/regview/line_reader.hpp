// Lines from a byte stream in constant memory: each line without its line
// feed and without one carriage return before it; a last line without a
// line feed counts. A line longer than maxLine is reported as such and
// skipped, however long it is. A UTF-8 byte order mark at the very start of
// the stream, as some editors write, is not part of the first line (but
// counts towards its length).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

namespace regview {

inline constexpr std::size_t maxLine = 4096;
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct Line {
  enum class Status : unsigned char {
    Text,     // `text` holds the line
    TooLong,  // the line is longer than maxLine and was skipped
    End,      // no more input
    Error,    // the source failed; `error` holds its errno
  };
  Status status = Status::End;
  std::string_view text;  // valid until the next call
  std::size_t number = 0;
  int error = 0;
};

// Source: a callable `long read(char* to, std::size_t most)` that returns the
// number of bytes read, 0 at the end, or minus an errno. The buffer must hold
// a whole line and its CR LF; a larger one means fewer reads.
template <typename Source, std::size_t BufferSize = std::size_t{1} << 16>
class LineReader {
  static_assert(BufferSize >= maxLine + 2);

 public:
  explicit LineReader(Source source) : source_(std::move(source)) {}

  // What is buffered past the last line returned: the start of the lines
  // to come, for a caller that can read some of them faster itself. (Inside
  // a line too long, nothing is buffered: its bytes are dropped as read.)
  [[nodiscard]] std::string_view pending() const noexcept {
    return {std::next(buffer_.data(), static_cast<std::ptrdiff_t>(begin_)), end_ - begin_};
  }

  // Takes what precedes `rest`, a tail of pending(), off its front: `lines`
  // whole lines, each with its line feed, that the caller has read itself.
  void take(std::string_view rest, std::size_t lines) noexcept {
    begin_ = end_ - rest.size();
    number_ += lines;
  }

  Line next() {
    for (;;) {
      const std::span<const char> rest = std::span(buffer_).subspan(begin_, end_ - begin_);
      const std::string_view pending(rest.data(), rest.size());
      const std::size_t lf = pending.find('\n');
      if (lf != std::string_view::npos) {
        begin_ += lf + 1;
        if (skipping_) {
          skipping_ = false;
          return tooLong();
        }
        return finish(pending.substr(0, lf));
      }
      if (skipping_ || pending.size() > maxLine + 1) {  // +1: a CR may follow
        skipping_ = true;
        begin_ = end_ = 0;
      }
      if (atEnd_) {
        if (skipping_) {
          skipping_ = false;
          return tooLong();
        }
        if (pending.empty()) return {Line::Status::End, {}, number_};
        begin_ = end_;
        return finish(pending);
      }
      if (const int error = fill(); error != 0) return {Line::Status::Error, {}, number_, error};
    }
  }

 private:
  // Reads more after what is buffered, first moving that to the front when
  // the room behind it could not hold a whole line: a source that gives a
  // few bytes at a time costs no more than one that gives many.
  int fill() {
    if (buffer_.size() - end_ < maxLine + 2 && begin_ > 0) {
      std::memmove(buffer_.data(), std::span(buffer_).subspan(begin_).data(), end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    const std::span<char> room = std::span(buffer_).subspan(end_);
    const long got = source_(room.data(), room.size());
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(got);
    return 0;
  }

  Line finish(std::string_view text) {
    ++number_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > maxLine) return {Line::Status::TooLong, {}, number_};
    if (number_ == 1 && text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    return {Line::Status::Text, text, number_};
  }

  Line tooLong() { return {Line::Status::TooLong, {}, ++number_}; }

  Source source_;
  std::array<char, BufferSize> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t number_ = 0;
  bool atEnd_ = false;
  bool skipping_ = false;  // inside a line already known to be too long
};

}  // namespace regview
