// The register's three views, checked against the documented register map
// with plain shift-and-mask arithmetic that does not use the library's table.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "register/config_register.hpp"

namespace {

using cfgreg::bytes;
using cfgreg::config;
using cfgreg::ConfigRegister;

// The documented map: each field's name and its mask in the word.
struct MapEntry {
  config field;
  std::string_view name;
  std::uint32_t mask;
};

// The masks do not overlap and together cover all 32 bits.
constexpr std::array<MapEntry, 15> kMap{{
    {config::Reserved, "Reserved", 0x0000FFFF},
    {config::Enable, "Enable", 0x00010000},
    {config::InterruptEnable, "InterruptEnable", 0x00020000},
    {config::ModeSelect, "ModeSelect", 0x00040000},
    {config::ClockSource, "ClockSource", 0x00080000},
    {config::ClockDivider, "ClockDivider", 0x00700000},
    {config::Reset, "Reset", 0x00800000},
    {config::DataDirection, "DataDirection", 0x01000000},
    {config::PullUpEnable, "PullUpEnable", 0x02000000},
    {config::PowerDown, "PowerDown", 0x04000000},
    {config::DiagnosticEnable, "DiagnosticEnable", 0x08000000},
    {config::FilterEnable, "FilterEnable", 0x10000000},
    {config::OutputDrive, "OutputDrive", 0x20000000},
    {config::InputInvert, "InputInvert", 0x40000000},
    {config::ReservedBit, "ReservedBit", 0x80000000},
}};

constexpr std::array<bytes, 4> kBytes{bytes::byte1, bytes::byte2, bytes::byte3, bytes::byte4};

// The position of the lowest set bit: 0x00700000 gives 20. The mask must not be 0, as the result
// would be 32, too far to shift a 32-bit word.
constexpr std::uint32_t shiftOf(std::uint32_t mask) {
  return static_cast<std::uint32_t>(std::countr_zero(mask));
}
// For the word 0x00500000 and the mask 0x00700000 this gives 5.
constexpr std::uint32_t expectedRead(std::uint32_t word, std::uint32_t mask) {
  return (word & mask) >> shiftOf(mask);
}
// Masking after the shift cuts off what does not fit: 9 under the mask 0x00700000 becomes
// 0x00900000, then 0x00100000, so the field holds 1.
constexpr std::uint32_t expectedWrite(std::uint32_t word, std::uint32_t mask, std::uint32_t v) {
  return (word & ~mask) | ((v << shiftOf(mask)) & mask);
}
// Counts from 0, so index 0 goes with byte1 and index 3 with byte4, as in kBytes. Index 1 gives
// 0x0000FF00.
constexpr std::uint32_t byteMask(std::size_t index) { return 0xFFU << (8 * index); }

// Raw words: zero, all ones, every single bit, alternating patterns, the
// program's values and arbitrary ones from a fixed-seed generator.
std::vector<std::uint32_t> sampleWords() {
  std::vector<std::uint32_t> words{0x00000000, 0xFFFFFFFF, 0xAAAAAAAA, 0x55555555, 0xF0F0F0F0,
                                   0x0F0F0F0F, 0x12345678, 0xFFFFFF11, 0xFFFF1234, 0x00500000};
  for (unsigned bit = 0; bit < 32; ++bit) words.push_back(std::uint32_t{1} << bit);
  // An xorshift generator: the seed must not be 0, since 0 would yield only zeros. The same words
  // come out on each run, so a failure can be repeated.
  std::uint32_t state = 0x9E3779B9;
  for (int i = 0; i < 64; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    words.push_back(state);
  }
  return words;
}

// Ties the library's table to kMap, which the read and write tests use for their expected values.
TEST(ConfigRegisterLayout, NamesAndMasksMatchTheRegisterMap) {
  for (const MapEntry& e : kMap) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(cfgreg::fieldName(e.field), e.name);
    EXPECT_EQ(cfgreg::bitRange(e.field).mask(), e.mask);
  }
}

