/*
 * Holds the parts of operand handling that need no template: the bounded edit distance and prefix
 * test behind suggestions, the escaping of text for messages, and phrases that describe() puts
 * together. The header's templates call these for whichever Views they are given; the two
 * functions at the end bind those templates to ConfigViews.
 */
#include "operands.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace regview {

namespace {

constexpr char lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t distanceWithin(std::string_view a, std::string_view b, std::size_t limit) noexcept {
  const std::size_t over = limit + 1;
  if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > limit) return over;
  if (b.size() > maxSuggested) return over;
  // One row of the edit table: after pass i, row[j] is the distance from the first i characters of
  // `a` to the first j of `b`. The length check on `b` keeps j inside it.
  std::array<std::size_t, maxSuggested + 1> row{};
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The previous row's entry one to the left, saved because row[j - 1] is already overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min(std::min(above, row[j - 1]) + 1, replace);
      least = std::min(least, row[j]);
      diagonal = above;
    }
    // A row's least entry never shrinks in later rows, so the outcome is settled: wrod against
    // word with limit 1 stops at the fourth row, whose least is 2.
    if (least > limit) return over;
  }
  return std::min(row[b.size()], over);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view start) noexcept {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (lower(text[i]) != lower(start[i])) return false;
  }
  return true;
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      std::array<char, 5> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", unsigned{byte});
      out += hex.data();
    }
  }
  return out;
}

std::string quoted(std::string_view text) {
  constexpr std::size_t kMaxShown = 64;
  // Appended piece by piece: "'" + std::string is a false -Wrestrict for GCC 12 at -O3.
  std::string out(1, '\'');
  // Cut before escaping, so the limit counts input bytes and no escape is split; the output may be
  // four times as long.
  out += printable(text.substr(0, kMaxShown));
  out += text.size() > kMaxShown ? "...'" : "'";
  return out;
}

namespace operand_detail {

const char* numberRule(NumberError error) {
  switch (error) {
    case NumberError::Negative: return "must not be negative";
    case NumberError::Empty: return "is empty";
    default: return "is not a number (decimal, 0x hexadecimal or 0b binary)";
  }
}

std::string range(std::string_view name, unsigned bits) {
  return std::string(name) + " is " + std::to_string(bits) + (bits == 1 ? " bit" : " bits") +
         ", 0 to " + std::to_string(cfgreg::BitRange<std::uint64_t>{0, bits}.maxValue());
}

std::string writeHint(std::string_view name) {
  return "not a WORD; to write this view give " + std::string(name) + "=VALUE";
}

}  // namespace operand_detail

std::string_view nearestName(std::string_view name) noexcept {
  return nearestName(name, ConfigViews{});
}

std::string describe(const OperandError& error) { return describe(error, ConfigViews{}); }

}  // namespace regview
