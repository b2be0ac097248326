// Memory as debuggers print it (gdb's x/Nwx, OpenOCD's mdw and their
// kin), read by regview --svd from standard input: the lines' bytes, the
// lines of other forms left to the other readers, and what the reports
// of the registers in them are.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "memory_lines.hpp"
#include "program_runner.hpp"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::Stdout;

TEST(MemoryLines, GdbAndOpenOcdDumpsGiveTheirBytes) {
  struct Row {
    std::string_view line;
    std::uint64_t address;
    std::string bytes;
  };
  for (const Row& row : std::initializer_list<Row>{
           {"0x40004000:\t0x00000301\t0x00000012", 0x40004000,
            std::string("\x01\x03\0\0\x12\0\0\0", 8)},
           {"0x20000010 <buffer+16>:\t0x0102\t0xa0b0", 0x20000010, "\x02\x01\xb0\xa0"},
           {"0x8000 <std::vector<int>::push_back(int const&)+4>:\t0x01", 0x8000, "\x01"},
           {"0x40004000: 00000301 00000012 ", 0x40004000, std::string("\x01\x03\0\0\x12\0\0\0", 8)},
           {"  0x10: 01 02 03  # a comment", 0x10, "\x01\x02\x03"},
           {"0x0: 0123456789abcdef", 0, "\xef\xcd\xab\x89\x67\x45\x23\x01"},
       }) {
    const auto m = regview::memoryLine(row.line);
    ASSERT_TRUE(m) << row.line;
    EXPECT_EQ(m->error, "") << row.line;
    EXPECT_EQ(m->address, row.address) << row.line;
    EXPECT_EQ(m->bytes, row.bytes) << row.line;
  }
}

TEST(MemoryLines, OtherLinesAreNotTakenAndBadValuesAreNamed) {
  for (const std::string_view other :
       {"0x40004000 0x1", "UART0.CTRL 0x1", "0x40004000", "1234: 00", "0x1 <label: 00", ""}) {
    EXPECT_FALSE(regview::memoryLine(other)) << other;
  }
  struct Row {
    std::string_view line;
    std::string error;
  };
  for (const Row& row : std::initializer_list<Row>{
           {"0x10:", "'0x10': no values after it"},
           {"0x10: 0x1",
            "'0x1': a value of 1 digits; a byte has 2, a half word 4, a word 8, a "
            "double word 16"},
           {"0x10: 0x01 0x0002",
            "'0x0002': not as wide as '0x01'; all values of a line have one "
            "width"},
           {"0x10: 01 0x02", "'0x02': not a hex value as '01' is"},
           {"0x10: 0x01 0", "'0': not a hex value as '0x01' is"},
           {"0x10: 0x01 zz", "'zz': not a hex value as '0x01' is"},
           {"0xFFFFFFFFFFFFFFFF: 00 00",
            "'0xFFFFFFFFFFFFFFFF': the values run past the last "
            "address"},
       }) {
    const auto m = regview::memoryLine(row.line);
    ASSERT_TRUE(m) << row.line;
    EXPECT_EQ(m->error, row.error) << row.line;
  }
}

// regview --svd regview.svd with `input`.
testing_support::RunResult decode(const std::string& input) {
  RunOptions options;
  options.input = input;
  return runProgram(REGVIEW_PATH, Stdout::Pipe, {"--svd", SVD_DIR "/regview.svd"}, options);
}

TEST(MemoryLines, EachRegisterWhollyInALineGetsTheReportOfItsWord) {
  // The same words as ADDRESS WORD lines, which regview has read all along.
  const auto expected = decode(
      "0x40004004 0x0001\n"                 // UART0.CTRL, 16 bits
      "0x2000 0xAB\n"                       // FIFO.DATA32 and FIFO.DATA8, its low byte
      "0x40010010 0x7\n0x40010014 0x5\n");  // TIM.CH[1].CCR and CNT
  ASSERT_EQ(expected.status, 0) << expected.err;
  const auto run = decode(
      "0x40004004:\t0x0001\t0x0000\n"  // gdb's x/2hx: 0x40004006 holds no register
      "0x2000 <fifo>:\t0x000000ab\n"
      "0x40010010: 07 00 00 00 05 00 00 00\n");  // OpenOCD's mdb
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected.out);
}

TEST(MemoryLines, ALineThatHoldsNoRegisterSaysWhere) {
  const std::string file = SVD_DIR "/regview.svd";
  const auto run = decode(
      "0x40034030:\t0x00000301\t0x00000012\n"
      "0x40004004:\t0x01\n"
      "0x40004004: 0x01 0x0001\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "regview: line 1: " + file +
                " has no register at 0x40034030..0x40034037; regview --svd FILE --list gives "
                "them\n"
                "regview: line 2: " +
                file +
                " has no register at 0x40004004 that the line holds whole: UART0.CTRL is 2 "
                "bytes\n"
                "regview: line 3: '0x0001': not as wide as '0x01'; all values of a line have one "
                "width\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