// Reads one word through all three views: whole, by byte and by field. The trace adds the word to
// the message of a failed check.
TEST(ConfigRegisterRead, EveryViewAgreesWithShiftAndMask) {
  for (const std::uint32_t word : sampleWords()) {
    SCOPED_TRACE(::testing::Message() << "word 0x" << std::hex << word);
    const ConfigRegister reg{word};
    EXPECT_EQ(reg.word(), word);
    for (std::size_t i = 0; i < kBytes.size(); ++i) {
      EXPECT_EQ(reg.get(kBytes[i]), expectedRead(word, byteMask(i))) << "byte" << i + 1;
    }
    for (const MapEntry& e : kMap) {
      EXPECT_EQ(reg.get(e.field), expectedRead(word, e.mask)) << e.name;
    }
  }
}

TEST(ConfigRegisterWrite, FieldWriteChangesOnlyItsOwnBits) {
  // Starting from all ones shows bits that a write fails to clear, and from all zeros bits that it
  // sets by mistake; the mixed patterns show both at once.
  for (const std::uint32_t start : {0x00000000U, 0xFFFFFFFFU, 0xA5A5A5A5U, 0x12345678U}) {
    for (const MapEntry& e : kMap) {
      // The largest value the field holds: 7 for ClockDivider, 1 for a single bit.
      const std::uint32_t max = e.mask >> shiftOf(e.mask);
      // max / 3 gives a mixed pattern in wide fields, 0x5555 for Reserved and 2 for ClockDivider;
      // in one-bit fields it is 0 again. All four values fit, so get() must return them unchanged.
      for (const std::uint32_t value : {0U, 1U, max, max / 3}) {
        ConfigRegister reg{start};
        reg.set(e.field, value);
        EXPECT_EQ(reg.word(), expectedWrite(start, e.mask, value))
            << e.name << " = " << value << " from 0x" << std::hex << start;
        EXPECT_EQ(reg.get(e.field), value) << e.name;
      }
    }
  }
}

// The same check for bytes. Every 8-bit value fits, so nothing is cut off here.
TEST(ConfigRegisterWrite, ByteWriteChangesOnlyItsOwnBits) {
  for (const std::uint32_t start : {0x00000000U, 0xFFFFFFFFU, 0x12345678U}) {
    for (std::size_t i = 0; i < kBytes.size(); ++i) {
      for (const std::uint8_t value :
           {std::uint8_t{0x00}, std::uint8_t{0x5A}, std::uint8_t{0xFF}}) {
        ConfigRegister reg{start};
        reg.set(kBytes[i], value);
        EXPECT_EQ(reg.word(), expectedWrite(start, byteMask(i), value))
            << "byte" << i + 1 << " = " << unsigned{value} << " from 0x" << std::hex << start;
      }
    }
  }
}

// Reads the new word back through the other views too: byte4 is its top byte and Reserved its low
// 16 bits.
TEST(ConfigRegisterWrite, WordWriteReplacesAllBits) {
  ConfigRegister reg{0x12345678};
  reg.setWord(0xCAFEF00D);
  EXPECT_EQ(reg.word(), 0xCAFEF00DU);
  EXPECT_EQ(reg.get(bytes::byte4), 0xCAU);
  EXPECT_EQ(reg.get(config::Reserved), 0xF00DU);
}

// Only the low bits that fit are kept, and the rest must not spill into neighbouring fields.
TEST(ConfigRegisterWrite, TooWideValueIsMaskedToTheField) {
  struct Case {
    config field;
    std::uint32_t value;
    std::uint32_t stored;
  };
  // Enable keeps one bit, so 2 (binary 10) stores 0 and 3 stores 1. ClockDivider keeps three, so 9
  // (binary 1001) stores 1. Reserved keeps 16, so 0x12345 loses its leading 1.
  const auto cases = std::to_array<Case>({
      {config::Enable, 2, 0},
      {config::Enable, 3, 1},
      {config::ClockDivider, 9, 1},
      {config::ClockDivider, 0xFFFFFFFF, 7},
      {config::Reserved, 0x12345, 0x2345},
      {config::ReservedBit, 0xFFFFFFFE, 0},
  });
  for (const Case& c : cases) {
    // A spilled 1 shows against zeros, a spilled 0 against ones.
    for (const std::uint32_t start : {0x00000000U, 0xFFFFFFFFU}) {
      const std::uint32_t mask = cfgreg::bitRange(c.field).mask();
      ConfigRegister reg{start};
      reg.set(c.field, c.value);
      EXPECT_EQ(reg.get(c.field), c.stored) << cfgreg::fieldName(c.field) << " = " << c.value;
      EXPECT_EQ(reg.word() & ~mask, start & ~mask) << "bits outside the field changed";
    }
  }
}

