// Properties that hold for every register, run over registers of 8, 16, 32
// and 64 bits, and checked against each one's literal masks with plain
// shift-and-mask arithmetic that does not use the library's table.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "register/register.hpp"
#include "test_layouts.hpp"

namespace {

// Arithmetic in 64 bits, cut back to the storage at the end.
constexpr std::uint64_t shiftOf(std::uint64_t mask) {
  // The mask must not be zero: countr_zero would give 64, and the callers' shifts by 64 would be
  // undefined. 0x00700000 gives 20.
  return static_cast<std::uint64_t>(std::countr_zero(mask));
}
constexpr std::uint64_t oracleRead(std::uint64_t word, std::uint64_t mask) {
  // For 0x12345678 and mask 0x00700000 the masked word is 0x00300000, and the shift by 20 gives 3.
  return (word & mask) >> shiftOf(mask);
}
constexpr std::uint64_t oracleWrite(std::uint64_t word, std::uint64_t mask, std::uint64_t v) {
  // The last mask drops bits of v that are too wide for the field, so they can't spill into a
  // neighbour. With mask 0xF0, v = 0x1F shifts to 0x1F0 and is cut to 0xF0.
  return (word & ~mask) | ((v << shiftOf(mask)) & mask);
}
// The index must stay below 8, or the shift would reach the full 64 bits. Index 2 gives
// 0x00FF0000.
constexpr std::uint64_t byteMask(unsigned index) { return std::uint64_t{0xFF} << (8 * index); }

// Each Map brings a register type and its literal map of names and masks. The tests compare the
// two, taking their expected values from the oracle functions above.
template <typename Map>
class RegisterLayout : public ::testing::Test {
 protected:
  using Reg = typename Map::Reg;
  using Storage = typename Reg::Storage;
  using Field = typename Reg::Field;
  using Byte = typename Reg::Byte;
  static constexpr unsigned kBits = std::numeric_limits<Storage>::digits;
  static constexpr Storage kOnes = std::numeric_limits<Storage>::max();

  // This relies on the field enumerators counting from 0 in map order, which TableMatchesTheMap
  // checks by name and mask.
  static Field field(std::size_t i) { return static_cast<Field>(i); }
  // Byte `index` from 0; from byteCount on, only a cast can name one.
  static Byte byte(unsigned index) { return static_cast<Byte>(index + 1); }
  // Moving the mask down to bit 0 leaves the field's largest value: 0xF0 gives 0xF.
  static std::uint64_t maxOf(std::uint64_t mask) { return mask >> shiftOf(mask); }

