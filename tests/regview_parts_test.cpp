// regview's parts on their own: numbers, operands, name suggestions and the
// line reader.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "line_reader.hpp"
#include "number.hpp"
#include "operands.hpp"
#include "output.hpp"

namespace {

using regview::NumberError;
using regview::OperandError;
using regview::parseNumber;

struct NumberCase {
  std::string_view text;
  std::uint64_t value;
  NumberError error;
};

TEST(RegviewNumber, ReadsEachRadixAndRejectsTheRest) {
  const auto cases = std::to_array<NumberCase>({
      {"0", 0, NumberError::None},
      {"4294967295", 4294967295, NumberError::None},
      {"007", 7, NumberError::None},  // decimal, not octal
      {"010", 10, NumberError::None},
      {"0x1234abCD", 0x1234ABCD, NumberError::None},
      {"0X00ff", 0xFF, NumberError::None},
      {"0b1011", 11, NumberError::None},
      {"0B0", 0, NumberError::None},
      {"18446744073709551615", 18446744073709551615U, NumberError::None},
      {"0xFFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFF, NumberError::None},
      {"18446744073709551616", 0, NumberError::TooLarge},
      {"0x10000000000000000", 0, NumberError::TooLarge},
      {"99999999999999999999999999", 0, NumberError::TooLarge},
      {"", 0, NumberError::Empty},
      {"-1", 0, NumberError::Negative},
      {"-0x5", 0, NumberError::Negative},
      {"-9", 0, NumberError::Negative},
      {"-f", 0, NumberError::Malformed},  // a hex letter is no digit of a negative number
      {"-a5", 0, NumberError::Malformed},
      {"-", 0, NumberError::Malformed},
      {"--fields", 0, NumberError::Malformed},
      {"0x", 0, NumberError::Malformed},
      {"0b", 0, NumberError::Malformed},
      {"0b102", 0, NumberError::Malformed},
      {"0x1G", 0, NumberError::Malformed},
      {"12x", 0, NumberError::Malformed},
      {"+5", 0, NumberError::Malformed},
      {"1.5", 0, NumberError::Malformed},
      {" 5", 0, NumberError::Malformed},
      {"5 ", 0, NumberError::Malformed},
      {"0o17", 0, NumberError::Malformed},
      {std::string_view("1\0", 2), 0, NumberError::Malformed},
  });
  for (const NumberCase& c : cases) {
    const regview::Number n = parseNumber(c.text);
    EXPECT_EQ(n.error, c.error) << "'" << c.text << "'";
    EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
  }
}

static_assert(parseNumber("0x00700000").value == 0x00700000);

struct OperandCase {
  std::vector<std::string_view> operands;
  std::uint32_t word;        // the result, when every operand is good
  OperandError::Kind error;  // of the first bad operand
  std::string_view message;  // describe() of it
};

TEST(RegviewOperands, ApplyInOrderOrStopAtTheFirstBadOne) {
  using Kind = OperandError::Kind;
  const auto cases = std::to_array<OperandCase>({
      {{"0xFFFFFFFF", "byte1=0x11", "Reserved=0x1234", "Enable=1"}, 0xFFFF1234, Kind::None, ""},
      {{"Enable=1"}, 0x00010000, Kind::None, ""},
      {{"Reserved=0x1234", "byte1=0x11"}, 0x00001211, Kind::None, ""},
      {{"ClockDivider=7", "word=0x12"}, 0x00000012, Kind::None, ""},
      {{"byte4=0b10000000", "ReservedBit=0"}, 0, Kind::None, ""},
      {{"word=4294967295"}, 0xFFFFFFFF, Kind::None, ""},
      {{"ClockDivider=8"},
       0,
       Kind::ValueTooWide,
       "'ClockDivider=8': the value is too wide: ClockDivider is 3 bits, 0 to 7"},
      {{"byte2=0x100"},
       0,
       Kind::ValueTooWide,
       "'byte2=0x100': the value is too wide: byte2 is 8 bits, 0 to 255"},
      {{"Reserved=99999999999999999999"},
       0,
       Kind::ValueTooWide,
       "'Reserved=99999999999999999999': the value is too wide: Reserved is 16 bits, 0 to 65535"},
      {{"0x100000000"},
       0,
       Kind::WordTooWide,
       "'0x100000000': the WORD is too wide: word is 32 bits, 0 to 4294967295"},
      {{"99999999999999999999"},
       0,
       Kind::WordTooWide,
       "'99999999999999999999': the WORD is too wide: word is 32 bits, 0 to 4294967295"},
      {{"word=0x100000000"},
       0,
       Kind::ValueTooWide,
       "'word=0x100000000': the value is too wide: word is 32 bits, 0 to 4294967295"},
      {{"Enabel=1"},
       0,
       Kind::UnknownName,
       "'Enabel=1': unknown name 'Enabel'; did you mean 'Enable'?"},
      {{"enable=1"},
       0,
       Kind::UnknownName,
       "'enable=1': unknown name 'enable'; did you mean 'Enable'?"},
      {{"Byte3=1"}, 0, Kind::UnknownName, "'Byte3=1': unknown name 'Byte3'; did you mean 'byte3'?"},
      {{"wrod=1"}, 0, Kind::UnknownName, "'wrod=1': unknown name 'wrod'; did you mean 'word'?"},
      {{"CLOCKDIVIDER=1"},
       0,
       Kind::UnknownName,
       "'CLOCKDIVIDER=1': unknown name 'CLOCKDIVIDER'; did you mean 'ClockDivider'?"},
      // Suggestions that need an insertion, a deletion, or edits up to the
      // allowance of a third of the name (4 for ClockDivider, 5 for
      // DiagnosticEnable), and none past it.
      {{"Enabl=1"},
       0,
       Kind::UnknownName,
       "'Enabl=1': unknown name 'Enabl'; did you mean 'Enable'?"},
      {{"Rst=1"}, 0, Kind::UnknownName, "'Rst=1': unknown name 'Rst'; did you mean 'Reset'?"},
      {{"Enablee=1"},
       0,
       Kind::UnknownName,
       "'Enablee=1': unknown name 'Enablee'; did you mean 'Enable'?"},
      {{"ClockDiv=1"},
       0,
       Kind::UnknownName,
       "'ClockDiv=1': unknown name 'ClockDiv'; did you mean 'ClockDivider'?"},
      {{"ClockDi=1"},
       0,
       Kind::UnknownName,
       "'ClockDi=1': unknown name 'ClockDi'; names are word, the bytes and the fields of regview "
       "--fields"},
      {{"DiagnosticEnableXXXXX=1"},
       0,
       Kind::UnknownName,
       "'DiagnosticEnableXXXXX=1': unknown name 'DiagnosticEnableXXXXX'; did you mean "
       "'DiagnosticEnable'?"},
      {{"DiagnosticEnableXXXXXX=1"},
       0,
       Kind::UnknownName,
       "'DiagnosticEnableXXXXXX=1': unknown name 'DiagnosticEnableXXXXXX'; names are word, the "
       "bytes and the fields of regview --fields"},
      // A tie: 'Reserd' is two edits from Reserved and from Reset; the
      // first in the report's order wins, not the shorter or the later.
      {{"Reserd=1"},
       0,
       Kind::UnknownName,
       "'Reserd=1': unknown name 'Reserd'; did you mean 'Reserved'?"},
      {{"Frobnicate="},
       0,
       Kind::UnknownName,
       "'Frobnicate=': unknown name 'Frobnicate'; names are word, the bytes and the fields of "
       "regview --fields"},
      {{"Frobnicate=1"},
       0,
       Kind::UnknownName,
       "'Frobnicate=1': unknown name 'Frobnicate'; names are word, the bytes and the fields of "
       "regview --fields"},
      {{"Reserved="}, 0, Kind::NoValue, "'Reserved=': no VALUE after '='"},
      {{"=5"}, 0, Kind::NoName, "'=5': no NAME before '='"},
      {{"="}, 0, Kind::NoName, "'=': no NAME before '='"},
      {{"Reserved=-1"}, 0, Kind::BadValue, "'Reserved=-1': the value must not be negative"},
      {{"Reserved=1=2"},
       0,
       Kind::BadValue,
       "'Reserved=1=2': the value is not a number (decimal, 0x hexadecimal or 0b binary)"},
      {{"-5"}, 0, Kind::BadWord, "'-5': the WORD must not be negative"},
      {{"--fields"},
       0,
       Kind::BadWord,
       "'--fields': not a WORD; options go on the command line, before the operands"},
      {{"-f"},
       0,
       Kind::BadWord,
       "'-f': not a WORD; options go on the command line, before the operands"},
      {{"Reserved=-a"},
       0,
       Kind::BadValue,
       "'Reserved=-a': the value is not a number (decimal, 0x hexadecimal or 0b binary)"},
      {{"byte9=1"},
       0,
       Kind::UnknownName,
       "'byte9=1': unknown name 'byte9'; the bytes are byte1 to byte4"},
      {{""}, 0, Kind::BadWord, "'': the WORD is empty"},
      {{"0x"},
       0,
       Kind::BadWord,
       "'0x': the WORD is not a number (decimal, 0x hexadecimal or 0b binary)"},
      {{"Enable"}, 0, Kind::BadWord, "'Enable': not a WORD; to write this view give Enable=VALUE"},
      {{"0x12", "0x34"},
       0,
       Kind::SecondWord,
       "'0x34': only the first operand may be a WORD; the others are NAME=VALUE"},
      {{"Enable=1", "5", "ClockDivider=9"},
       0,
       Kind::SecondWord,
       "'5': only the first operand may be a WORD; the others are NAME=VALUE"},
      {{"Enab\x1b[31mle=1"},
       0,
       Kind::UnknownName,
       "'Enab\\x1B[31mle=1': unknown name 'Enab\\x1B[31mle'; names are word, the bytes and the "
       "fields of regview --fields"},
      {{"Enab\x7Fle=1"},
       0,
       Kind::UnknownName,
       "'Enab\\x7Fle=1': unknown name 'Enab\\x7Fle'; did you mean 'Enable'?"},
  });
  for (const OperandCase& c : cases) {
    regview::OperandSet set;
    bool good = true;
    for (const std::string_view operand : c.operands) {
      if (!set.add(operand)) {
        good = false;
        break;
      }
    }
    const std::string_view first = c.operands.front();
    EXPECT_EQ(set.error().kind, c.error) << first;
    EXPECT_EQ(regview::describe(set.error()), c.message) << first;
    if (c.error == Kind::None) {
      EXPECT_TRUE(good);
      EXPECT_EQ(set.value().word(), c.word) << first;
    }
  }
}

TEST(RegviewOperands, LongOperandsAreShownCutShort) {
  const std::string operand = std::string(5000, 'A') + "=1";
  regview::OperandSet set;
  EXPECT_FALSE(set.add(operand));
  const std::string message = regview::describe(set.error());
  EXPECT_EQ(message, "'" + std::string(64, 'A') + "...': unknown name '" + std::string(64, 'A') +
                         "...'; names are word, the bytes and the fields of regview --fields");
}

TEST(RegviewOperands, ANameOfExactlyTheShownLengthIsNotCut) {
  const std::string operand = std::string(64, 'A') + "=1";
  regview::OperandSet set;
  EXPECT_FALSE(set.add(operand));
  EXPECT_EQ(regview::describe(set.error()),
            "'" + std::string(64, 'A') + "...': unknown name '" + std::string(64, 'A') +
                "'; names are word, the bytes and the fields of regview --fields");
}

TEST(RegviewOperands, EveryViewIsNamedAsTheReportAndTheByteViewName) {
  for (std::size_t i = 0; i < regview::targetCount; ++i) {
    const regview::Target t = regview::targetAt(i);
    EXPECT_EQ(regview::targetByName(regview::targetName(t)), t) << regview::targetName(t);
  }
  EXPECT_EQ(regview::targetCount, 20U);  // word, four bytes, fifteen fields
  EXPECT_EQ(regview::targetByName("byte5"), std::nullopt);
  EXPECT_EQ(regview::targetByName("Word"), std::nullopt);
}

// The fast path for a line that is a hex WORD alone: taken only for "0x" or
// "0X", one to eight hex digits and a line feed, with at least eleven bytes
// to look at; then it gives what the operand parser gives for the line.
void expectQuickAgrees(std::string_view bytes) {
  const std::optional<regview::QuickLine> quick = regview::quickLine(bytes);
  const std::string_view line = bytes.substr(0, bytes.find('\n'));
  const std::string_view digits = line.substr(std::min<std::size_t>(2, line.size()));
  const bool shape = bytes.size() >= 11 && line.size() < bytes.size() &&
                     (line.starts_with("0x") || line.starts_with("0X")) && !digits.empty() &&
                     digits.size() <= 8 &&
                     digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  ASSERT_EQ(quick.has_value(), shape) << testing::PrintToString(std::string(bytes));
  if (!shape) return;
  regview::OperandSet set;
  EXPECT_TRUE(set.add(line));
  EXPECT_EQ(quick->size, line.size());
  EXPECT_EQ(quick->reg, set.value()) << line;
}

TEST(RegviewQuickLine, TakesAHexWordAloneAsTheOperandParserReadsIt) {
  for (const std::string_view bytes : {
           "0x12345678\n0x1\n",
           "0X00ff\n0x12345",
           "0xabcDEF09\nnext",
           "0x0\n\n\n\n\n\n\n\n",
           "0xFFFFFFFF\n",
           "0x123456789\n",  // nine digits
           "0x\n12345678\n",
           "0x12\r\n0x3456",
           "0x12 \n0x3456",
           "0x12#\n0x3456",
           "0x1g\n0x34567",
           "0x12345678",   // no line feed seen yet
           "0x1234567\n",  // a whole line, but fewer than eleven bytes
           "1234\n0x34567",
           "0b1010\n0x3456",
           " 0x12\n0x3456",
           "x0x12\n0x3456",
           "00x12\n0x3456",
       }) {
    expectQuickAgrees(bytes);
  }
}

// Every byte at every digit's place, the bytes next to the ranges of
// digits and letters and those that differ from a digit only in the top
// bit among them.
TEST(RegviewQuickLine, AgreesWithTheOperandParserForEveryByteAtEveryPlace) {
  for (std::size_t place = 2; place < 10; ++place) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::string bytes = "0x89abCDEF\n0x1\n";
      bytes[place] = static_cast<char>(byte);
      expectQuickAgrees(bytes);
    }
  }
}

