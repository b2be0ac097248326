// Runs the built regview program: command lines and standard inputs with
// their exact output, errors and exit status; a round trip through the
// report; and what happens when the output cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program_case.hpp"
#include "program_runner.hpp"
#include "register/register_breakdown.hpp"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::Stdout;

// Members other than the input keep RunOptions' defaults, so a test that needs more, such as
// holdInputOpen or sigpipeIgnored, takes this result and sets them before the run.
RunOptions withInput(std::string input) {
  RunOptions options;
  // The parameter is taken by value and moved on, so a long text such as that of manyLines is
  // handed over without another copy.
  options.input = std::move(input);
  return options;
}

// The library's report of `word`, which every regview report must be.
std::string report(std::uint32_t word) {
  // The array is only storage. The string ends where writeRegisterBreakdown says the text ends, so
  // no terminating NUL is needed and zeros left in the array don't get into the comparison.
  cfgreg::ReportBuffer<cfgreg::ConfigRegister> text{};
  return {text.data(), cfgreg::writeRegisterBreakdown(cfgreg::ConfigRegister{word}, text)};
}

// A word as "0x" and eight hex digits.
std::string hexWord(std::uint32_t word) {
  // Room for exactly "0x", eight digits and the NUL that snprintf adds: 2 + 8 + 1 = 11. The value
  // is padded with zeros, so 0x12 becomes 0x00000012.
  std::array<char, 11> text{};
  std::snprintf(text.data(), text.size(), "0x%08X", word);
  return text.data();
}

// Ends the message for each mistake on the command line, where the status is 2. Errors in lines of
// standard input and failed reads or writes come without it, so those expectations must not add
// it.
constexpr std::string_view kTryHelp = "Try 'regview --help' for more information.\n";

// Typed out in full rather than built from the library's table, so a change to a field there shows
// up here. The columns agree with each other: ClockDivider at bits 20-22 has mask 7 << 20 =
// 0x00700000, and as byte3 starts at bit 16 it is bits 4-6 of that byte. Spaces count, since the
// whole text is compared.
constexpr std::string_view kFields =
    "Reserved          bits 0-15   width 16  mask 0x0000FFFF  byte1, byte2\n"
    "Enable            bit 16      width 1   mask 0x00010000  byte3 bit 0\n"
    "InterruptEnable   bit 17      width 1   mask 0x00020000  byte3 bit 1\n"
    "ModeSelect        bit 18      width 1   mask 0x00040000  byte3 bit 2\n"
    "ClockSource       bit 19      width 1   mask 0x00080000  byte3 bit 3\n"
    "ClockDivider      bits 20-22  width 3   mask 0x00700000  byte3 bits 4-6\n"
    "Reset             bit 23      width 1   mask 0x00800000  byte3 bit 7\n"
    "DataDirection     bit 24      width 1   mask 0x01000000  byte4 bit 0\n"
    "PullUpEnable      bit 25      width 1   mask 0x02000000  byte4 bit 1\n"
    "PowerDown         bit 26      width 1   mask 0x04000000  byte4 bit 2\n"
    "DiagnosticEnable  bit 27      width 1   mask 0x08000000  byte4 bit 3\n"
    "FilterEnable      bit 28      width 1   mask 0x10000000  byte4 bit 4\n"
    "OutputDrive       bit 29      width 1   mask 0x20000000  byte4 bit 5\n"
    "InputInvert       bit 30      width 1   mask 0x40000000  byte4 bit 6\n"
    "ReservedBit       bit 31      width 1   mask 0x80000000  byte4 bit 7\n";

using Case = testing_support::ProgramCase;

