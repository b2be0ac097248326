// The operands of regview: [WORD] [NAME=VALUE]..., applied in order to a
// register value that starts at 0. NAME is word, byte1 to byteN, or a field
// name exactly as the report prints it; every value must fit its view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "number.hpp"
#include "register/config_register.hpp"

namespace regview {

using Reg = cfgreg::ConfigRegister;

// A view that a NAME=VALUE operand writes.
struct Target {
  enum class Kind : std::uint8_t { Word, Byte, Field };
  Kind kind = Kind::Word;
  unsigned index = 0;  // of the byte (0 for byte1) or of the field's row

  friend constexpr bool operator==(Target, Target) = default;
};

namespace operand_detail {

inline constexpr std::array<std::string_view, 8> byteNames{"byte1", "byte2", "byte3", "byte4",
                                                           "byte5", "byte6", "byte7", "byte8"};
static_assert(Reg::byteCount <= byteNames.size());

}  // namespace operand_detail

// Every name an operand may use: word, the bytes, then the fields.
inline constexpr std::size_t targetCount = 1 + Reg::byteCount + Reg::rows.size();

constexpr Target targetAt(std::size_t i) noexcept {
  if (i == 0) return {Target::Kind::Word, 0};
  if (i <= Reg::byteCount) return {Target::Kind::Byte, static_cast<unsigned>(i - 1)};
  return {Target::Kind::Field, static_cast<unsigned>(i - 1 - Reg::byteCount)};
}

constexpr std::string_view targetName(Target t) noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return "word";
    case Target::Kind::Byte: return operand_detail::byteNames[t.index];
    case Target::Kind::Field: return Reg::rows[t.index].name;
  }
  return {};
}

constexpr unsigned targetBits(Target t) noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return Reg::storageBits;
    case Target::Kind::Byte: return 8;
    case Target::Kind::Field: return Reg::rows[t.index].width;
  }
  return 0;
}

constexpr std::uint64_t targetMax(Target t) noexcept {
  return cfgreg::BitRange<std::uint64_t>{0, targetBits(t)}.maxValue();
}

constexpr std::optional<Target> targetByName(std::string_view name) noexcept {
  for (std::size_t i = 0; i < targetCount; ++i) {
    if (targetName(targetAt(i)) == name) return targetAt(i);
  }
  return std::nullopt;
}

// `reg` with `value` written to the view `t`; the value must fit.
constexpr Reg written(Reg reg, Target t, std::uint64_t value) noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return Reg{static_cast<Reg::Storage>(value)};
    case Target::Kind::Byte:
      return reg.with(static_cast<Reg::Byte>(t.index + 1), static_cast<std::uint8_t>(value));
    case Target::Kind::Field:
      return reg.with(static_cast<Reg::Field>(t.index), static_cast<Reg::Storage>(value));
  }
  return reg;
}

// The next blank-separated operand of a line of input, taken off its front;
// empty at the end of the line or at a '#', which starts a comment.
constexpr std::string_view nextOperand(std::string_view& line) noexcept {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return {};
  std::size_t end = 0;
  while (end < line.size() && !blank(line[end])) ++end;
  const std::string_view operand = line.substr(0, end);
  line.remove_prefix(end);
  return operand;
}

// The name nearest to `name`, for "did you mean": the least edit distance,
// ignoring case, if it is small against the name's length; else empty. Of
// equally near names, the first in the report's order: word, the bytes,
// then the fields by row.
std::string_view nearestName(std::string_view name) noexcept;

// What was wrong with an operand. Its texts are views into the operand, so
// they last as long as the operand's own text does.
struct OperandError {
  enum class Kind : std::uint8_t {
    None,
    BadWord,       // the WORD is no number
    WordTooWide,   // the WORD has more bits than the register
    SecondWord,    // a WORD that is not the first operand
    NoName,        // "=VALUE"
    NoValue,       // "NAME="
    UnknownName,   // no view has that name
    BadValue,      // the VALUE is no number
    ValueTooWide,  // the VALUE has more bits than its view
  };
  Kind kind = Kind::None;
  NumberError number = NumberError::None;
  std::string_view operand;  // the whole operand, as given
  std::string_view part;     // the name or the value at fault
  Target target{};           // for ValueTooWide
};

// Applies operands one at a time; the first bad one stops it.
class OperandSet {
 public:
  // Applies `operand`; false, with error() describing why, when it is bad.
  constexpr bool add(std::string_view operand) noexcept {
    using Kind = OperandError::Kind;
    const bool first = first_;
    first_ = false;
    const std::size_t eq = operand.find('=');
    if (eq == std::string_view::npos) {
      if (!first) return fail({Kind::SecondWord, {}, operand, operand});
      const Number word = parseNumber(operand);
      if (word.error == NumberError::TooLarge || word.value > targetMax({})) {
        return fail({Kind::WordTooWide, word.error, operand, operand});
      }
      if (word.error != NumberError::None)
        return fail({Kind::BadWord, word.error, operand, operand});
      reg_ = Reg{static_cast<Reg::Storage>(word.value)};
      return true;
    }
    const std::string_view name = operand.substr(0, eq);
    const std::string_view text = operand.substr(eq + 1);
    if (name.empty()) return fail({Kind::NoName, {}, operand, name});
    const std::optional<Target> target = targetByName(name);
    if (!target) return fail({Kind::UnknownName, {}, operand, name});
    if (text.empty()) return fail({Kind::NoValue, {}, operand, text});
    const Number value = parseNumber(text);
    if (value.error == NumberError::TooLarge ||
        (value.error == NumberError::None && value.value > targetMax(*target))) {
      return fail({Kind::ValueTooWide, value.error, operand, text, *target});
    }
    if (value.error != NumberError::None) {
      return fail({Kind::BadValue, value.error, operand, text, *target});
    }
    reg_ = written(reg_, *target, value.value);
    return true;
  }

  [[nodiscard]] constexpr Reg value() const noexcept { return reg_; }
  [[nodiscard]] constexpr const OperandError& error() const noexcept { return error_; }

 private:
  constexpr bool fail(const OperandError& error) noexcept {
    error_ = error;
    return false;
  }

  Reg reg_{};
  bool first_ = true;
  OperandError error_{};
};

// The fast path for the commonest line of input, a hex WORD alone, read
// straight from what is buffered: the line's length and the register that
// OperandSet gives for it. Nothing for any other line, or for a WORD too
// wide for the register; the general path takes those.
struct QuickLine {
  std::size_t size = 0;
  Reg reg{};
};
constexpr std::optional<QuickLine> quickLine(std::string_view buffered) noexcept {
  const std::optional<HexLine> line = hexLine(buffered);
  if (!line || line->value > targetMax({})) return std::nullopt;
  return QuickLine{line->size, Reg{static_cast<Reg::Storage>(line->value)}};
}

// `text` in single quotes, with bytes that are not printable shown as \xHH
// and a long text cut short, so that no input reaches a terminal as control
// characters.
std::string quoted(std::string_view text);

// What was wrong, as one line without the program's name: the operand and
// the rule it broke.
std::string describe(const OperandError& error);

}  // namespace regview
