// Writes large.svd: a made-up device of a real microcontroller's scale
// (about 2,000 registers and 20,000 fields, most with enumerated values),
// with the shapes real files have: peripherals derived from others,
// register and cluster arrays, registers of 8, 16, 32 and 64 bits, read-only
// and write-only registers, one-to-clear flags and clear-on-read status.
// The same bytes on every run, from a fixed seed.
//
//   large_svd OUT.svd
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A small fixed-seed generator, so that the file never changes.
class Random {
 public:
  // A linear congruential step modulo 2^64, which wraps by the rules of unsigned arithmetic. The
  // low bits of such a state repeat after short periods, so the top 31 are used. The result is 0
  // to n - 1, and n must not be 0. Each call moves the state on, so adding, removing or reordering
  // a call anywhere changes all that is generated after it.
  unsigned below(unsigned n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_ = 0x5EED;
};

// A kind's position also sets its shape, as writeKind takes the number of registers, the 64-bit
// counter and the number of copies from the index. Reordering the list changes more than names.
constexpr std::array<std::string_view, 18> kKinds{
    "UART", "SPI",  "TWI",   "TIMER", "RTC",   "GPIO", "ADC", "PWM", "QDEC",
    "I2S",  "USBD", "RADIO", "CLOCK", "POWER", "NFCT", "AES", "WDT", "COMP"};
constexpr std::array<std::string_view, 16> kWords{"EN",  "MODE", "SEL",  "CNT", "PRE", "DIV",
                                                  "SRC", "POL",  "INV",  "LVL", "THR", "DLY",
                                                  "CFG", "STAT", "FLAG", "IRQ"};
constexpr std::array<std::string_view, 8> kValueWords{"Off",  "Low",  "Medium", "High",
                                                      "Fast", "Slow", "Auto",   "Manual"};

// The longest result is "0x", 16 digits and the NUL, 19 characters, so 24 are enough. The cast
// makes the argument match %llX on platforms where uint64_t is unsigned long.
std::string hex(std::uint64_t value) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "0x%llX", static_cast<unsigned long long>(value));
  return text.data();
}

// Collects the whole document in memory, and main writes it in one go. Text goes in as given, with
// no XML escaping, so names and values must not contain < or &.
class Writer {
 public:
  std::string text;

  void line(int depth, std::string_view content) {
    text.append(static_cast<std::size_t>(depth) * 2, ' ');
    text += content;
    text += '\n';
  }
  void element(int depth, std::string_view name, std::string_view value) {
    std::string content;
    const std::array<std::string_view, 7> parts{"<", name, ">", value, "</", name, ">"};
    for (const std::string_view part : parts) content += part;
    line(depth, content);
  }
};

// A field's width: 1 to 4 bits mostly, 8 now and then.
unsigned fieldWidth(Random& random) {
  // Repeated entries are the weights: of ten equal chances, four give 1 bit, three give 2, two
  // give 4 and one gives 8, which is 2.6 bits on average.
  constexpr std::array<unsigned, 10> kWidths{1, 1, 1, 1, 2, 2, 2, 4, 4, 8};
  return kWidths.at(random.below(kWidths.size()));
}

// The named values of a field of `width` bits.
void writeValues(Writer& out, int depth, Random& random, unsigned width) {
  out.line(depth, "<enumeratedValues>");
  // One bit gets both its values. Wider fields get 3 or 4, so the largest value is 3 and fits even
  // in 2 bits.
  const unsigned values = width == 1 ? 2 : 3 + random.below(2);
  const unsigned first = random.below(kValueWords.size());
  for (unsigned v = 0; v < values; ++v) {
    // Consecutive words from a random start, wrapping at the end of the list, with the value
    // appended: first = 6 gives Auto0, Manual1, Off2.
    std::string name =
        std::string(kValueWords.at((v + first) % kValueWords.size())) + std::to_string(v);
    if (width == 1) name = v == 0 ? "Disabled" : "Enabled";
    out.line(depth + 1, "<enumeratedValue>");
    out.element(depth + 2, "name", name);
    out.element(depth + 2, "description", name + " setting");
    out.element(depth + 2, "value", std::to_string(v));
    out.line(depth + 1, "</enumeratedValue>");
  }
  out.line(depth, "</enumeratedValues>");
}