  // Zero, all ones, every bit alone, every bit cleared alone, alternating
  // patterns and arbitrary words from a fixed-seed generator.
  static std::vector<Storage> sampleWords() {
    // The casts keep the low bits of each 64-bit pattern, so an 8-bit register gets 0xAA and 0x55.
    std::vector<Storage> words{0, kOnes, static_cast<Storage>(0xAAAAAAAAAAAAAAAA),
                               static_cast<Storage>(0x5555555555555555)};
    for (unsigned bit = 0; bit < kBits; ++bit) {
      const auto one = static_cast<Storage>(std::uint64_t{1} << bit);
      words.push_back(one);
      // For 8 and 16 bit storage, ~ works on a promoted int, so the result has to be cut back to
      // the storage.
      words.push_back(static_cast<Storage>(~one));
    }
    // The state must start nonzero, since these shift and xor steps would keep a zero state at
    // zero.
    std::uint64_t state = 0x9E3779B97F4A7C15;
    for (int i = 0; i < 64; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      words.push_back(static_cast<Storage>(state));
    }
    return words;
  }
  static std::vector<Storage> startWords() {
    // Starting from both zeros and ones matters: a write that fails to clear old bits goes unseen
    // from 0, and one that wrongly clears neighbours goes unseen there too.
    return {0, kOnes, static_cast<Storage>(0xA5A5A5A5A5A5A5A5),
            static_cast<Storage>(0x123456789ABCDEF0)};
  }
};

using Layouts = ::testing::Types<test_layouts::Config, test_layouts::Wide64, test_layouts::Whole64,
                                 test_layouts::Small16, test_layouts::Tiny8>;
// The list has to be bound to the fixture before the first TYPED_TEST. Each test below then runs
// once per layout.
TYPED_TEST_SUITE(RegisterLayout, Layouts);

TYPED_TEST(RegisterLayout, TableMatchesTheMap) {
  using Reg = typename TestFixture::Reg;
  // A fatal check, because the loop uses the map's size to index the register's fields.
  ASSERT_EQ(Reg::rows.size(), TypeParam::map.size());
  std::uint64_t used = 0;
  for (std::size_t i = 0; i < TypeParam::map.size(); ++i) {
    const auto& entry = TypeParam::map[i];
    EXPECT_EQ(Reg::name(this->field(i)), entry.name);
    EXPECT_EQ(Reg::bitRange(this->field(i)).mask(), entry.mask) << entry.name;
    EXPECT_EQ(Reg::bitRange(this->field(i)).maxValue(), this->maxOf(entry.mask)) << entry.name;
    EXPECT_EQ(Reg::fieldByName(entry.name), this->field(i)) << entry.name;
    used |= entry.mask;
  }
  EXPECT_EQ(Reg::fieldBits, used);
  EXPECT_EQ(Reg::fieldByName("NoSuchField"), std::nullopt);
  EXPECT_EQ(Reg::fieldByName(""), std::nullopt);
}

TYPED_TEST(RegisterLayout, ReadsAgreeWithShiftAndMask) {
  using Reg = typename TestFixture::Reg;
  for (const auto word : this->sampleWords()) {
    SCOPED_TRACE(::testing::Message() << "word 0x" << std::hex << std::uint64_t{word});
    const Reg reg{word};
    EXPECT_EQ(reg.word(), word);
    for (unsigned i = 0; i < Reg::byteCount; ++i) {
      EXPECT_EQ(reg.get(this->byte(i)), oracleRead(word, byteMask(i))) << "byte" << i + 1;
    }
    // The byte numbers go up to 8 for any storage, so a narrow register must answer the ones it
    // lacks with 0.
    for (unsigned i = Reg::byteCount; i < 8; ++i) {
      EXPECT_EQ(reg.get(this->byte(i)), 0U) << "byte" << i + 1 << " is not in the register";
    }
    for (std::size_t i = 0; i < TypeParam::map.size(); ++i) {
      EXPECT_EQ(reg.get(this->field(i)), oracleRead(word, TypeParam::map[i].mask))
          << TypeParam::map[i].name;
    }
  }
}

TYPED_TEST(RegisterLayout, FieldWriteChangesOnlyItsOwnBits) {
  using Reg = typename TestFixture::Reg;
  using Storage = typename TestFixture::Storage;
  for (const auto start : this->startWords()) {
    for (std::size_t i = 0; i < TypeParam::map.size(); ++i) {
      const std::uint64_t mask = TypeParam::map[i].mask;
      const std::uint64_t max = this->maxOf(mask);
      // These values all fit the field, so they must read back unchanged. max / 3 gives a mixed
      // pattern in wider fields, such as 5 (0101) for 15; in a one-bit field it is 0.
      for (const std::uint64_t value : {std::uint64_t{0}, std::uint64_t{1}, max, max / 3}) {
        // A new register for each value keeps one wrong write from affecting the next check.
        Reg reg{start};
        reg.set(this->field(i), static_cast<Storage>(value));
        EXPECT_EQ(reg.word(), oracleWrite(start, mask, value))
            << TypeParam::map[i].name << " = " << value << " from 0x" << std::hex
            << std::uint64_t{start};
        EXPECT_EQ(reg.get(this->field(i)), value) << TypeParam::map[i].name;
      }
    }
  }
}

TYPED_TEST(RegisterLayout, ByteWriteChangesOnlyItsOwnBits) {
  using Reg = typename TestFixture::Reg;
  for (const auto start : this->startWords()) {
    for (unsigned i = 0; i < 8; ++i) {
      for (const std::uint8_t value :
           {std::uint8_t{0x00}, std::uint8_t{0x5A}, std::uint8_t{0xFF}}) {
        Reg reg{start};
        reg.set(this->byte(i), value);
        // Past byteCount the write must change nothing. The oracle can't be used there, as its
        // 64-bit result would hold bits above the storage.
        const std::uint64_t expected =
            i < Reg::byteCount ? oracleWrite(start, byteMask(i), value) : std::uint64_t{start};
        EXPECT_EQ(reg.word(), expected) << "byte" << i + 1 << " = " << unsigned{value} << " from 0x"
                                        << std::hex << std::uint64_t{start};
      }
    }
  }
}

TYPED_TEST(RegisterLayout, TooWideRunTimeValueIsMasked) {
  using Reg = typename TestFixture::Reg;
  using Storage = typename TestFixture::Storage;
  for (const auto start : {Storage{0}, TestFixture::kOnes}) {
    for (std::size_t i = 0; i < TypeParam::map.size(); ++i) {
      const std::uint64_t mask = TypeParam::map[i].mask;
      const std::uint64_t max = this->maxOf(mask);
      // For a 4-bit field, 16 must store 0 and 17 must store 1. In a field as wide as its storage,
      // max + 1 wraps to 0 and max + 2 to 1, so the same expectation holds.
      for (const Storage value : {static_cast<Storage>(max + 1), static_cast<Storage>(max + 2),
                                  TestFixture::kOnes, static_cast<Storage>(~max)}) {
        Reg reg{start};
        reg.set(this->field(i), value);
        EXPECT_EQ(reg.get(this->field(i)), value & max) << TypeParam::map[i].name;
        EXPECT_EQ(reg.word() & ~mask, start & ~mask) << "bits outside the field changed";
        // The register already holds the masked value, so with() given the same wide value must
        // return an equal register.
        EXPECT_EQ(reg.with(this->field(i), value), reg) << "with() masks as set() does";
      }
    }
  }
}

TYPED_TEST(RegisterLayout, NewValueIsZeroAndCopyIsIndependent) {
  using Reg = typename TestFixture::Reg;
  const Reg fresh;
  EXPECT_EQ(fresh.word(), 0U);
  const Reg original{TestFixture::kOnes};
  Reg copy = original;
  EXPECT_EQ(copy, original);
  for (std::size_t i = 0; i < TypeParam::map.size(); ++i) copy.set(this->field(i), 0);
  EXPECT_EQ(original.word(), TestFixture::kOnes);
  // Clearing each field from all ones leaves exactly the bits that no field covers, or 0 where the
  // fields fill the storage.
  EXPECT_EQ(copy.word(), static_cast<typename TestFixture::Storage>(~Reg::fieldBits))
      << "unused bits keep their value through field writes";
  static_assert(std::is_trivially_copyable_v<Reg>);
  static_assert(sizeof(Reg) == sizeof(typename TestFixture::Storage));
}

TYPED_TEST(RegisterLayout, WithChainEqualsTheSameWritesInTurn) {
  using Reg = typename TestFixture::Reg;
  for (const auto start : this->startWords()) {
    Reg chained{start};
    Reg stepwise{start};
    for (std::size_t i = 0; i < TypeParam::map.size(); ++i) {
      // The value soon outgrows the narrow fields, so this also compares the masking of both
      // forms: 2 written to a one-bit field leaves 0.
      const auto value = static_cast<typename TestFixture::Storage>(i + 1);
      chained = chained.with(this->field(i), value);
      stepwise.set(this->field(i), value);
    }
    // The byte write comes last, so it overwrites whatever the fields put into the lowest byte.
    chained = chained.with(TestFixture::Byte::byte1, 0x3C);
    stepwise.set(TestFixture::Byte::byte1, 0x3C);
    EXPECT_EQ(chained, stepwise);
  }
}

// Constant presets, built in one expression and checked by the compiler.
using test_layouts::Small;
using test_layouts::Wide;
using Small16Reg = test_layouts::Small16::Reg;
using Wide64Reg = test_layouts::Wide64::Reg;
using Whole64Reg = test_layouts::Whole64::Reg;

// Mode takes the lowest bits and Ready bit 15, so 5 and 1 combine to 0x0005 | 0x8000 = 0x8005.
constexpr auto kSmallPreset = Small16Reg{}.with<Small::Mode, 5>().with<Small::Ready, 1>();
static_assert(kSmallPreset.word() == 0x8005);
static_assert(Small16Reg{0xFFFF}.with(Small::Level, 0x1F).word() == 0xFFFF, "masked to 4 bits");
static_assert(Small16Reg{0x7F08}.with(Small::Level, 2).word() == 0x7F28, "unused bits kept");

// Across starts at bit 28 and crosses the 32-bit boundary: 0xA5 << 28 is 0xA50000000. The byte8
// write adds 0x81 << 56, which the check below reads back as Top.
constexpr auto kWidePreset =
    Wide64Reg{}.with<Wide::Across, 0xA5>().with<cfgreg::bytes64::byte8, 0x81>();
static_assert(kWidePreset.word() == 0x8100000A50000000);
static_assert(kWidePreset.get(Wide::Across) == 0xA5 && kWidePreset.get(Wide::Top) == 0x81);
static_assert(Wide64Reg{0x00000000F0000000}.get(cfgreg::bytes64::byte4) == 0xF0);
static_assert(std::is_same_v<Wide64Reg::Byte, cfgreg::bytes64>);
static_assert(std::is_same_v<Small16Reg::Byte, cfgreg::bytes16>);
static_assert(std::is_same_v<test_layouts::Tiny8::Reg::Byte, cfgreg::bytes8>);
static_assert(std::is_same_v<cfgreg::ConfigRegister::Byte, cfgreg::bytes>);

// A field as wide as its storage is the edge case for building masks: a shift by 64 is not allowed
// in a constant expression, so such a mistake would stop the build.
static_assert(Whole64Reg{}.with<test_layouts::Whole::Value, ~std::uint64_t{0}>().word() ==
              ~std::uint64_t{0});
static_assert(Whole64Reg::bitRange(test_layouts::Whole::Value).mask() == ~std::uint64_t{0});

// A range that starts at or past the end of the storage is empty.
static_assert(cfgreg::BitRange<std::uint32_t>{32, 1}.mask() == 0);
static_assert(cfgreg::BitRange<std::uint64_t>{64, 8}.mask() == 0);
static_assert(cfgreg::BitRange<std::uint32_t>{32, 1}.place(1) == 0);

// The first release's names, as code written against it uses them.
static_assert(cfgreg::configLayout[5].bits.mask() == 0x00700000 &&
              cfgreg::configLayout[5].name == "ClockDivider");
static_assert(cfgreg::fieldSpec(cfgreg::config::Enable).bits == cfgreg::BitRange{16, 1});
// The 15 fields are numbered 0 to 14, so 15 names none and must give an empty range, not a read
// past the table.
static_assert(cfgreg::fieldSpec(static_cast<cfgreg::config>(15)).bits.mask() == 0);
static_assert(cfgreg::inLayout(cfgreg::bytes::byte4) && cfgreg::registerBits == 32);

}  // namespace