// A row holds the test's name, the arguments, standard input, then the expected output, errors and
// status. Status 2 goes with a bad command line, which prints no report at all. Status 1 goes with
// bad input lines, where the good lines around them are still reported, and with a --diff that
// finds a difference. In the byte order mark row the literals are split after \xBF because a hex
// escape takes in every hex digit that follows, here the 0 of 0x12.
std::vector<Case> cases() {
  // A std::string, because the rows join it to literals with +, which a string_view doesn't offer
  // for them.
  const std::string tryHelp(kTryHelp);
  // Writes apply from left to right to a word that starts at zero. In LaterWriteWins, word=0x12
  // replaces all that Reserved and byte1 wrote, then Enable=1 sets bit 16: 0x00010012. In
  // EveryRadix, 0b101 gives 5, byte2 adds 0xAB00 and byte4=255 adds 0xFF000000: 0xFF00AB05. The
  // length limit leaves out the line ending: 4 + 4092 = 4096 bytes pass even with "\r\n" after
  // them, and 4 + 4093 = 4097 do not.
  return {
      // Composing a value on the command line.
      {"WordAlone", {"0xFFFF1234"}, "", report(0xFFFF1234), "", 0},
      {"WritesInOrder",
       {"0xFFFFFFFF", "byte1=0x11", "Reserved=0x1234", "Enable=1"},
       "",
       report(0xFFFF1234),
       "",
       0},
      {"StartsFromZero", {"ClockDivider=5", "ReservedBit=1"}, "", report(0x80500000), "", 0},
      {"LaterWriteWins",
       {"Reserved=0x1234", "byte1=0x11", "word=0x12", "Enable=1"},
       "",
       report(0x00010012),
       "",
       0},
      {"EveryRadix", {"0b101", "byte2=0XaB", "byte4=255"}, "", report(0xFF00AB05), "", 0},
      {"DoubleDashEndsOptions", {"--", "0x12"}, "", report(0x12), "", 0},
      {"OptionsAfterOperands",
       {"0x12", "--fields"},
       "",
       "",
       "regview: --fields takes no operands\n" + tryHelp,
       2},

      // A bad operand: one line naming it and the rule, nothing on stdout.
      {"UnknownName",
       {"Enabel=1"},
       "",
       "",
       "regview: 'Enabel=1': unknown name 'Enabel'; did you mean 'Enable'?\n" + tryHelp,
       2},
      {"TooWideForTheField",
       {"0x12", "ClockDivider=8"},
       "",
       "",
       "regview: 'ClockDivider=8': the value is too wide: ClockDivider is 3 bits, 0 to 7\n" +
           tryHelp,
       2},
      {"WordOver32Bits",
       {"0x100000000"},
       "",
       "",
       "regview: '0x100000000': the WORD is too wide: word is 32 bits, 0 to 4294967295\n" + tryHelp,
       2},
      {"Negative",
       {"--", "-5"},
       "",
       "",
       "regview: '-5': the WORD must not be negative\n" + tryHelp,
       2},
      {"Empty", {""}, "", "", "regview: '': the WORD is empty\n" + tryHelp, 2},
      {"Malformed",
       {"Reserved=12x"},
       "",
       "",
       "regview: 'Reserved=12x': the value is not a number (decimal, 0x hexadecimal or 0b "
       "binary)\n" +
           tryHelp,
       2},
      {"NoValue", {"Reserved="}, "", "", "regview: 'Reserved=': no VALUE after '='\n" + tryHelp, 2},
      {"NoName", {"=5"}, "", "", "regview: '=5': no NAME before '='\n" + tryHelp, 2},
      {"SecondWord",
       {"0x12", "0x34"},
       "",
       "",
       "regview: '0x34': only the first operand may be a WORD; the others are NAME=VALUE\n" +
           tryHelp,
       2},
      {"UnknownOption",
       {"--frobnicate"},
       "",
       "",
       "regview: unrecognized option '--frobnicate'\n" + tryHelp,
       2},
      {"UnknownShortOption", {"-x"}, "", "", "regview: invalid option -- 'x'\n" + tryHelp, 2},
      {"OptionWithArgument",
       {"--fields=yes"},
       "",
       "",
       "regview: option '--fields' doesn't allow an argument\n" + tryHelp,
       2},

      // --svg: its writes are checked as a report's are.
      {"SvgOfABadWrite",
       {"--svg", "Enabel=1"},
       "",
       "",
       "regview: 'Enabel=1': unknown name 'Enabel'; did you mean 'Enable'?\n" + tryHelp,
       2},
      {"SvgWithDiff",
       {"--svg", "--diff", "1", "2"},
       "",
       "",
       "regview: --svg and --diff cannot be used together\n" + tryHelp,
       2},

      // --diff, --fields, --help, --version.
      {"DiffEqual", {"--diff", "0x12", "18"}, "", "", "", 0},
      {"DiffInReportOrderAndRadix",
       {"--diff", "0xFFFFFF11", "0xFFDE1234"},
       "",
       "word: 0xFFFFFF11 -> 0xFFDE1234\n"
       "byte1: 0x11 -> 0x34\n"
       "byte2: 0xFF -> 0x12\n"
       "byte3: 0xFF -> 0xDE\n"
       "Reserved: 0xFF11 -> 0x1234\n"
       "Enable: 1 -> 0\n"
       "ClockDivider: 7 -> 5\n",
       "",
       1},
      {"DiffNeedsTwoWords",
       {"--diff", "0x12"},
       "",
       "",
       "regview: --diff needs two WORDs\n" + tryHelp,
       2},
      {"DiffTakesOnlyTwoWords",
       {"--diff", "0x12", "0x34", "0x56"},
       "",
       "",
       "regview: --diff needs two WORDs\n" + tryHelp,
       2},
      {"DiffTakesNoWrites",
       {"--diff", "0x12", "Enable=1"},
       "",
       "",
       "regview: 'Enable=1': --diff takes two WORDs, not NAME=VALUE\n" + tryHelp,
       2},
      {"DiffTakesNoNames",
       {"--diff", "Enable", "0x1"},
       "",
       "",
       "regview: 'Enable': --diff takes two WORDs, not a NAME\n" + tryHelp,
       2},
      {"DiffBadWord",
       {"--diff", "0x12", "0x1FFFFFFFF"},
       "",
       "",
       "regview: '0x1FFFFFFFF': the WORD is too wide: word is 32 bits, 0 to 4294967295\n" + tryHelp,
       2},
      {"DiffAndFields",
       {"--diff", "--fields"},
       "",
       "",
       "regview: --diff and --fields cannot be used together\n" + tryHelp,
       2},
      {"Fields", {"--fields"}, "", std::string(kFields), "", 0},
      {"Version", {"--version"}, "", "regview (bit-manip) " BIT_MANIP_VERSION "\n", "", 0},

      // Standard input: one report per line.
      {"LinesOfOperands",
       {},
       "0x12\n\n# a comment\n   # an indented one\n \t \nEnable=1\tReset=1\r\n0xFFFF1234",
       report(0x12) + report(0x00810000) + report(0xFFFF1234),
       "",
       0},
      {"NoInputNoOutput", {}, "", "", "", 0},
      {"BadLinesAreReportedAndSkipped",
       {},
       "0x12\nClockDivider=9\n0x34\n0x1 0x2\r\nbyte5=1\n0x56\n",
       report(0x12) + report(0x34) + report(0x56),
       "regview: line 2: 'ClockDivider=9': the value is too wide: ClockDivider is 3 bits, 0 to 7\n"
       "regview: line 4: '0x2': only the first operand may be a WORD; the others are NAME=VALUE\n"
       "regview: line 5: 'byte5=1': unknown name 'byte5'; the bytes are byte1 to byte4\n",
       1},
      {"LineAtTheLimit", {}, "0x12" + std::string(4092, ' ') + "\r\n", report(0x12), "", 0},
      {"LineOverTheLimit",
       {},
       "0x12" + std::string(4093, ' ') + "\n0x34\n" + std::string(100000, '9') + "\n0x56",
       report(0x34) + report(0x56),
       "regview: line 1: longer than 4096 bytes\nregview: line 3: longer than 4096 bytes\n",
       1},
      {"CommentsAfterOperands",
       {},
       "0x12 # the reset value\n\t# alone\n0x34\t#\n",
       report(0x12) + report(0x34),
       "",
       0},
      {"ViewNameWithoutValue",
       {"Enable=1", "Enable"},
       "",
       "",
       "regview: 'Enable': not a WORD; to write this view give Enable=VALUE\n" + tryHelp,
       2},
      {"OneBitField",
       {"Enable=2"},
       "",
       "",
       "regview: 'Enable=2': the value is too wide: Enable is 1 bit, 0 to 1\n" + tryHelp,
       2},
      {"NegativeLooksLikeAnOption",
       {"-1"},
       "",
       "",
       "regview: invalid option -- '1'; numbers are never negative\n" + tryHelp,
       2},
      {"NegativeZeroLooksLikeAnOption",
       {"-0"},
       "",
       "",
       "regview: invalid option -- '0'; numbers are never negative\n" + tryHelp,
       2},
      {"NegativeNineLooksLikeAnOption",
       {"-9"},
       "",
       "",
       "regview: invalid option -- '9'; numbers are never negative\n" + tryHelp,
       2},
      {"OptionAfterDoubleDash",
       {"--", "--fields"},
       "",
       "",
       "regview: '--fields': not a WORD; options go on the command line, before the operands\n" +
           tryHelp,
       2},
      {"LoneDashIsNoWord",
       {"-"},
       "",
       "",
       "regview: '-': the WORD is not a number (decimal, 0x hexadecimal or 0b binary); with no "
       "operands, regview reads standard input\n" +
           tryHelp,
       2},
      {"DashesOnInputLines",
       {},
       "-\n--fields\n",
       "",
       "regview: line 1: '-': the WORD is not a number (decimal, 0x hexadecimal or 0b binary)\n"
       "regview: line 2: '--fields': not a WORD; options go on the command line, before the "
       "operands\n",
       1},
      {"ByteOrderMarkOnlyAtTheStart",
       {},
       "\xEF\xBB\xBF"
       "0x12\n\xEF\xBB\xBF"
       "0x34\n",
       report(0x12),
       "regview: line 2: '\\xEF\\xBB\\xBF0x34': the WORD is not a number (decimal, 0x "
       "hexadecimal or 0b binary)\n",
       1},
      {"ControlCharactersAreEscaped",
       {},
       "\x1b]0;owned\x07=1\n",
       "",
       "regview: line 1: '\\x1B]0;owned\\x07=1': unknown name '\\x1B]0;owned\\x07'; names are "
       "word, the bytes and the fields of regview --fields\n",
       1},
  };
}

