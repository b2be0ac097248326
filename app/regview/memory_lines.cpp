/*
 * Turns a debugger's line of memory into bytes and reports the registers those bytes cover.
 * memoryLine has frontOf split off the address, then appendValues lays the values out as bytes,
 * least significant first. The result is nothing for a line of another form, an error text without
 * bytes, or memory of at least one byte. decodeMemory takes that last kind and asks the map for
 * registers at each address in turn.
 */
#include "memory_lines.hpp"

#include <limits>

#include "little_endian.hpp"
#include "number.hpp"
#include "operands.hpp"

namespace regview {

namespace {

constexpr bool blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Needs a character after the prefix, so 0x alone does not count and digitsOf has digits left once
// it takes the prefix off.
bool hexPrefix(std::string_view text) noexcept {
  return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The digits of a value as one debugger or the other writes it: with 0x
// (gdb) or without (OpenOCD).
std::string_view digitsOf(std::string_view value, bool prefixed) noexcept {
  return prefixed ? value.substr(2) : value;
}

// The address at the front of a line of memory and what follows its
// colon; nothing for a line of another form.
struct Front {
  std::string_view address;
  std::string_view values;
};
std::optional<Front> frontOf(std::string_view line) {
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  std::size_t end = 0;
  while (end < line.size() && line[end] != ':' && !blank(line[end])) ++end;
  const std::string_view address = line.substr(0, end);
  // parseNumber alone would also take decimal or binary, hence the prefix test; a failure here
  // means another form of line, not an error.
  if (!hexPrefix(address) || parseNumber(address).error != NumberError::None) return std::nullopt;
  std::string_view rest = line.substr(end);
  while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  if (rest.starts_with('<')) {
    // gdb's <symbol+offset>; a C++ symbol may hold '<', '>' and "::", so the
    // label ends at the last ">:", after which come only values.
    const std::size_t close = rest.rfind(">:");
    if (close == std::string_view::npos) return std::nullopt;
    // Keeps the colon, which the check below wants with or without a label.
    rest.remove_prefix(close + 1);
  }
  if (!rest.starts_with(':')) return std::nullopt;
  return Front{address, rest.substr(1)};
}

// The bytes of the values, appended to `bytes`; what is wrong, if anything.
std::string appendValues(std::string_view values, std::string& bytes) {
  std::string_view first;
  for (std::string_view value; !(value = nextOperand(values)).empty();) {
    if (first.empty()) first = value;
    const bool prefixed = hexPrefix(first);
    const auto notHex = [&] {
      return quoted(value) + ": not a hex value as " + quoted(first) + " is";
    };
    if (hexPrefix(value) != prefixed) return notHex();
    const std::string_view digits = digitsOf(value, prefixed);
    // Bare digits get a prefix, or parseNumber would read 00000010 as decimal ten.
    const Number number = parseNumber(std::string("0x").append(digits));
    if (number.error != NumberError::None) return notHex();
    const std::size_t width = digitsOf(first, prefixed).size();
    if (width != 2 && width != 4 && width != 8 && width != 16) {
      return quoted(first) + ": a value of " + std::to_string(width) +
             " digits; a byte has 2, a half word 4, a word 8, a double word 16";
    }
    if (digits.size() != width) {
      return quoted(value) + ": not as wide as " + quoted(first) +
             "; all values of a line have one width";
    }
    // 0x00000102, of width 8, appends 02 01 00 00.
    for (std::size_t i = 0; i < width / 2; ++i) {
      bytes += static_cast<char>((number.value >> (8 * i)) & 0xFFU);
    }
  }
  return {};
}

}  // namespace

std::optional<MemoryLine> memoryLine(std::string_view line) {
  const std::optional<Front> front = frontOf(line);
  if (!front) return std::nullopt;
  MemoryLine memory;
  memory.address = parseNumber(front->address).value;
  // Bytes appended before the bad value are dropped along with `memory`.
  if (std::string error = appendValues(front->values, memory.bytes); !error.empty()) {
    return MemoryLine{0, {}, std::move(error)};
  }
  const std::string address = quoted(front->address);
  if (memory.bytes.empty()) return MemoryLine{0, {}, address + ": no values after it"};
  // Compares the size minus one, so four bytes at 0xFFFFFFFFFFFFFFFC still fit: 3 is not more than
  // 3. The empty check must come first, or the subtraction would wrap; decodeMemory's address sums
  // rely on this limit.
  if (memory.bytes.size() - 1 > std::numeric_limits<std::uint64_t>::max() - memory.address) {
    return MemoryLine{0, {}, address + ": the values run past the last address"};
  }
  return memory;
}

std::string decodeMemory(Map& map, Output& out, const MemoryLine& memory, bool json) {
  const std::size_t size = memory.bytes.size();
  const regmap::Register* partial = nullptr;  // the first that starts here but ends past the line
  bool any = false;
  for (std::size_t offset = 0; offset < size; ++offset) {
    for (const regmap::Register* reg : map.device().at(memory.address + offset)) {
      const std::size_t bytes = reg->size / 8;
      // `offset` is below `size`, so the subtraction cannot wrap. A register cut off by the line's
      // end is only remembered for the message, and the first one is kept.
      if (bytes > size - offset) {
        if (partial == nullptr) partial = reg;
        continue;
      }
      const std::uint64_t word =
          fromLittleEndian(std::string_view(memory.bytes).substr(offset, bytes));
      writeReport(out, map, *reg, word, json);
      any = true;
    }
  }
  // One whole register is enough for success; a cut-off one then goes unmentioned.
  if (any) return {};
  const std::string last = addressText(memory.address + size - 1);
  std::string error = printable(map.file()) + " has no register at " + addressText(memory.address) +
                      (size > 1 ? ".." + last : std::string());
  if (partial != nullptr) {
    return error + " that the line holds whole: " + std::string(partial->path) + " is " +
           std::to_string(partial->size / 8) + " bytes";
  }
  return error + "; regview --svd FILE --list gives them";
}

}  // namespace regview