// The fast path for a dump's addresses and words: "0x" or "0X", one to
// sixteen hex digits and `end`, with eleven bytes to look at (nineteen past
// eight digits); then it reads what parseNumber reads.
void expectWideAgrees(std::string_view bytes, char end) {
  const std::optional<regview::WideHex> wide = regview::wideHexThen(bytes, end);
  const std::size_t stop = bytes.find(end);
  const std::string_view number = bytes.substr(0, stop);
  const std::string_view digits = number.substr(std::min<std::size_t>(2, number.size()));
  const bool shape = stop != std::string_view::npos &&
                     (number.starts_with("0x") || number.starts_with("0X")) && !digits.empty() &&
                     digits.size() <= 16 &&
                     digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos &&
                     bytes.size() >= (digits.size() <= 8 ? 11U : 19U);
  ASSERT_EQ(wide.has_value(), shape) << testing::PrintToString(std::string(bytes));
  if (!shape) return;
  EXPECT_EQ(wide->size, number.size());
  EXPECT_EQ(wide->value, parseNumber(number).value) << number;
}

TEST(RegviewWideHex, ReadsUpToSixteenDigitsAsParseNumberDoes) {
  for (const std::string_view bytes : {
           "0x40004004 0x1\n",
           "0x123456789 0x1\n",         // nine digits
           "0xFFFFFFFFFFFFFFFF 0x1\n",  // sixteen
           "0x0000000000000001 0x1\n",
           "0x10000000000000000 0x\n",  // seventeen
           "0x123456789 0x",            // too few bytes past the first eight digits
           "0x12345678 0x",             // eight digits: eleven bytes are enough
           "0x1234567 ",                // ten bytes
           "0x12345678\t0x1\n0x2\n",
           "0x1234567g9 0x1\n0x2\n",
           "0x12345678g 0x1\n0x2\n",
           "0X1 0x12345678\n",
           "0x 0x12345678\n",
       }) {
    expectWideAgrees(bytes, ' ');
  }
}