// The fields of one register of `bits` bits, some bits left to no field.
void writeFields(Writer& out, Random& random, unsigned bits, bool flags, int depth) {
  out.line(depth, "<fields>");
  unsigned lsb = 0;
  for (unsigned index = 0; lsb < bits; ++index) {
    // The last field is cut to the bits left: a width of 4 drawn at bit 30 of 32 becomes 2.
    const unsigned width = std::min(fieldWidth(random), bits - lsb);
    // About one position in eight stays empty. The offset and the index still move on, so the hole
    // is as wide as the field would have been and the numbers in the names skip one.
    const bool gap = random.below(8) == 0;
    if (!gap) {
      // The same word can be drawn twice in a register; the index keeps the names different.
      const std::string name =
          std::string(kWords.at(random.below(kWords.size()))) + std::to_string(index);
      out.line(depth + 1, "<field>");
      out.element(depth + 2, "name", name);
      out.element(depth + 2, "description", "Controls " + name + " of this register");
      out.element(depth + 2, "bitOffset", std::to_string(lsb));
      out.element(depth + 2, "bitWidth", std::to_string(width));
      // The draw comes last in the condition, so it is made only for one-bit fields of a flags
      // register.
      if (flags && width == 1 && random.below(2) == 0) {
        out.element(depth + 2, "modifiedWriteValues", "oneToClear");
      }
      if (width <= 4 && random.below(6) != 0) writeValues(out, depth + 2, random, width);
      out.line(depth + 1, "</field>");
    }
    lsb += width;
  }
  out.line(depth, "</fields>");
}

struct RegisterShape {
  std::string name{};
  unsigned offset = 0;
  unsigned bits = 32;
  std::string_view access{};  // empty: the device's read-write
  bool flags = false;         // one-to-clear interrupt flags
  bool clearOnRead = false;
};

// The increment is in bytes, as the device is given 8 address unit bits.
struct Array {
  unsigned dim = 0;  // 0: not an array
  unsigned increment = 0;
};

// For an array the name must contain %s, which SVD replaces with each element's index.
void writeRegister(Writer& out, Random& random, const RegisterShape& shape, int depth,
                   Array array = {}) {
  out.line(depth, "<register>");
  if (array.dim != 0) {
    out.element(depth + 1, "dim", std::to_string(array.dim));
    out.element(depth + 1, "dimIncrement", hex(array.increment));
  }
  out.element(depth + 1, "name", shape.name);
  out.element(depth + 1, "description", "The " + shape.name + " register");
  out.element(depth + 1, "addressOffset", hex(shape.offset));
  // Size and access are written only where they differ from the device's defaults that main sets,
  // 32 bits and read-write. Changing those defaults there means changing these conditions.
  if (shape.bits != 32) out.element(depth + 1, "size", std::to_string(shape.bits));
  if (!shape.access.empty()) out.element(depth + 1, "access", shape.access);
  // Three in four registers reset to 0, the others to a value below 256, which fits even the 8-bit
  // register.
  out.element(depth + 1, "resetValue", hex(random.below(4) == 0 ? random.below(256) : 0));
  if (shape.clearOnRead) out.element(depth + 1, "readAction", "clear");
  writeFields(out, random, shape.bits, shape.flags, depth + 1);
  out.line(depth, "</register>");
}

