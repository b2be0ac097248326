// Messages and names made of pieces, without a chain of std::string
// operator+ (which GCC 12 at -O3 flags with a false -Wrestrict).
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "regmap/display.hpp"

namespace regmap::text {

namespace detail {

inline void append(std::string& out, std::string_view piece) { out.append(piece); }
inline void append(std::string& out, char c) { out.push_back(c); }
template <std::unsigned_integral N>
void append(std::string& out, N number) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  out.append(digits.data(), end);
}

}  // namespace detail

// The pieces one after another: text, characters, and unsigned numbers in decimal.
template <typename... Pieces>
std::string cat(const Pieces&... pieces) {
  std::string out;
  (detail::append(out, pieces), ...);
  return out;
}

// 'text', for a name or value in a message: escaped as a terminal may show
// it, and cut short past kShown bytes, so that a huge value from a file
// gives a line of a message, not megabytes.
inline constexpr std::size_t kShown = 80;
inline std::string quoted(std::string_view text) {
  std::string out(1, '\'');
  appendDisplayed(out, text.substr(0, kShown));
  out += text.size() > kShown ? "...'" : "'";
  return out;
}

// 0x and upper-case hexadecimal digits, as few as the value needs.
inline std::string hex(std::uint64_t value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
  std::string out = "0x";
  for (const char* c = digits.data(); c != end; ++c) {
    out.push_back(*c >= 'a' ? static_cast<char>(*c - 'a' + 'A') : *c);
  }
  return out;
}

}  // namespace regmap::text