TEST(RegviewWideHex, AgreesWithParseNumberForEveryByteAtEveryPlace) {
  for (std::size_t place = 0; place < 18; ++place) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::string bytes = "0x0123456789abCDEF 0x1\n";
      bytes[place] = static_cast<char>(byte);
      expectWideAgrees(bytes, ' ');
    }
  }
}

// A source that hands out `input` in pieces of the given sizes, then fails
// with `error` if it is set, else ends.
struct ChunkedSource {
  std::string input;
  std::vector<std::size_t> sizes;
  int error = 0;
  std::size_t at = 0;
  std::size_t piece = 0;
  long operator()(char* to, std::size_t most) {
    if (at == input.size()) return error != 0 ? -error : 0;
    std::size_t n = sizes.empty() ? input.size() : sizes[piece++ % sizes.size()];
    n = std::min({n, most, input.size() - at});
    std::memcpy(to, std::string_view(input).substr(at).data(), n);
    at += n;
    return static_cast<long>(n);
  }
};

// Every line of `input` read in pieces of `sizes`, as "number:text",
// "number:too long", or "error N" at the end.
std::vector<std::string> readLines(const std::string& input, std::vector<std::size_t> sizes,
                                   int error = 0) {
  regview::LineReader reader{ChunkedSource{input, std::move(sizes), error}};
  std::vector<std::string> lines;
  for (;;) {
    const regview::Line line = reader.next();
    switch (line.status) {
      case regview::Line::Status::Text:
        lines.push_back(std::to_string(line.number) + ":" + std::string(line.text));
        break;
      case regview::Line::Status::TooLong:
        lines.push_back(std::to_string(line.number) + ":too long");
        break;
      case regview::Line::Status::Error:
        lines.push_back("error " + std::to_string(line.error));
        return lines;
      case regview::Line::Status::End: return lines;
    }
  }
}

