// Text from a file, made safe to show on a terminal: a control character
// (C0, DEL or C1, such as U+009B, which starts a terminal command), a
// character that reorders the text around it (U+202E and the other bidi
// controls), and a byte that is not UTF-8 are written as escapes, \x1B or
// \u202E; the rest of UTF-8 is shown as it is.
//
//   std::cout << regmap::displayed(reg.path) << '\n';
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace regmap {

// The character at one place of a text: how many bytes it takes, its
// code point (or, for a byte that is not UTF-8, that byte and `utf8`
// false), and whether it is one to escape.
struct Character {
  std::size_t size = 1;
  char32_t code = 0;
  bool utf8 = true;
  bool hidden = false;
};
[[nodiscard]] Character characterAt(std::string_view text, std::size_t at) noexcept;

// Whether `text` shows as it is: nothing in it to escape.
[[nodiscard]] bool displaysAsIs(std::string_view text) noexcept;

// `text` with each character to escape as \xHH (a C0 control, DEL, a byte
// that is not UTF-8) or \uHHHH (the others).
void appendDisplayed(std::string& out, std::string_view text);
[[nodiscard]] std::string displayed(std::string_view text);

}  // namespace regmap
