#include "live_select.hpp"

#include <algorithm>

#include "operands.hpp"

namespace regview {

namespace {

// The bytes a register takes, [first, end), without wrapping past the top.
struct Span {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive, so that the top byte has one
};
Span spanOf(const regmap::Register& reg) noexcept {
  const std::uint64_t bytes = reg.size / 8;
  const std::uint64_t room = ~reg.address;  // bytes above the first
  return {reg.address, reg.address + std::min<std::uint64_t>(bytes - 1, room)};
}

bool overlap(const regmap::Register& a, const regmap::Register& b) noexcept {
  const Span x = spanOf(a);
  const Span y = spanOf(b);
  return x.first <= y.last && y.first <= x.last;
}

// What reading the register itself changes, by its own readAction or a
// field's: the action, and the field (empty for the register itself).
struct Effect {
  regmap::ReadAction action = regmap::ReadAction::None;
  std::string_view field;
};
Effect ownEffect(const regmap::Register& reg) noexcept {
  if (reg.readAction != regmap::ReadAction::None) return {reg.readAction, {}};
  for (const regmap::Field& f : reg.fields) {
    if (f.readAction != regmap::ReadAction::None) return {f.readAction, f.name};
  }
  return {};
}

std::string actionText(regmap::ReadAction action) {
  return " (readAction " + std::string(regmap::readActionName(action)) + ")";
}

}  // namespace

bool selectRegisters(Map& map, std::span<char* const> operands,
                     std::vector<const regmap::Register*>& selected, std::string& error) {
  const auto registers = map.device().registers();
  std::vector<bool> taken(registers.size());
  const auto take = [&](const regmap::Register& reg) {
    const auto index = static_cast<std::size_t>(&reg - registers.data());
    if (!taken[index]) selected.push_back(&reg);
    taken[index] = true;
  };
  if (operands.empty()) {
    for (const regmap::Register& reg : registers) take(reg);
    return true;
  }
  for (const char* text : operands) {
    const std::string_view operand = text;
    if (const regmap::Register* reg = map.device().find(operand)) {
      take(*reg);
      continue;
    }
    // As --list matches: the path in any case, or what is in the
    // peripheral or cluster it names; a GLOB, the same for each match.
    const std::string inside = std::string(operand) + ".*";
    bool any = false;
    for (const regmap::Register& reg : registers) {
      if (listed(map.device(), reg, operand, inside)) {
        take(reg);
        any = true;
      }
    }
    if (any) continue;
    if (operand.find_first_of("*?") != std::string_view::npos) {
      error = quoted(operand) + ": no register of " + printable(map.file()) +
              " has a path that matches it; regview --svd FILE --list gives them";
      return false;
    }
    const regmap::Register* reg = map.find(operand, error);
    if (reg == nullptr) return false;
    take(*reg);
  }
  return true;
}

ReadPolicy::ReadPolicy(const regmap::Device& device, bool readEffects) : readEffects_{readEffects} {
  for (const regmap::Register& reg : device.registers()) {
    if (ownEffect(reg).action != regmap::ReadAction::None) changedByReading_.push_back(&reg);
  }
}

std::string ReadPolicy::readEffect(const regmap::Register& reg) const {
  if (const Effect own = ownEffect(reg); own.action != regmap::ReadAction::None) {
    return "reading it changes " +
           (own.field.empty() ? std::string("it") : "its field " + std::string(own.field)) +
           actionText(own.action);
  }
  for (const regmap::Register* other : changedByReading_) {
    if (overlap(*other, reg)) {
      return "reading it changes " + std::string(other->path) + ", whose bytes it shares" +
             actionText(ownEffect(*other).action);
    }
  }
  return {};
}

std::string ReadPolicy::whyNotRead(const regmap::Register& reg) const {
  if (reg.access == regmap::Access::WriteOnly) return "the register is write-only";
  if (reg.access == regmap::Access::WriteOnce) return "the register is write-once";
  if (readEffects_) return {};
  std::string effect = readEffect(reg);
  if (!effect.empty()) effect += "; --read-effects reads it";
  return effect;
}

}  // namespace regview