// A JSON string: quotes, controls and bidi controls escaped, the rest of
// UTF-8 as it is, a byte that is not UTF-8 (a file's name may have one)
// as U+FFFD.
TEST(RegviewJson, StringsEscapeWhatATerminalWouldActOnAndBytesThatAreNotUtf8) {
  const auto cases = std::to_array<std::pair<std::string_view, std::string_view>>({
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\t\n\r\x01\x7F", R"("\t\n\r\u0001\u007f")"},
      {"caf\xC3\xA9 \xE2\x80\xAE \xC2\x9B", "\"caf\xC3\xA9 \\u202e \\u009b\""},
      {"x\xFFy\xC3", R"("x\ufffdy\ufffd")"},
  });
  for (const auto& [text, json] : cases) {
    std::string out;
    regview::json::appendString(out, text);
    EXPECT_EQ(out, json) << text;
  }
}

TEST(RegviewLineReader, SplitsLinesWhateverThePiecesTheInputComesIn) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string input;
    Lines lines;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const auto cases = std::to_array<Case>({
      {"", {}},
      {"\n", {"1:"}},
      {"a\nb\n", {"1:a", "2:b"}},
      {"a\nb", {"1:a", "2:b"}},  // a last line without a line feed
      {"a\r\nb\r\n\r\n", {"1:a", "2:b", "3:"}},
      {"a\rb\r\r\n", {"1:a\rb\r"}},  // only the one CR before the LF goes
      {"\r", {"1:"}},
      {std::string("x\0y\n", 4), {std::string("1:x\0y", 5)}},
      // A byte order mark at the very start is dropped, nowhere else.
      {bom + "a\n" + bom + "b", {"1:a", "2:" + bom + "b"}},
      {bom, {"1:"}},
      {bom.substr(0, 2) + "a", {"1:" + bom.substr(0, 2) + "a"}},
      {"\n" + bom, {"1:", "2:" + bom}},
  });
  for (const Case& c : cases) {
    for (const std::vector<std::size_t>& sizes :
         {std::vector<std::size_t>{}, std::vector<std::size_t>{1},
          std::vector<std::size_t>{2, 3}}) {
      EXPECT_EQ(readLines(c.input, sizes), c.lines)
          << "input of " << c.input.size() << " bytes, pieces of " << sizes.size();
    }
  }
}

