#include "operands.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace regview {

namespace {

constexpr char lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// How far a name may be from a view's name for that view to be suggested.
constexpr std::size_t allowance(std::string_view viewName) noexcept {
  return std::max<std::size_t>(2, viewName.size() / 3);
}

// The longest view name and the largest allowance: no suggestion is further.
constexpr std::size_t longestName = [] {
  std::size_t most = 0;
  for (std::size_t i = 0; i < targetCount; ++i)
    most = std::max(most, targetName(targetAt(i)).size());
  return most;
}();
constexpr std::size_t widestAllowance = std::max<std::size_t>(2, longestName / 3);

// Edit distance between `a` and a view name `b`, ignoring case, if it is at
// most `limit`; else limit + 1. It gives up as soon as the distance must be
// larger: lengths further apart than the limit, or a row all over it.
std::size_t distanceWithin(std::string_view a, std::string_view b, std::size_t limit) noexcept {
  const std::size_t over = limit + 1;
  if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > limit) return over;
  std::array<std::size_t, longestName + 1> row{};
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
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
    if (least > limit) return over;
  }
  return std::min(row[b.size()], over);
}

}  // namespace

std::string quoted(std::string_view text) {
  constexpr std::size_t kMaxShown = 64;
  std::string out = "'";
  for (const char c : text.substr(0, kMaxShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      std::array<char, 5> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", unsigned{byte});
      out += hex.data();
    }
  }
  if (text.size() > kMaxShown) out += "...";
  return out + "'";
}

namespace {

const char* numberRule(NumberError error) {
  switch (error) {
    case NumberError::Negative: return "must not be negative";
    case NumberError::Empty: return "is empty";
    default: return "is not a number (decimal, 0x hexadecimal or 0b binary)";
  }
}

std::string range(Target t) {
  const unsigned bits = targetBits(t);
  return std::string(targetName(t)) + " is " + std::to_string(bits) +
         (bits == 1 ? " bit" : " bits") + ", 0 to " + std::to_string(targetMax(t));
}

// For an operand that is a view's name without "=VALUE".
std::string writeHint(std::string_view name) {
  return "not a WORD; to write this view give " + std::string(name) + "=VALUE";
}

}  // namespace

std::string_view nearestName(std::string_view name) noexcept {
  std::string_view best;
  std::size_t bestDistance = widestAllowance + 1;
  // Only a closer name replaces the best so far, so of equally close names
  // the first in the report's order is kept, and each distance is worked
  // out only as far as it could still win.
  for (std::size_t i = 0; i < targetCount && bestDistance > 0; ++i) {
    const std::string_view candidate = targetName(targetAt(i));
    const std::size_t d = distanceWithin(name, candidate, bestDistance - 1);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return !best.empty() && bestDistance <= allowance(best) ? best : std::string_view{};
}

std::string describe(const OperandError& error) {
  using Kind = OperandError::Kind;
  const std::string operand = quoted(error.operand);
  switch (error.kind) {
    case Kind::None: return {};
    case Kind::BadWord:
      if (targetByName(error.operand)) return operand + ": " + writeHint(error.operand);
      // An option where an operand belongs: after '--', or on a line of
      // input. A lone '-' is no option; it gets the number rule.
      if (error.operand.size() > 1 && error.operand.starts_with("-") &&
          error.number != NumberError::Negative) {
        return operand + ": not a WORD; options go on the command line, before the operands";
      }
      return operand + ": the WORD " + numberRule(error.number);
    case Kind::WordTooWide: return operand + ": the WORD is too wide: " + range({});
    case Kind::SecondWord:
      if (targetByName(error.operand)) return operand + ": " + writeHint(error.operand);
      return operand + ": only the first operand may be a WORD; the others are NAME=VALUE";
    case Kind::NoName: return operand + ": no NAME before '='";
    case Kind::NoValue: return operand + ": no VALUE after '='";
    case Kind::UnknownName: {
      std::string text = operand + ": unknown name " + quoted(error.part);
      if (error.part.starts_with("byte")) {
        return text + "; the bytes are byte1 to " +
               std::string(targetName(targetAt(Reg::byteCount)));
      }
      const std::string_view near = nearestName(error.part);
      if (near.empty())
        return text + "; names are word, the bytes and the fields of regview --fields";
      return text + "; did you mean '" + std::string(near) + "'?";
    }
    case Kind::BadValue: return operand + ": the value " + numberRule(error.number);
    case Kind::ValueTooWide: return operand + ": the value is too wide: " + range(error.target);
  }
  return {};
}

}  // namespace regview
