// The breakdown report: exact lines for chosen words, and its fixed shape
// for any word.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "register/register_breakdown.hpp"

namespace {

using cfgreg::ConfigRegister;

// The report as written to a memory stream.
std::string render(ConfigRegister reg, int times = 1) {
  // The report goes straight into this string's own storage. 4096 bytes leave ample room: one
  // report is 299 bytes, and the longest render here, two reports, is 598.
  std::string text(4096, '\0');
  std::FILE* out = fmemopen(text.data(), text.size(), "w");
  // The failure comes back as text, so the caller's comparison fails and shows the reason.
  if (out == nullptr) {
    return "fmemopen failed";
  }
  for (int i = 0; i < times; ++i) {
    cfgreg::printRegisterBreakdown(reg, out);
  }
  // The position must be read before fclose ends the stream, and it also counts bytes still in the
  // stream's buffer. Those bytes are certain to be in the string once fclose has flushed them, so
  // the cut to length comes last.
  const long written = std::ftell(out);
  std::fclose(out);  // NOLINT(cppcoreguidelines-owning-memory): a C stream, closed here
  // ftell returns -1 on failure, which becomes an empty report here instead of a huge unsigned
  // size.
  text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
  return text;
}

struct ReportCase {
  std::uint32_t word;
  const char* lines;
};

// As a trace, 0x12345678 prints its bytes lowest first and its low half as Reserved 0x5678.
// ClockDivider comes from bits 20 to 22: 0x12345678 >> 20 is 0x123, whose low three bits give 3.
constexpr auto kReports = std::to_array<ReportCase>({
    {0xFFFF1234,
     "Word: 0xFFFF1234\n"
     "Bytes: 0x34 0x12 0xFF 0xFF\n"
     "Config:\n"
     "  Reserved: 0x1234\n"
     "  Enable: 1, InterruptEnable: 1, ModeSelect: 1, ClockSource: 1, ClockDivider: 7\n"
     "  Reset: 1, DataDirection: 1, PullUpEnable: 1, PowerDown: 1, DiagnosticEnable: 1\n"
     "  FilterEnable: 1, OutputDrive: 1, InputInvert: 1, ReservedBit: 1\n"
     "\n"},
    {0x00000000,
     "Word: 0x00000000\n"
     "Bytes: 0x00 0x00 0x00 0x00\n"
     "Config:\n"
     "  Reserved: 0x0000\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 0\n"
     "  Reset: 0, DataDirection: 0, PullUpEnable: 0, PowerDown: 0, DiagnosticEnable: 0\n"
     "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 0\n"
     "\n"},
    {0x00000012,
     "Word: 0x00000012\n"
     "Bytes: 0x12 0x00 0x00 0x00\n"
     "Config:\n"
     "  Reserved: 0x0012\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 0\n"
     "  Reset: 0, DataDirection: 0, PullUpEnable: 0, PowerDown: 0, DiagnosticEnable: 0\n"
     "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 0\n"
     "\n"},
    {0x00500000,
     "Word: 0x00500000\n"
     "Bytes: 0x00 0x00 0x50 0x00\n"
     "Config:\n"
     "  Reserved: 0x0000\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 5\n"
     "  Reset: 0, DataDirection: 0, PullUpEnable: 0, PowerDown: 0, DiagnosticEnable: 0\n"
     "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 0\n"
     "\n"},
    {0x12345678,
     "Word: 0x12345678\n"
     "Bytes: 0x78 0x56 0x34 0x12\n"
     "Config:\n"
     "  Reserved: 0x5678\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 1, ClockSource: 0, ClockDivider: 3\n"
     "  Reset: 0, DataDirection: 0, PullUpEnable: 1, PowerDown: 0, DiagnosticEnable: 0\n"
     "  FilterEnable: 1, OutputDrive: 0, InputInvert: 0, ReservedBit: 0\n"
     "\n"},
    {0x80000000,
     "Word: 0x80000000\n"
     "Bytes: 0x00 0x00 0x00 0x80\n"
     "Config:\n"
     "  Reserved: 0x0000\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 0\n"
     "  Reset: 0, DataDirection: 0, PullUpEnable: 0, PowerDown: 0, DiagnosticEnable: 0\n"
     "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 1\n"
     "\n"},
    {0x4A9C00AB,
     "Word: 0x4A9C00AB\n"
     "Bytes: 0xAB 0x00 0x9C 0x4A\n"
     "Config:\n"
     "  Reserved: 0x00AB\n"
     "  Enable: 0, InterruptEnable: 0, ModeSelect: 1, ClockSource: 1, ClockDivider: 1\n"
     "  Reset: 1, DataDirection: 0, PullUpEnable: 1, PowerDown: 0, DiagnosticEnable: 1\n"
     "  FilterEnable: 0, OutputDrive: 0, InputInvert: 1, ReservedBit: 0\n"
     "\n"},
});

TEST(RegisterBreakdown, PrintsTheExactLinesForEachWord) {
  for (const ReportCase& c : kReports) {
    // One side is a std::string, so the comparison is by content, not by pointer.
    EXPECT_EQ(render(ConfigRegister{c.word}), c.lines) << "word 0x" << std::hex << c.word;
  }
}

TEST(RegisterBreakdown, IsAlwaysEightLinesAnd299Bytes) {
  std::uint32_t word = 1;
  // Unsigned arithmetic wraps at 32 bits, so this generator gives the same 200 words in each run.
  for (int i = 0; i < 200; ++i, word = word * 1664525U + 1013904223U) {
    // The modulo keeps the shift below the type's 32 bits, and 200 rounds reach each single bit at
    // least six times.
    for (const std::uint32_t w : {word, ~word, std::uint32_t{1} << (i % 32)}) {
      const std::string text = render(ConfigRegister{w});
      // The size can't vary because ClockDivider, the widest decimal field, ends at 7 and stays
      // one digit. Line by line: 17 + 27 + 8 + 19 + 80 + 81 + 66 + 1 = 299.
      EXPECT_EQ(text.size(), 299U) << std::hex << w;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8) << std::hex << w;
      EXPECT_EQ(text.find('\r'), std::string::npos);
    }
  }
}

TEST(RegisterBreakdown, PrintingTwiceGivesTheSameReportTwice) {
  const ConfigRegister reg{0xFFFF1234};
  const std::string once = render(reg);
  // Both reports go through one stream, so anything the first call left behind would show in the
  // second.
  EXPECT_EQ(render(reg, 2), once + once);
  EXPECT_EQ(reg.word(), 0xFFFF1234U);
}

}  // namespace
