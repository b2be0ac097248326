// Text from an SVD file or the command line, made safe to write into C++
// source: what the file says may not change what the source means, and
// nothing in it may reach the reader in a form that hides what it is.
#pragma once

#include <string>
#include <string_view>

namespace regmap::cpp_text {

// `text` for a // comment: escaped as regmap::displayed() escapes it for a
// terminal (control characters, those that reorder text, bytes that are
// not UTF-8: \x1B, \u202E), then ??/, a backslash under -trigraphs,
// written ?\?/; trailing blanks go; and a backslash at the end, which would
// continue the comment onto the next line, is written \x5C.
std::string comment(std::string_view text);

// `text` as the contents of a C++ string literal: a quote, a backslash and
// a question mark (which could start a trigraph) escaped, and every byte
// outside printable ASCII as an octal escape of three digits, so that what
// follows cannot extend it.
std::string literal(std::string_view text);

}  // namespace regmap::cpp_text
