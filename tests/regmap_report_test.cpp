// The report of a register of a map: the configuration register described
// in an SVD file reads, for any word, as the register declared in C++ does;
// and exact reports show the path, bits, value names and the bits that no
// field covers.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "register/config_register.hpp"
#include "register/register_breakdown.hpp"
#include "regmap/load.hpp"
#include "regmap/report.hpp"

namespace {

// Gives each test a Device of its own. Registers found in it are pointers into it, so the tests
// keep it in a local variable for as long as they use them.
regmap::Device load(const char* file) {
  regmap::Loaded loaded = regmap::loadSvdFile(std::string(SVD_DIR) + "/" + file);
  if (!loaded) ADD_FAILURE() << loaded.error().message;
  return std::move(loaded).device();
}

// Gives the report a buffer of exactly the capacity it asks for, and keeps only the characters
// that write says it wrote. The result is a copy, so it outlives the buffer.
std::string reportOf(const regmap::Register& reg, std::uint64_t word) {
  const regmap::RegisterReport report(reg);
  std::vector<char> text(report.capacity());
  return {text.data(), report.write(word, text)};
}

// Splits at line feeds and keeps empty lines: "a\n\n" gives "a" and "". The views point into the
// text passed in, so the caller must keep that text in a variable while using them.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t lf = 0; (lf = text.find('\n')) != std::string_view::npos;) {
    out.push_back(text.substr(0, lf));
    text.remove_prefix(lf + 1);
  }
  EXPECT_TRUE(text.empty()) << "a last line without a line feed";
  return out;
}

TEST(RegmapReport, TheConfigurationRegisterReadsAsItsDeclaration) {
  const regmap::Device device = load("config.svd");
  const regmap::Register* reg = device.find("CFG.Config");
  ASSERT_NE(reg, nullptr);
  std::vector<std::uint32_t> words{0, 0xFFFFFFFF, 0xFFFF1234, 0x80000000, 0x00500000};
  // A xorshift generator with a fixed start fills the list up to 500 words, so each run tests the
  // same ones and a failure can be repeated. The start must not be zero, since zero would only
  // produce zeros.
  for (std::uint32_t state = 0x9E3779B9; words.size() < 500;) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    words.push_back(state);
  }
  for (const std::uint32_t word : words) {
    SCOPED_TRACE(::testing::Message() << "word 0x" << std::hex << word);
    const cfgreg::ConfigRegister declared{word};
    cfgreg::ReportBuffer<cfgreg::ConfigRegister> buffer{};
    const std::vector<std::string_view> expected =
        lines({buffer.data(), cfgreg::writeRegisterBreakdown(declared, buffer)});
    const std::string report = reportOf(*reg, word);
    const std::vector<std::string_view> got = lines(report);
    // Path, word, bytes and heading, then 15 fields, then the empty line that ends a report.
    // Fatal, because the lines are indexed below.
    ASSERT_EQ(got.size(), 4 + 15 + 1);
    EXPECT_EQ(got[0], "CFG.Config at 0x40000000");
    // The declared register's report has no path line, so its lines are one index behind.
    EXPECT_EQ(got[1], expected[0]) << "the word, as the declared register shows it";
    EXPECT_EQ(got[2], expected[1]) << "the bytes";
    EXPECT_EQ(got[3], expected[2]) << "the heading";
    // Each field, most significant first: "  Name [msb:lsb]: value".
    for (std::size_t i = 0; i < 15; ++i) {
      const std::string_view line = got[4 + i];
      const std::size_t open = line.find(" [");
      const std::size_t colon = line.find("]: ");
      ASSERT_TRUE(line.starts_with("  ") && open != std::string_view::npos &&
                  colon != std::string_view::npos)
          << line;
      const std::string_view name = line.substr(2, open - 2);
      const auto field = cfgreg::ConfigRegister::fieldByName(name);
      ASSERT_TRUE(field.has_value()) << name;
      EXPECT_EQ(static_cast<std::size_t>(*field), 14 - i) << "most significant first";
      const cfgreg::BitRange<std::uint32_t> bits = cfgreg::ConfigRegister::bitRange(*field);
      // The highest bit is lsb + width - 1, so lsb 4 and width 3 give "6:4". A single bit is
      // written with both ends, as in "5:5".
      EXPECT_EQ(line.substr(open + 2, colon - open - 2),
                std::to_string(bits.lsb + bits.width - 1) + ":" + std::to_string(bits.lsb));
      std::string_view value = line.substr(colon + 3);
      const int base = value.starts_with("0x") ? 16 : 10;
      // The prefix is cut off because from_chars does not accept 0x, even in base 16.
      if (base == 16) value.remove_prefix(2);
      std::uint64_t parsed = 0;
      // Parsing stops at the first character that is no digit, so a value name in parentheses
      // after the number does no harm.
      std::from_chars(value.data(), value.data() + value.size(), parsed, base);
      EXPECT_EQ(parsed, declared.get(*field)) << name;
      // Up to three bits, at most 7, are shown in decimal, and wider fields in hexadecimal.
      EXPECT_EQ(base == 16, bits.width > 3) << name << ": radix";
    }
    EXPECT_EQ(got.back(), "");
  }
}