// Holds no state of its own: each row of cases() is one parameter and starts its own run of the
// program, so rows can't affect each other and may stand in any order.
class RegviewCase : public ::testing::TestWithParam<Case> {};

// REGVIEW_PATH must be defined by the build as the path of the program under test.
TEST_P(RegviewCase, GivesTheExactOutputErrorsAndStatus) {
  testing_support::expectRun(REGVIEW_PATH, GetParam());
}

// The last argument makes each test's name from its row. GoogleTest wants such names unique and
// made of letters, digits and underscores, so a new row needs a name of that kind that no other
// row has.
INSTANTIATE_TEST_SUITE_P(Table, RegviewCase, ::testing::ValuesIn(cases()),
                         testing_support::caseName);

// Only the first line and the mention of --diff are fixed, so the rest of the help can be reworded
// without touching this test. Help that was asked for is not an error: status 0 and nothing on
// standard error.
TEST(Regview, HelpGoesToStandardOutput) {
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: regview [WORD] [NAME=VALUE]...\n")) << run.out;
  EXPECT_NE(run.out.find("--diff"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// The lambda is called on the spot to build the options within the call. A message that took its
// prefix from argv[0] would begin with the path set here, not with "regview".
TEST(Regview, NamesItselfRegviewWhateverItWasStartedAs) {
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, {"--nope", "0x1"}, [] {
    RunOptions options;
    options.argv0 = "/opt/tools/bin/rv";
    return options;
  }());
  EXPECT_EQ(run.err, "regview: unrecognized option '--nope'\n" + std::string(kTryHelp));
  EXPECT_EQ(run.status, 2);
}

TEST(Regview, AFileGivenAsAWordGetsAHintToReadIt) {
  // mkstemp writes the name it chose over the six X's, so the path has to be in a writable array
  // and not in a literal.
  std::array<char, 32> path{"/tmp/regview-words-XXXXXX"};
  const int fd = ::mkstemp(path.data());
  // The descriptor isn't needed, only a file that exists under this name. It is closed before the
  // assertion, which leaves the test at once if no file was made.
  if (fd >= 0) ::close(fd);
  ASSERT_GE(fd, 0);
  const std::string file(path.data());
  // The file has to exist while the program runs, since the hint depends on what the operand
  // names. It is therefore removed only after all three runs, yet before the checks.
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, {file});
  // As a second operand the file breaks another rule, the one on where a WORD may stand, but the
  // same hint must follow.
  const auto second = runProgram(REGVIEW_PATH, Stdout::Pipe, {"0x1", file});
  // A directory exists too, but can't usefully be redirected into the program, so this run must
  // give the plain message with no hint.
  const auto directory = runProgram(REGVIEW_PATH, Stdout::Pipe, {"/"});
  ::unlink(file.c_str());
  // The hint continues the line of the error itself, which is why it starts with a semicolon and
  // why the messages below have no newline before it.
  const std::string hint = "; to read the file, give it as standard input: regview < '" + file +
                           "'\n" + std::string(kTryHelp);
  EXPECT_EQ(run.err, "regview: '" + file +
                         "': the WORD is not a number (decimal, 0x hexadecimal or 0b binary)" +
                         hint);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(second.err, "regview: '" + file +
                            "': only the first operand may be a WORD; the others are NAME=VALUE" +
                            hint);
  EXPECT_EQ(directory.err,
            "regview: '/': the WORD is not a number (decimal, 0x hexadecimal or 0b binary)\n" +
                std::string(kTryHelp));
}

TEST(Regview, AFailedReadIsReportedAndExitsOne) {
  RunOptions options;
  options.inputPath = "/";  // a directory: read() fails with EISDIR
  // With no operands the program turns to standard input, so the failing read is reached.
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, options);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "regview: read error: Is a directory\n");
  // The status is 1 and not 2, because the command line itself was in order.
  EXPECT_EQ(run.status, 1);
}

