// The operands of regview: [WORD] [NAME=VALUE]..., applied in order to a
// register value. NAME is word, byte1 to byteN, or a field name exactly as
// the report prints it; every value must fit its view.
//
// What the operands can name and write is a register's Views: ConfigViews
// below for the configuration register, known when compiled, whose value
// starts at 0; MapViews (map_views.hpp) for a register of a map loaded at
// run time, whose value starts at its reset value and whose fields may take
// the names of their enumerated values.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

// The configuration register's views, for BasicOperandSet and describe().
struct ConfigViews {
  using Value = Reg;
  [[nodiscard]] static constexpr Value initial() noexcept { return Reg{}; }
  [[nodiscard]] static constexpr std::size_t count() noexcept { return targetCount; }
  [[nodiscard]] static constexpr Target at(std::size_t i) noexcept { return targetAt(i); }
  [[nodiscard]] static constexpr std::string_view name(Target t) noexcept { return targetName(t); }
  [[nodiscard]] static constexpr unsigned bits(Target t) noexcept { return targetBits(t); }
  [[nodiscard]] static constexpr unsigned byteCount() noexcept { return Reg::byteCount; }
  [[nodiscard]] static constexpr std::optional<Target> byName(std::string_view name) noexcept {
    return targetByName(name);
  }
  [[nodiscard]] static constexpr Value fromWord(std::uint64_t word) noexcept {
    return Reg{static_cast<Reg::Storage>(word)};
  }
  [[nodiscard]] static constexpr Value written(Value v, Target t, std::uint64_t x) noexcept {
    return regview::written(v, t, x);
  }
  [[nodiscard]] static constexpr std::uint64_t read(Value v, Target t) noexcept {
    switch (t.kind) {
      case Target::Kind::Word: return v.word();
      case Target::Kind::Byte: return v.get(static_cast<Reg::Byte>(t.index + 1));
      case Target::Kind::Field: return v.get(static_cast<Reg::Field>(t.index));
    }
    return 0;
  }
  // The lowest bit of a view, and whether the report shows it in hex.
  [[nodiscard]] static constexpr unsigned lsb(Target t) noexcept {
    switch (t.kind) {
      case Target::Kind::Word: return 0;
      case Target::Kind::Byte: return 8 * t.index;
      case Target::Kind::Field: return Reg::rows[t.index].lsb;
    }
    return 0;
  }
  [[nodiscard]] static constexpr bool hex(Target t) noexcept {
    return t.kind != Target::Kind::Field || Reg::rows[t.index].radix == cfgreg::Radix::Hex;
  }
  // What --fields says of a field after where it lies: nothing more; and
  // in JSON, nothing more either.
  [[nodiscard]] static std::string note(Target /*t*/) { return {}; }
  [[nodiscard]] static std::string jsonNote(Target /*t*/) { return {}; }
  // No field has a description, nor a value a name.
  [[nodiscard]] static constexpr std::string_view description(Target /*t*/) noexcept { return {}; }
  [[nodiscard]] static constexpr std::string_view shownValueName(Target /*t*/,
                                                                 Value /*v*/) noexcept {
    return {};
  }
  [[nodiscard]] static constexpr std::uint64_t wordOf(Value v) noexcept { return v.word(); }
  // The command that lists its fields.
  [[nodiscard]] static constexpr std::string_view fieldsCommand() noexcept {
    return "regview --fields";
  }
  // No field of it has named values.
  [[nodiscard]] static constexpr std::size_t valueNameCount(Target /*t*/) noexcept { return 0; }
  [[nodiscard]] static constexpr std::string_view valueName(Target /*t*/,
                                                            std::size_t /*i*/) noexcept {
    return {};
  }
  [[nodiscard]] static constexpr std::uint64_t valueOfName(Target /*t*/,
                                                           std::size_t /*i*/) noexcept {
    return 0;
  }
};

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

// Edit distance between `a` and `b`, ignoring case, if it is at most
// `limit`; else limit + 1. It gives up as soon as the distance must be
// larger: lengths further apart than the limit, or a row all over it.
// Names longer than maxSuggested are never within it.
inline constexpr std::size_t maxSuggested = 127;
std::size_t distanceWithin(std::string_view a, std::string_view b, std::size_t limit) noexcept;

// How far a name may be from `candidate` for it to be suggested.
constexpr std::size_t allowance(std::string_view candidate) noexcept {
  return std::max<std::size_t>(2, candidate.size() / 3);
}