TEST(RegviewLineReader, LinesOverTheLimitAreSkippedAndCounted) {
  const std::string atLimit(regview::maxLine, 'a');
  const std::string overLimit(regview::maxLine + 1, 'b');
  const std::string huge(200000, 'c');
  const std::string input = atLimit + "\n" + overLimit + "\n" + atLimit + "\r\n" + huge + "\r\n" +
                            "next\n" + overLimit + "\r\n" + huge;
  const std::vector<std::string> want{"1:" + atLimit, "2:too long", "3:" + atLimit, "4:too long",
                                      "5:next",       "6:too long", "7:too long"};
  for (const std::vector<std::size_t>& sizes :
       {std::vector<std::size_t>{}, std::vector<std::size_t>{1},
        std::vector<std::size_t>{4095, 4097, 65536}}) {
    EXPECT_EQ(readLines(input, sizes), want) << sizes.size();
  }
}

TEST(RegviewLineReader, ReportsAFailingSourceAfterTheLinesBeforeIt) {
  EXPECT_EQ(readLines("a\nb", {1}, EIO), (std::vector<std::string>{"1:a", "error 5"}));
}

// A file size limit makes write() stop short of what it was given and fail
// on the next call: flush() must go on after the short write, and report
// that failure. Run in a child process, which alone gets the limit.
[[noreturn]] void flushPastAFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{1000, 1000};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::FILE* file = std::tmpfile();  // NOLINT(cppcoreguidelines-owning-memory): _Exit frees it
  regview::Output out(::fileno(file));
  out.write(std::string(5000, 'x'));
  const bool flushed = out.flush();
  const bool wroteToTheLimit = ::lseek(::fileno(file), 0, SEEK_END) == 1000;
  std::_Exit(!flushed && out.error() == EFBIG && wroteToTheLimit ? 0 : 1);
}

