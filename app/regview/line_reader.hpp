// Lines from a byte stream in constant memory: each line without its line
// feed and without one carriage return before it; a last line without a
// line feed counts. A line longer than maxLine is reported as such and
// skipped, however long it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace regview {

inline constexpr std::size_t maxLine = 4096;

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
// number of bytes read, 0 at the end, or minus an errno.
template <typename Source>
class LineReader {
 public:
  explicit LineReader(Source source) : source_(std::move(source)) {}

  Line next() {
    for (;;) {
      const std::string_view pending(buffer_.data() + begin_, end_ - begin_);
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
  // Moves what is left to the front and reads more after it.
  int fill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    const long got = source_(buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(got);
    return 0;
  }

  Line finish(std::string_view text) {
    ++number_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > maxLine) return {Line::Status::TooLong, {}, number_};
    return {Line::Status::Text, text, number_};
  }

  Line tooLong() { return {Line::Status::TooLong, {}, ++number_}; }

  Source source_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t number_ = 0;
  bool atEnd_ = false;
  bool skipping_ = false;  // inside a line already known to be too long
};

}  // namespace regview
