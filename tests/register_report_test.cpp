// The breakdown report of any register, generated from its table: every
// value read back from the text and checked against the literal register
// maps, exact reports of the other layouts, the compile-time writer, and
// the stream behaviour of printRegisterBreakdown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "register/register_breakdown.hpp"
#include "test_layouts.hpp"

namespace {

using cfgreg::ConfigRegister;

template <typename Reg>
std::string reportOf(Reg reg) {
  // The buffer's size comes from the register type, so the writer needs no length argument and
  // returns how much it used.
  cfgreg::ReportBuffer<Reg> text{};
  const std::size_t size = cfgreg::writeRegisterBreakdown(reg, text);
  // The string is built from pointer and length, so it doesn't depend on a terminating zero.
  return {text.data(), size};
}

// The next line of `text`, without its line feed; fails the test if there
// is none.
std::string_view nextLine(std::string_view& text) {
  // The returned line is a view into the caller's report, and text moves past it, so repeated
  // calls walk the report from top to bottom.
  const std::size_t end = text.find('\n');
  EXPECT_NE(end, std::string_view::npos) << "missing line feed";
  const std::string_view line = text.substr(0, end);
  // Without a line feed the rest is taken whole and text becomes empty, so the walk still ends
  // after the failed check.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// "0x" and exactly `digits` upper-case hex digits.
std::uint64_t parseHex(std::string_view text, std::size_t digits) {
  EXPECT_EQ(text.substr(0, 2), "0x") << text;
  // Removing more characters than the view holds is undefined, so a text shorter than the prefix
  // is removed whole.
  text.remove_prefix(std::min<std::size_t>(2, text.size()));
  EXPECT_EQ(text.size(), digits) << text;
  // from_chars also accepts lower-case digits, so the upper-case rule needs its own check. The
  // prefix has to be gone by now, because from_chars doesn't accept "0x".
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string_view::npos) << text;
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// Plain decimal: digits only, no leading zero.
std::uint64_t parseDecimal(std::string_view text) {
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string_view::npos) << text;
  // A lone "0" passes, while "07" fails.
  EXPECT_TRUE(text.size() == 1 || text[0] != '0') << text;
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The walk over the report and the walk over the map advance together, so a missing, extra or
// reordered field fails at the first label that differs.
template <typename Map>
class ReportOfLayout : public ::testing::Test {
 protected:
  using Reg = typename Map::Reg;
  using Storage = typename Reg::Storage;

  // Reads the report of `word` back, checking every value against the
  // literal map: the word, each byte, and each field by its label.
  static void readBack(Storage word) {
    SCOPED_TRACE(::testing::Message() << "word 0x" << std::hex << std::uint64_t{word});
    // The string must outlive the views below, which all point into it.
    const std::string report = reportOf(Reg{word});
    std::string_view text = report;
    constexpr std::size_t kBytes = sizeof(Storage);

    std::string_view line = nextLine(text);
    // A failed ASSERT returns from readBack alone, so the calling test goes on to the next word.
    ASSERT_EQ(line.substr(0, 6), "Word: ");
    EXPECT_EQ(parseHex(line.substr(6), 2 * kBytes), word);

    line = nextLine(text);
    ASSERT_EQ(line.substr(0, 6), "Bytes:");
    line.remove_prefix(6);
    for (std::size_t i = 0; i < kBytes; ++i) {
      ASSERT_EQ(line.substr(0, 1), " ");
      // Each byte takes five characters, as in " 0x34", and byte i is bits 8i to 8i + 7 of the
      // word, lowest byte first.
      EXPECT_EQ(parseHex(line.substr(1, 4), 2), (std::uint64_t{word} >> (8 * i)) & 0xFF)
          << "byte" << i + 1;
      line.remove_prefix(std::min<std::size_t>(5, line.size()));
    }
    EXPECT_EQ(line, "");
    EXPECT_EQ(nextLine(text), "Config:");

    std::size_t next = 0;  // the map entry the next label must name
    // The fields may spread over any number of lines, up to the empty one. A truncated report ends
    // the loop too, since nextLine returns an empty line when nothing is left.
    for (line = nextLine(text); !line.empty(); line = nextLine(text)) {
      ASSERT_EQ(line.substr(0, 2), "  ");
      line.remove_prefix(2);
      for (bool more = true; more;) {
        // Without a comma find returns npos, so substr takes the rest of the line as the last item
        // and the inner loop ends.
        const std::size_t comma = line.find(", ");
        const std::string_view item = line.substr(0, comma);
        more = comma != std::string_view::npos;
        line.remove_prefix(more ? comma + 2 : line.size());

        const std::size_t colon = item.find(": ");
        ASSERT_NE(colon, std::string_view::npos) << item;
        // This bound must be checked before the map is indexed below.
        ASSERT_LT(next, Map::map.size()) << "extra field " << item;
        const auto& entry = Map::map[next++];
        ASSERT_EQ(item.substr(0, colon), entry.name);
        const std::string_view value = item.substr(colon + 2);
        const std::uint64_t mask = entry.mask;
        const std::uint64_t expected = (word & mask) >> std::countr_zero(mask);
        const int bits = std::popcount(mask);
        // Hex fields are padded to their full width, rounded up to whole digits: 12 bits need (12
        // + 3) / 4 = 3 digits, and 8 bits need 2. Decimal fields aren't padded.
        EXPECT_EQ(entry.hex ? parseHex(value, static_cast<std::size_t>((bits + 3) / 4))
                            : parseDecimal(value),
                  expected)
            << entry.name;
      }
    }
    EXPECT_EQ(next, Map::map.size()) << "fields missing from the report";
    EXPECT_EQ(text, "") << "text after the empty last line";
  }
};

using Layouts = ::testing::Types<test_layouts::Config, test_layouts::Wide64, test_layouts::Whole64,
                                 test_layouts::Small16, test_layouts::Tiny8, test_layouts::Odd32>;
TYPED_TEST_SUITE(ReportOfLayout, Layouts);

TYPED_TEST(ReportOfLayout, EveryValueReadsBackAsTheMapGivesIt) {
  using Storage = typename TestFixture::Storage;
  constexpr unsigned kBits = std::numeric_limits<Storage>::digits;
  this->readBack(0);
  this->readBack(std::numeric_limits<Storage>::max());
  // One bit at a time shows which field each bit belongs to, including bits that no field prints.
  for (unsigned bit = 0; bit < kBits; ++bit) {
    this->readBack(static_cast<Storage>(std::uint64_t{1} << bit));
  }
  // A nonzero fixed seed keeps the sequence from sticking at zero and makes a failure repeatable.
  std::uint64_t state = 0x2545F4914F6CDD1D;
  for (int i = 0; i < 500; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    this->readBack(static_cast<Storage>(state));
  }
}

TYPED_TEST(ReportOfLayout, AllOnesTakesTheWholeCapacity) {
  using Reg = typename TestFixture::Reg;
  // All ones puts each field at its largest value, so the decimal fields have the most digits they
  // can have. The hex fields keep their width for any word.
  const std::string longest = reportOf(Reg{std::numeric_limits<typename Reg::Storage>::max()});
  EXPECT_EQ(longest.size(), cfgreg::reportCapacity<Reg>);
  if (cfgreg::reportSizeIsFixed<Reg>) {
    EXPECT_EQ(reportOf(Reg{}).size(), cfgreg::reportCapacity<Reg>);
  } else {
    // With a field above 9 the size varies: Whole64's value takes 20 digits at all ones and 1 at
    // zero, a report 19 bytes shorter.
    EXPECT_LT(reportOf(Reg{}).size(), cfgreg::reportCapacity<Reg>);
  }
}

// A fixed-size report is written by filling a prepared text; it must give
// the same bytes as writing the report in order.
template <typename Map>
class FixedReportOfLayout : public ::testing::Test {};
using FixedLayouts =
    ::testing::Types<test_layouts::Config, test_layouts::Small16, test_layouts::Tiny8>;
TYPED_TEST_SUITE(FixedReportOfLayout, FixedLayouts);

TYPED_TEST(FixedReportOfLayout, FilledTextEqualsTheReportWrittenInOrder) {
  using Reg = typename TypeParam::Reg;
  static_assert(cfgreg::reportSizeIsFixed<Reg>);
  std::uint64_t state = 0x9E3779B97F4A7C15;
  for (int i = 0; i < 500; ++i) {
    state = state * 6364136223846793005U + 1442695040888963407U;
    // The low bits of this kind of generator repeat after few steps, so the shift drops 17 of them
    // before the cast keeps what the storage holds.
    const Reg reg{static_cast<typename Reg::Storage>(state >> 17)};
    cfgreg::ReportBuffer<Reg> inOrder{};
    // The in-order writer is called directly because reportOf goes through writeRegisterBreakdown,
    // which picks the prepared text for these layouts.
    const std::size_t size = cfgreg::report_detail::writeSequential(reg, inOrder);
    EXPECT_EQ(reportOf(reg), std::string(inOrder.data(), size));
  }
}

TEST(ReportSize, IsFixedExactlyWhenEveryDecimalFieldIsOneDigit) {
  // These are checked while compiling, so a broken rule stops the build instead of failing at run
  // time.
  static_assert(cfgreg::reportCapacity<ConfigRegister> == 299);
  static_assert(cfgreg::reportSizeIsFixed<ConfigRegister>);
  static_assert(cfgreg::reportSizeIsFixed<test_layouts::Small16::Reg>);
  static_assert(cfgreg::reportSizeIsFixed<test_layouts::Tiny8::Reg>);
  static_assert(!cfgreg::reportSizeIsFixed<test_layouts::Wide64::Reg>, "Count goes to 1023");
  static_assert(!cfgreg::reportSizeIsFixed<test_layouts::Whole64::Reg>);
  static_assert(!cfgreg::reportSizeIsFixed<test_layouts::Odd32::Reg>, "Level goes to 15");
}

// Which writer each register's reports take: both give the same bytes, so
// only this tells the prepared text from the writer in order.
TEST(ReportSize, AFixedSizeReportFillsAPreparedText) {
  using cfgreg::report_detail::writeFixed;
  using cfgreg::report_detail::writeSequential;
  static_assert(cfgreg::reportWriter<ConfigRegister> == &writeFixed<ConfigRegister>);
  using Tiny = test_layouts::Tiny8::Reg;
  static_assert(cfgreg::reportWriter<Tiny> == &writeFixed<Tiny>);
  using Odd = test_layouts::Odd32::Reg;
  // The cast fixes the function type that the address is taken as, so the two pointers can be
  // compared.
  static_assert(cfgreg::reportWriter<Odd> ==
                static_cast<cfgreg::ReportWriter<Odd>>(&writeSequential<Odd>));
}

struct Golden {
  std::uint64_t word;
  std::string_view text;
};

TEST(ReportOfOtherLayouts, PrintsTheExactLines) {
  // Count starts at bit 41: the bytes 0xFE and 0x07 give it seven and three set bits, so 1023.
  // Across takes half of 0x1A and half of 0x50, giving 0xA5.
  EXPECT_EQ(reportOf(test_layouts::Wide64::Reg{0x8107FE1A50000ABC}),
            "Word: 0x8107FE1A50000ABC\n"
            "Bytes: 0xBC 0x0A 0x00 0x50 0x1A 0xFE 0x07 0x81\n"
            "Config:\n"
            "  Low: 0xABC, Across: 0xA5\n"
            "  Flag: 0, Count: 1023, Top: 129\n"
            "\n");
  // Bit 41 alone must give Count 1 and leave its neighbours 0. Low and Across still print all
  // their zero digits.
  EXPECT_EQ(reportOf(test_layouts::Wide64::Reg{0x0000020000000000}),
            "Word: 0x0000020000000000\n"
            "Bytes: 0x00 0x00 0x00 0x00 0x00 0x02 0x00 0x00\n"
            "Config:\n"
            "  Low: 0x000, Across: 0x00\n"
            "  Flag: 0, Count: 1, Top: 0\n"
            "\n");
  // The largest 64-bit value has 20 decimal digits, the longest a field can print.
  EXPECT_EQ(reportOf(test_layouts::Whole64::Reg{~std::uint64_t{0}}),
            "Word: 0xFFFFFFFFFFFFFFFF\n"
            "Bytes: 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF\n"
            "Config:\n"
            "  Value: 18446744073709551615\n"
            "\n");
  // The low byte 0xA6 splits into Level 0xA and Mode 6, and bit 15 gives Ready.
  EXPECT_EQ(reportOf(test_layouts::Small16::Reg{0x80A6}),
            "Word: 0x80A6\n"
            "Bytes: 0xA6 0x80\n"
            "Config:\n"
            "  Mode: 6, Level: 0xA\n"
            "  Ready: 1\n"
            "\n");
  EXPECT_EQ(reportOf(test_layouts::Tiny8::Reg{0x7D}),
            "Word: 0x7D\n"
            "Bytes: 0x7D\n"
            "Config:\n"
            "  Speed: 1, On: 1\n"
            "\n");
}

// The whole report, computed by the compiler.
constexpr auto compileTimeReport(std::uint32_t word) {
  cfgreg::ReportBuffer<ConfigRegister> text{};
  const std::size_t size = cfgreg::writeRegisterBreakdown(ConfigRegister{word}, text);
  // The buffer is returned by value along with its size, since a view of it would point to a local
  // that is gone.
  return std::pair{text, size};
}
// A named constant keeps the buffer alive for the string_view in the check below.
constexpr auto kReport = compileTimeReport(0xFFFF1234);
static_assert(kReport.second == 299);
static_assert(std::string_view(kReport.first.data(), kReport.second) ==
              "Word: 0xFFFF1234\n"
              "Bytes: 0x34 0x12 0xFF 0xFF\n"
              "Config:\n"
              "  Reserved: 0x1234\n"
              "  Enable: 1, InterruptEnable: 1, ModeSelect: 1, ClockSource: 1, ClockDivider: 7\n"
              "  Reset: 1, DataDirection: 1, PullUpEnable: 1, PowerDown: 1, DiagnosticEnable: 1\n"
              "  FilterEnable: 1, OutputDrive: 1, InputInvert: 1, ReservedBit: 1\n"
              "\n");

constexpr auto compileTimeWideReport() {
  cfgreg::ReportBuffer<test_layouts::Wide64::Reg> text{};
  // 40 has two digits, between Count's shortest and longest forms, so the text after it must move
  // up without padding.
  const std::size_t size = cfgreg::writeRegisterBreakdown(
      test_layouts::Wide64::Reg{}.with(test_layouts::Wide::Count, 40), text);
  return std::pair{text, size};
}
// Each call makes its own temporary, and both last until the end of the whole expression, so the
// view stays valid while it is compared.
static_assert(std::string_view(compileTimeWideReport().first.data(), compileTimeWideReport().second)
                  .ends_with("  Flag: 0, Count: 40, Top: 0\n\n"));

// A pipe whose read end does not block, and a fully buffered stream on its
// write end.
class BufferedPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::array<int, 2> fds{};
    // Without O_NONBLOCK, reading the empty pipe would wait forever, as the write end stays open
    // during the test.
    ASSERT_EQ(::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK), 0);
    readEnd_ = fds[0];
    // From here the stream owns the write end, and fclose closes it as well.
    stream_ = ::fdopen(fds[1], "w");  // NOLINT(cppcoreguidelines-owning-memory): closed in TearDown
    ASSERT_NE(stream_, nullptr);
    // The buffer must be set before the first write. At 4096 bytes it holds both reports of the
    // test with room to spare, so a full buffer can't cause a flush.
    ASSERT_EQ(std::setvbuf(stream_, nullptr, _IOFBF, 4096), 0);
  }
  void TearDown() override {
    // The stream closes first: fclose may still write buffered text, and a write to a pipe with no
    // reader raises SIGPIPE. The null and -1 defaults let this run after a SetUp that stopped
    // halfway.
    if (stream_ != nullptr) std::fclose(stream_);  // NOLINT(cppcoreguidelines-owning-memory)
    if (readEnd_ >= 0) ::close(readEnd_);
  }
  [[nodiscard]] std::FILE* stream() const { return stream_; }
  // Everything that has reached the pipe so far.
  [[nodiscard]] std::string arrived() const {
    std::string data;
    std::array<char, 1024> buf{};
    for (ssize_t n = 0; (n = ::read(readEnd_, buf.data(), buf.size())) > 0;) {
      data.append(buf.data(), static_cast<std::size_t>(n));
    }
    // The loop should end because the pipe is empty, not because of end of file or another error.
    EXPECT_EQ(errno, EAGAIN);
    return data;
  }

 private:
  std::FILE* stream_ = nullptr;
  int readEnd_ = -1;
};

TEST_F(BufferedPipe, PrintingNeverFlushes) {
  const ConfigRegister config{0x4A9C00AB};
  const test_layouts::Wide64::Reg wide{0x0123456789ABCDEF};
  cfgreg::printRegisterBreakdown(config, stream());
  cfgreg::printRegisterBreakdown(wide, stream());
  // Reading here, before the fflush, is the point of the test: a flush inside either print call
  // would already have put text in the pipe.
  EXPECT_EQ(arrived(), "") << "the report reached the pipe before the stream was flushed";
  ASSERT_EQ(std::fflush(stream()), 0);
  // The earlier read took nothing, so both reports must arrive now, whole and in print order.
  EXPECT_EQ(arrived(), reportOf(config) + reportOf(wide));
}

}  // namespace