TEST(Regview, ErrorsFollowTheReportsBeforeThem) {
  RunOptions options = withInput("0x1\nbad\n0x2\n");
  options.stderrToStdout = true;
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, options);
  EXPECT_EQ(run.out, report(1) +
                         "regview: line 2: 'bad': the WORD is not a number (decimal, 0x "
                         "hexadecimal or 0b binary)\n" +
                         report(2));
  EXPECT_EQ(run.status, 1);
}

TEST(Regview, AnswersEachLineBeforeReadingTheNext) {
  testing_support::Conversation regview(REGVIEW_PATH);
  // Reports of this register all have the same length, since its decimal fields are at most 3 bits
  // wide and so show one digit. The capacity is therefore the exact number of bytes to wait for.
  constexpr std::size_t kSize = cfgreg::reportCapacity<cfgreg::ConfigRegister>;
  regview.send("0x1\n");
  // The input is still open here, so this report arrives only if the program writes out what it
  // holds before it waits for more. One that kept it until its buffer was full or the input ended
  // would fail.
  EXPECT_EQ(regview.receive(kSize, std::chrono::seconds(10)), report(1));
  regview.send("Enable=1\n");
  // The expected word is 0x10000 and not 0x10001: a line starts from zero and takes nothing over
  // from the line before.
  EXPECT_EQ(regview.receive(kSize, std::chrono::seconds(10)), report(0x10000));
  EXPECT_EQ(regview.finish(), 0);
}

