// Standard input a line at a time, for every mode of regview that reads
// it: each line's report or, for a bad line, one line on standard error
// with its number, and the run goes on; the status is 1 at the end if any
// line was bad. Output is flushed before every read, so that a reader at a
// terminal sees each report at once, and the first failed write ends the
// run.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "cli.hpp"
#include "line_reader.hpp"
#include "output.hpp"

namespace regview {

// `decodeText(text)` writes the reports of a line and returns what was
// wrong with it, or an empty text. `between(reader)` runs after every line
// and may take lines off the reader's buffer itself: a fast path.
template <typename DecodeText, typename Between>
int decodeInput(Output& out, DecodeText decodeText, Between between) {
  LineReader reader{[&out](char* to, std::size_t most) -> long {
    if (!out.flush()) return 0;  // nothing can be written: stop reading
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, to, most);
      if (n >= 0) return n;
      if (errno != EINTR) return -errno;
    }
  }};
  bool bad = false;
  const auto badLine = [&](std::size_t number, const std::string& why) {
    // Flushed first, to keep the reports before the error in order on a
    // terminal; once a write has failed, nothing more is reported.
    if (!out.flush()) return;
    warn("line " + std::to_string(number) + ": " + why);
    bad = true;
  };
  for (;;) {
    const Line line = reader.next();
    switch (line.status) {
      case Line::Status::End: return finish(out, bad ? kFailed : 0);
      case Line::Status::Error:
        out.flush();
        warn(std::string("read error: ") + std::strerror(line.error));
        return finish(out, kFailed);
      case Line::Status::TooLong:
        badLine(line.number, "longer than " + std::to_string(maxLine) + " bytes");
        break;
      case Line::Status::Text:
        if (const std::string why = decodeText(line.text); !why.empty()) badLine(line.number, why);
        break;
    }
    between(reader);
    if (out.error() != 0) return finish(out, kFailed);
  }
}

}  // namespace regview