// An enum can be cast from a number that names no field or byte. Writing through one must leave
// the word alone, and reading through one gives 0.
TEST(ConfigRegisterWrite, ValueOutsideTheEnumerationTouchesNothing) {
  ConfigRegister reg{0x12345678};
  reg.set(static_cast<config>(15), 0xFFFFFFFF);
  reg.set(static_cast<bytes>(0), 0xFF);
  reg.set(static_cast<bytes>(5), 0xFF);
  EXPECT_EQ(reg.word(), 0x12345678U);
  EXPECT_EQ(reg.get(static_cast<config>(200)), 0U);
}

TEST(ConfigRegisterCopy, CopyIsIndependentOfItsSource) {
  const ConfigRegister original{0xFFFF1234};
  ConfigRegister copy = original;
  EXPECT_EQ(copy, original);
  copy.set(config::Enable, 0);
  copy.set(bytes::byte4, 0x00);
  EXPECT_EQ(original.word(), 0xFFFF1234U);
  // Clearing Enable turns 0xFFFF1234 into 0xFFFE1234, and clearing byte4 then gives 0x00FE1234.
  EXPECT_EQ(copy.word(), 0x00FE1234U);
}

// The documented edge cases, checked by the compiler.
constexpr ConfigRegister withByte(std::uint32_t word, bytes b, std::uint8_t v) {
  // A write is a statement, so it needs a constexpr function before a static_assert can check its
  // result.
  ConfigRegister reg{word};
  reg.set(b, v);
  return reg;
}
constexpr ConfigRegister withField(std::uint32_t word, config f, std::uint32_t v) {
  ConfigRegister reg{word};
  reg.set(f, v);
  return reg;
}

// The register is no larger than its word and can be copied as plain bytes.
static_assert(std::is_trivially_copyable_v<ConfigRegister> && sizeof(ConfigRegister) == 4);
static_assert(ConfigRegister{}.word() == 0);
static_assert(ConfigRegister{0xFFFFFFFF}.get(config::Reserved) == 0xFFFF);
static_assert(ConfigRegister{0xFFFFFFFF}.get(config::ClockDivider) == 7);
static_assert(ConfigRegister{0xFFFFFFFF}.get(bytes::byte3) == 0xFF);
// This and the next three follow one word through its writes: 0xFFFFFFFF, then 0xFFFFFF11, then
// 0xFFFF1234. Reserved spans byte1 and byte2, so it reads 0xFF11 after the first write. Enable is
// already 1 at the end, so writing 1 changes nothing.
static_assert(withByte(0xFFFFFFFF, bytes::byte1, 0x11).word() == 0xFFFFFF11);
static_assert(withByte(0xFFFFFFFF, bytes::byte1, 0x11).get(config::Reserved) == 0xFF11);
static_assert(withField(0xFFFFFF11, config::Reserved, 0x1234).word() == 0xFFFF1234);
static_assert(withField(0xFFFF1234, config::Enable, 1).word() == 0xFFFF1234);
// The edges of ClockDivider: bit 20 is its lowest and reads as 1, bit 22 its highest and reads as
// 4. Bit 23 belongs to Reset and must not show in it.
static_assert(ConfigRegister{0x00100000}.get(config::ClockDivider) == 1);
static_assert(ConfigRegister{0x00400000}.get(config::ClockDivider) == 4);
static_assert(ConfigRegister{0x00800000}.get(config::Reset) == 1);
static_assert(ConfigRegister{0x00800000}.get(config::ClockDivider) == 0);
// Bit 31 is the whole of ReservedBit, but the top bit of byte4.
static_assert(ConfigRegister{0x80000000}.get(config::ReservedBit) == 1);
static_assert(ConfigRegister{0x80000000}.get(bytes::byte4) == 0x80);

// Here the field and the value are template arguments, so both are fixed at compile time.
constexpr ConfigRegister checkedWrite() {
  ConfigRegister reg;
  reg.set<config::ClockDivider, 5>();
  reg.set<bytes::byte1, 0xAB>();
  return reg;
}
// From 0, 5 shifted by 20 gives 0x00500000, and byte1 adds 0xAB.
static_assert(checkedWrite().word() == 0x005000AB);

}  // namespace