// Of the `count` names that nameAt(i) gives, the one nearest to `name`, for
// "did you mean": the least edit distance, ignoring case, if it is small
// against that name's length; else empty. Of equally near names, the first.
// Only a closer name replaces the best so far, and each distance is worked
// out only as far as it could still win.
template <typename NameAt>
std::string_view nearestAmong(std::string_view name, std::size_t count, NameAt nameAt) {
  std::size_t widest = 0;  // no suggestion is further than the largest allowance
  for (std::size_t i = 0; i < count; ++i) widest = std::max(widest, allowance(nameAt(i)));
  std::string_view best;
  std::size_t bestDistance = std::min(widest, maxSuggested) + 1;
  for (std::size_t i = 0; i < count && bestDistance > 0; ++i) {
    const std::string_view candidate = nameAt(i);
    const std::size_t d = distanceWithin(name, candidate, bestDistance - 1);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return !best.empty() && bestDistance <= allowance(best) ? best : std::string_view{};
}

// Of the `count` names that nameAt(i) gives, the first that starts with
// `start`, ignoring case and longer than it; else empty.
bool startsWithIgnoringCase(std::string_view text, std::string_view start) noexcept;
template <typename NameAt>
std::string_view firstStartingWith(std::string_view start, std::size_t count, NameAt nameAt) {
  if (start.empty()) return {};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = nameAt(i);
    if (name.size() > start.size() && startsWithIgnoringCase(name, start)) return name;
  }
  return {};
}

// The name of a view of `views` nearest to `name`. Of equally near names,
// the first in the report's order: word, the bytes, then the fields.
template <typename Views>
std::string_view nearestName(std::string_view name, const Views& views) {
  return nearestAmong(name, views.count(),
                      [&views](std::size_t i) { return views.name(views.at(i)); });
}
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
    UnknownValue,  // the VALUE is no number nor a name of one of its field's values
  };
  Kind kind = Kind::None;
  NumberError number = NumberError::None;
  std::string_view operand;  // the whole operand, as given
  std::string_view part;     // the name or the value at fault
  Target target{};           // for ValueTooWide
};

// Applies operands one at a time to a value of `Views`; the first bad one
// stops it.
template <typename Views>
class BasicOperandSet {
 public:
  using Value = typename Views::Value;

  constexpr BasicOperandSet() noexcept requires std::is_default_constructible_v<Views>
      : BasicOperandSet(Views{}) {}
  constexpr explicit BasicOperandSet(Views views) noexcept
      : views_{views}, value_{views_.initial()} {}

  // Applies `operand`; false, with error() describing why, when it is bad.
  constexpr bool add(std::string_view operand) noexcept {
    using Kind = OperandError::Kind;
    const bool first = first_;
    first_ = false;
    const std::size_t eq = operand.find('=');
    if (eq == std::string_view::npos) {
      if (!first) return fail({Kind::SecondWord, {}, operand, operand});
      const Number word = parseNumber(operand);
      if (word.error == NumberError::TooLarge || word.value > maxOf({})) {
        return fail({Kind::WordTooWide, word.error, operand, operand});
      }
      if (word.error != NumberError::None)
        return fail({Kind::BadWord, word.error, operand, operand});
      value_ = views_.fromWord(word.value);
      return true;
    }
    const std::string_view name = operand.substr(0, eq);
    const std::string_view text = operand.substr(eq + 1);
    if (name.empty()) return fail({Kind::NoName, {}, operand, name});
    const std::optional<Target> target = views_.byName(name);
    if (!target) return fail({Kind::UnknownName, {}, operand, name});
    if (text.empty()) return fail({Kind::NoValue, {}, operand, text});
    const Number value = parseNumber(text);
    if (value.error == NumberError::TooLarge ||
        (value.error == NumberError::None && value.value > maxOf(*target))) {
      return fail({Kind::ValueTooWide, value.error, operand, text, *target});
    }
    if (value.error != NumberError::None) return addNamed(operand, text, *target, value.error);
    value_ = views_.written(value_, *target, value.value);
    return true;
  }

  [[nodiscard]] constexpr Value value() const noexcept { return value_; }
  [[nodiscard]] constexpr const OperandError& error() const noexcept { return error_; }

