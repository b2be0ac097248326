// Text from an SVD file or the command line, made safe to write into C++
// source: what the file says may not change what the source means, and
// nothing in it may reach the reader in a form that hides what it is.
#pragma once

#include <string>
#include <string_view>

namespace regmap::cpp_text {

// `text` for a // comment. Control characters (C0, DEL and C1), the
// characters that reorder text (U+202A to U+202E, U+2066 to U+2069) and
// bytes that are not UTF-8 are written as escapes (\x1B, \u202E); ??/, a
// backslash under -trigraphs, becomes ?\?/; trailing blanks go; and a
// backslash at the end, which would continue the comment onto the next
// line, is written \x5C.
std::string comment(std::string_view text);

// `text` as the contents of a C++ string literal: a quote, a backslash and
// a question mark (which could start a trigraph) escaped, and every byte
// outside printable ASCII as an octal escape of three digits, so that what
// follows cannot extend it.
std::string literal(std::string_view text);

}  // namespace regmap::cpp_text