// One peripheral of each kind, with its own registers; the others of its
// kind derive from it.
void writeKind(Writer& out, Random& random, std::size_t kind, unsigned& base) {
  const std::string first = std::string(kKinds[kind]) + "0";
  out.line(2, "<peripheral>");
  out.element(3, "name", first);
  out.element(3, "description", std::string(kKinds[kind]) + " controller");
  out.element(3, "groupName", kKinds[kind]);
  out.element(3, "baseAddress", hex(base));
  out.line(
      3,
      "<addressBlock><offset>0</offset><size>0x1000</size><usage>registers</usage></addressBlock>");
  out.line(3, "<registers>");
  // 10 to 14 registers, enough for the six special shapes below. At 4 bytes each they end by 0x38,
  // which leaves them and the 64-bit counter clear of the array at 0x80.
  const unsigned plain = 10 + static_cast<unsigned>(kind % 5);
  unsigned offset = 0;
  for (unsigned i = 0; i < plain; ++i, offset += 4) {
    RegisterShape shape{.name = "REG" + std::to_string(i), .offset = offset};
    if (i == 0) shape = {.name = "INTFLAG", .offset = offset, .flags = true};
    if (i == 1) shape = {.name = "STATUS", .offset = offset, .access = "read-only"};
    if (i == 2) shape = {.name = "TASKS", .offset = offset, .access = "write-only"};
    if (i == 3) shape = {.name = "EVENTS", .offset = offset, .clearOnRead = true};
    if (i == 4) shape = {.name = "CTRL8", .offset = offset, .bits = 8};
    if (i == 5) shape = {.name = "CTRL16", .offset = offset, .bits = 16};
    writeRegister(out, random, shape, 4);
  }
  if (kind % 6 == 0) {  // a 64-bit counter, aligned
    // Rounds up to a multiple of 8: with 11 registers the offset is 44, and (44 + 7) & ~7 = 48.
    offset = (offset + 7) & ~7U;
    writeRegister(out, random, {.name = "COUNT64", .offset = offset, .bits = 64}, 4);
  }
  // Eight registers of 4 bytes take 0x80 to 0x9F, below the cluster at 0x100.
  writeRegister(out, random, {.name = "CFG[%s]", .offset = 0x80}, 4, {.dim = 8, .increment = 4});
  out.line(4, "<cluster>");
  out.element(5, "dim", "4");
  out.element(5, "dimIncrement", "0x10");
  out.element(5, "name", "CH[%s]");
  out.element(5, "description", "A channel");
  out.element(5, "addressOffset", "0x100");
  writeRegister(out, random, {.name = "CONFIG", .offset = 0}, 5);
  writeRegister(out, random, {.name = "DATA", .offset = 4}, 5);
  out.line(4, "</cluster>");
  out.line(3, "</registers>");
  out.line(2, "</peripheral>");
  base += 0x1000;
  // Two to four copies, which give only a name and an address and take their registers from the
  // first peripheral.
  const unsigned copies = 2 + static_cast<unsigned>(kind % 3);
  for (unsigned copy = 1; copy <= copies; ++copy, base += 0x1000) {
    out.line(2, "<peripheral derivedFrom=\"" + first + "\">");
    out.element(3, "name", std::string(kKinds[kind]) + std::to_string(copy));
    out.element(3, "baseAddress", hex(base));
    out.line(2, "</peripheral>");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: large_svd OUT.svd\n", stderr);
    return 2;
  }
  Writer out;
  // One generator serves the whole file, so its output depends on the order in which the kinds are
  // written.
  Random random;
  out.line(0, R"(<?xml version="1.0" encoding="utf-8"?>)");
  out.line(0, R"(<device schemaVersion="1.3">)");
  out.element(1, "name", "LARGE");
  out.element(1, "description", "A made-up device of a real microcontroller's scale");
  out.element(1, "addressUnitBits", "8");
  out.element(1, "width", "32");
  out.element(1, "size", "32");
  out.element(1, "access", "read-write");
  out.line(1, "<peripherals>");
  unsigned base = 0x40000000;
  for (std::size_t kind = 0; kind < kKinds.size(); ++kind) writeKind(out, random, kind, base);
  out.line(1, "</peripherals>");
  out.line(0, "</device>");
  // Binary mode keeps the newlines as they are on every platform.
  std::ofstream file(argv[1], std::ios::binary);  // NOLINT(*-pointer-arithmetic): argv
  file << out.text;
  // A file that couldn't be opened or a write that failed leaves the stream in a failed state, so
  // this one test covers both and gives status 1.
  return file.flush() ? 0 : 1;
}