// The fast path for hex words alone against the general path, which a
// comment after each line forces: the same reports, errors, line numbers
// and status, over enough lines to fill the output buffer a few times.
// Other lines come between (every 7th), and a few bad ones, which flush
// the output: few enough that the buffer fills up between them, inside
// runs of fast lines too.
TEST(Regview, HexWordsAloneGiveWhatTheGeneralPathGives) {
  // A mix of short hex words, an upper-case 0X, mixed-case digits, other radixes, a leading tab
  // and a line with a write, to make the program change between its two paths in the middle of the
  // input.
  const std::vector<std::string> good{"0x0", "0X00ff", "0xabcDEF09",    "4660",      "0b101",
                                      "0x1", "\t0x12", "0x12 Enable=1", "0xFFFFFFFF"};
  // Near misses of a hex word: too many digits, a letter past f, or no digits after the prefix. A
  // fast path that accepted one, or gave it another message, would differ from the general path.
  const std::vector<std::string> bad{"0x123456789", "0x1234567g", "0x", "0x100000000",
                                     "0xFFFFFFFF0"};
  std::string fast;
  std::string general;
  // The start of a xorshift sequence. It must not be zero, since shifts and XORs of zero give zero
  // again. Being fixed, it gives the same lines on every run, so a failure can be repeated.
  std::uint32_t state = 0x2545F491;
  for (std::size_t i = 1; i <= 1500; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::string line = i % 400 == 0 ? bad[(i / 400) % bad.size()]
                             : i % 7 == 0 ? good[(i / 7) % good.size()]
                                          : hexWord(state);
    fast += line + "\n";
    general += line + " #\n";
  }
  const auto quick = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, withInput(fast));
  const auto slow = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, withInput(general));
  // 1500 lines less the 3 bad ones leave 1497 reports of one fixed size. Changing the number of
  // lines or the step of 400 changes this figure.
  EXPECT_EQ(quick.out.size(), 1497 * cfgreg::reportCapacity<cfgreg::ConfigRegister>);
  // Compared as a bool, so a mismatch doesn't print both long outputs.
  EXPECT_TRUE(quick.out == slow.out);
  EXPECT_EQ(quick.err, slow.err);
  EXPECT_NE(quick.err.find("line 400: '0x1234567g': the WORD is not a number"), std::string::npos)
      << quick.err;
  EXPECT_EQ(quick.status, slow.status);
}