TEST(RegmapReport, ShowsPathBitsNamesAndBitsOfNoField) {
  const regmap::Device device = load("forms.svd");
  // The low byte 0x1D is 01 1101 in its low six bits: SPLIT is 1 and PATTERN is 0xD. What remains,
  // 0x10000000, belongs to no field and gets its own line, which the next report, with nothing
  // left over, does not have. Bytes are listed lowest first.
  EXPECT_EQ(reportOf(*device.find("P.ENUMS"), 0x1000001D),
            "P.ENUMS at 0x00001030\n"
            "Word: 0x1000001D\n"
            "Bytes: 0x1D 0x00 0x00 0x10\n"
            "ENUMS:\n"
            "  SPLIT [5:4]: 1 (Running)\n"
            "  PATTERN [3:0]: 0xD (HighPair)\n"
            "  (bits of no field): 0x10000000\n"
            "\n");
  // No name for a value that no reading value matches; 3 is neither.
  EXPECT_EQ(reportOf(*device.find("P.ENUMS"), 0x35),
            "P.ENUMS at 0x00001030\n"
            "Word: 0x00000035\n"
            "Bytes: 0x35 0x00 0x00 0x00\n"
            "ENUMS:\n"
            "  SPLIT [5:4]: 3\n"
            "  PATTERN [3:0]: 0x5 (Exact)\n"
            "\n");
  // With no fields listed, the whole word is left over, and it is padded to the 16 digits of a
  // 64-bit register.
  EXPECT_EQ(reportOf(*device.find("P.MEGA"), 0x8000000000200000),
            "P.MEGA at 0x00001020\n"
            "Word: 0x8000000000200000\n"
            "Bytes: 0x00 0x00 0x20 0x00 0x00 0x00 0x00 0x80\n"
            "MEGA:\n"
            "  (bits of no field): 0x8000000000200000\n"
            "\n");
}

TEST(RegmapReport, EveryReportFitsItsCapacity) {
  const regmap::Device device = load("derived.svd");
  for (const regmap::Register& reg : device.registers()) {
    const regmap::RegisterReport report(reg);
    // The two extremes: all ones gives each field its largest value and sets the bits of no field
    // too. The word is also wider than most of these registers, so bits above a register's size
    // must not lengthen its report.
    for (const std::uint64_t word : {std::uint64_t{0}, ~std::uint64_t{0}}) {
      std::vector<char> text(report.capacity());  // a sanitizer sees any byte past it
      EXPECT_LE(report.write(word, text), report.capacity()) << reg.path;
    }
  }
}

}  // namespace