 private:
  // A field's value given by its name.
  constexpr bool addNamed(std::string_view operand, std::string_view text, Target target,
                          NumberError error) noexcept {
    using Kind = OperandError::Kind;
    const std::size_t names = views_.valueNameCount(target);
    for (std::size_t i = 0; i < names; ++i) {
      if (views_.valueName(target, i) != text) continue;
      // A file may name a value wider than its field: refused as the number would be.
      if (views_.valueOfName(target, i) > maxOf(target)) {
        return fail({Kind::ValueTooWide, NumberError::None, operand, text, target});
      }
      value_ = views_.written(value_, target, views_.valueOfName(target, i));
      return true;
    }
    const Kind kind =
        names > 0 && error == NumberError::Malformed ? Kind::UnknownValue : Kind::BadValue;
    return fail({kind, error, operand, text, target});
  }

  [[nodiscard]] constexpr std::uint64_t maxOf(Target t) const noexcept {
    return cfgreg::BitRange<std::uint64_t>{0, views_.bits(t)}.maxValue();
  }
  constexpr bool fail(const OperandError& error) noexcept {
    error_ = error;
    return false;
  }

  Views views_;
  Value value_;
  bool first_ = true;
  OperandError error_{};
};

using OperandSet = BasicOperandSet<ConfigViews>;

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
// The same, whole and without the quotes: a file's name in a message.
std::string printable(std::string_view text);

namespace operand_detail {
const char* numberRule(NumberError error);
std::string range(std::string_view name, unsigned bits);
// For an operand that is a view's name without "=VALUE".
std::string writeHint(std::string_view name);
}  // namespace operand_detail

// What was wrong with an operand for a value of `views`, as one line
// without the program's name: the operand and the rule it broke.
template <typename Views>
std::string describe(const OperandError& error, const Views& views) {
  using Kind = OperandError::Kind;
  using operand_detail::numberRule;
  using operand_detail::writeHint;
  const std::string operand = quoted(error.operand);
  const auto range = [&views](Target t) {
    return operand_detail::range(views.name(t), views.bits(t));
  };
  switch (error.kind) {
    case Kind::None: return {};
    case Kind::BadWord:
      if (views.byName(error.operand)) return operand + ": " + writeHint(error.operand);
      // An option where an operand belongs: after '--', or on a line of
      // input. A lone '-' is no option; it gets the number rule.
      if (error.operand.size() > 1 && error.operand.starts_with("-") &&
          error.number != NumberError::Negative) {
        return operand + ": not a WORD; options go on the command line, before the operands";
      }
      return operand + ": the WORD " + numberRule(error.number);
    case Kind::WordTooWide: return operand + ": the WORD is too wide: " + range({});
    case Kind::SecondWord:
      if (views.byName(error.operand)) return operand + ": " + writeHint(error.operand);
      return operand + ": only the first operand may be a WORD; the others are NAME=VALUE";
    case Kind::NoName: return operand + ": no NAME before '='";
    case Kind::NoValue: return operand + ": no VALUE after '='";
    case Kind::UnknownName: {
      std::string text = operand + ": unknown name " + quoted(error.part);
      const std::string_view near = nearestName(error.part, views);
      const std::optional<Target> nearTarget = views.byName(near);
      if (error.part.starts_with("byte") &&
          (!nearTarget || nearTarget->kind != Target::Kind::Field)) {
        if (views.byteCount() == 1) return text + "; the only byte is byte1";
        return text + "; the bytes are byte1 to " +
               std::string(views.name(views.at(views.byteCount())));
      }
      if (near.empty()) {
        return text + "; names are word, the bytes and the fields of " +
               std::string(views.fieldsCommand());
      }
      return text + "; did you mean '" + printable(near) + "'?";
    }
    case Kind::BadValue: return operand + ": the value " + numberRule(error.number);
    case Kind::ValueTooWide: return operand + ": the value is too wide: " + range(error.target);
    case Kind::UnknownValue: {
      const Target t = error.target;
      std::string text = operand + ": the value " + quoted(error.part) +
                         " is not a number nor a name of a value of " + std::string(views.name(t));
      const auto nameAt = [&](std::size_t i) { return views.valueName(t, i); };
      std::string_view near = nearestAmong(error.part, views.valueNameCount(t), nameAt);
      // A name's start, as a short name of it (sio for sio_25).
      if (near.empty()) near = firstStartingWith(error.part, views.valueNameCount(t), nameAt);
      return near.empty() ? text : text + "; did you mean '" + printable(near) + "'?";
    }
  }
  return {};
}

// What was wrong with an operand for the configuration register.
std::string describe(const OperandError& error);

}  // namespace regview