// The field values of a report, given back as NAME=VALUE operands.
std::string operandsFrom(std::string_view report) {
  std::string operands;
  const std::size_t config = report.find("Config:\n");
  // 8 is the length of "Config:\n", newline included.
  std::string_view rest = report.substr(config + 8);
  for (std::size_t colon = 0; (colon = rest.find(": ")) != std::string_view::npos;) {
    std::size_t nameStart = rest.find_last_of(" ,", colon);
    // No space or comma before the colon means that the name starts the remaining text.
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    // A comma or newline must follow each value, the last one too, because this position also says
    // how much text to drop before the next search.
    const std::size_t valueEnd = rest.find_first_of(",\n", colon);
    operands += std::string(rest.substr(nameStart, colon - nameStart)) + "=" +
                std::string(rest.substr(colon + 2, valueEnd - colon - 2)) + " ";
    // The delimiter stays at the front of the rest, where the backward search for the next name
    // can stop at it or at a space after it.
    rest.remove_prefix(valueEnd);
  }
  return operands;
}

// Works because the fields together cover all 32 bits: a bit that belonged to no field would be
// lost on the way back, and the second report would differ. Zero and all ones put each field at
// its lowest and highest value; the 300 others mix them.
TEST(Regview, ReportValuesGivenBackRebuildTheWord) {
  std::vector<std::uint32_t> words{0, 0xFFFFFFFF};
  std::uint32_t state = 0x2545F491;
  for (int i = 0; i < 300; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    words.push_back(state);
  }
  std::string input;
  for (const std::uint32_t w : words) input += std::to_string(w) + "\n";
  const auto first = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, withInput(input));
  ASSERT_EQ(first.status, 0) << first.err;

  std::string rebuild;
  constexpr std::size_t kSize = cfgreg::reportCapacity<cfgreg::ConfigRegister>;
  // Has to hold before the output is cut into slices: substr throws when it starts past the end,
  // and a report of another length would shift all slices after it.
  ASSERT_EQ(first.out.size(), words.size() * kSize);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Each report becomes one line of writes with no WORD. As a line starts from zero, the writes
    // alone must give the whole word.
    rebuild += operandsFrom(std::string_view(first.out).substr(i * kSize, kSize)) + "\n";
  }
  const auto second = runProgram(REGVIEW_PATH, Stdout::Pipe, {}, withInput(rebuild));
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
}