// A text much larger than the buffer, after a few bytes already in it,
// must arrive whole and in order. Run in a child process with an alarm, so
// that a write loop that makes no progress fails instead of hanging.
[[noreturn]] void writeManyBuffersWorth() {
  ::alarm(10);
  std::string text = "head\n";
  for (std::size_t i = 0; text.size() < 5 * regview::Output::capacity + 123; ++i) {
    text += std::to_string(i) + "\n";
  }
  std::FILE* file = std::tmpfile();  // NOLINT(cppcoreguidelines-owning-memory): _Exit frees it
  regview::Output out(::fileno(file));
  out.write(std::string_view(text).substr(0, 5));
  out.write(std::string_view(text).substr(5));
  const bool flushed = out.flush();
  std::string written(text.size() + 1, '\0');
  std::rewind(file);
  written.resize(std::fread(written.data(), 1, written.size(), file));
  std::_Exit(flushed && written == text ? 0 : 1);
}

TEST(RegviewOutputDeathTest, WritesATextManyTimesItsBuffer) {
  EXPECT_EXIT(writeManyBuffersWorth(), ::testing::ExitedWithCode(0), "");
}

TEST(RegviewOutputDeathTest, AShortWriteIsFollowedUpAndItsFailureKept) {
  EXPECT_EXIT(flushPastAFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