// Enough lines to fill the output buffer many times over: decimal words,
// which take the general path, or hex words, which take the fast one.
std::string manyLines(bool hex) {
  std::string input;
  // The two forms carry the same values, 0 to 19999, so the runs differ only in how the words are
  // spelled.
  for (std::uint32_t i = 0; i < 20000; ++i) input += (hex ? hexWord(i) : std::to_string(i)) + "\n";
  return input;
}

TEST(RegviewOutput, AFullDiskIsReportedOnceAndExitsOne) {
  // Both input paths are tried, as each must notice the failed write. The flag is printed with a
  // failure to tell which one it was.
  for (const bool hex : {false, true}) {
    const auto run = runProgram(REGVIEW_PATH, Stdout::Full, {}, withInput(manyLines(hex)));
    // A status means something only if the program ended by itself and not by a signal, so this is
    // checked first.
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1) << hex;
    // An exact match, so a second message from a later write or from the final flush would fail
    // the test.
    EXPECT_EQ(run.err, "regview: write error: No space left on device\n") << hex;
  }
}

TEST(RegviewOutput, AFailedWriteStopsTheReadingAtOnce) {
  RunOptions options = withInput("0x12\n");
  // One short line doesn't fill the output buffer, so the write fails when the program flushes
  // before it waits for more. As the input isn't closed, a program that ignored the failure would
  // go on waiting for a line that doesn't come.
  options.holdInputOpen = true;
  const auto run = runProgram(REGVIEW_PATH, Stdout::Full, {}, options);
  EXPECT_TRUE(run.endedWithInputOpen) << "it waited for more input after the write failed";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "regview: write error: No space left on device\n");
}

TEST(RegviewOutput, NoBadLineIsReportedAfterAFailedWrite) {
  const auto run = runProgram(REGVIEW_PATH, Stdout::Full, {}, withInput("0x12\nbad\nworse\n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "regview: write error: No space left on device\n");
}

TEST(RegviewOutput, DiffExitsTwoWhenItCannotWriteTheDifference) {
  const auto run = runProgram(REGVIEW_PATH, Stdout::Full, {"--diff", "1", "2"});
  // For --diff a status of 1 says that the words differ, so a failure needs another one; a script
  // could otherwise take a full disk for an answer.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "regview: write error: No space left on device\n");
}

TEST(RegviewOutput, AClosedOutputIsReportedOnce) {
  // Here the word is an operand, so this covers a failed write outside the reading of standard
  // input.
  const auto run = runProgram(REGVIEW_PATH, Stdout::Closed, {"0x12"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "regview: write error: Bad file descriptor\n");
}

TEST(RegviewOutput, AReaderThatGoesAwayEndsTheRunQuietly) {
  for (const bool hex : {false, true}) {
    const auto killed = runProgram(REGVIEW_PATH, Stdout::BrokenPipe, {}, withInput(manyLines(hex)));
    // The signal ends the process inside its write, so there is no exit status to check, only that
    // nothing was printed.
    EXPECT_FALSE(killed.exited) << "SIGPIPE at its default ends the run, as for other filters";
    EXPECT_EQ(killed.err, "");
    RunOptions options = withInput(manyLines(hex));
    // With SIGPIPE ignored the write returns an error instead. The program then has to stop by
    // itself with status 1, and unlike with a full disk it prints no message.
    options.sigpipeIgnored = true;
    const auto ignored = runProgram(REGVIEW_PATH, Stdout::BrokenPipe, {}, options);
    ASSERT_TRUE(ignored.exited);
    EXPECT_EQ(ignored.status, 1) << hex;
    EXPECT_EQ(ignored.err, "") << hex;
  }
}

}  // namespace
