// Runs the built regview program on a device's registers (--svd FILE):
// decode, compose, --diff, --fields, --list and --check, standard input
// and --json, with exact output, errors and exit status; files that do not
// load; and a long register dump read through the fast path against the
// same lines decoded one at a time on the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "program_case.hpp"
#include "program_runner.hpp"
#include "xml_tree.hpp"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::Stdout;

// Ends the error text of a wrong command line, which exits 2. The rows leave it out for errors
// numbered by an input line, for a --list pattern that matches nothing, and for a file that cannot
// be read or loaded, so a new row has to choose by the kind of error and not by the exit status
// alone.
constexpr std::string_view kTryHelp = "Try 'regview --help' for more information.\n";

// A file of tests/svd.
std::string svdFile(std::string_view name) { return std::string(SVD_DIR "/").append(name); }

// regview's arguments for the demo device (or `file`): --svd FILE, then `args`.
std::vector<std::string> onMap(std::vector<std::string> args,
                               const std::string& file = svdFile("regview.svd")) {
  // The parameter is taken by value, so the caller's list stays as it was. Putting the pair in
  // front leaves the order of the operands and modes untouched, and onMap({}) gives just --svd
  // FILE, which makes the program read lines from standard input.
  args.insert(args.begin(), {"--svd", file});
  return args;
}

// The parts one after another.
std::string cat(std::initializer_list<std::string_view> parts) {
  // The parts are views, so strings, literals and temporaries can be mixed in one call. A
  // temporary such as std::to_string(line) lives until the end of the caller's full expression,
  // which is long enough because the bytes are copied here. An empty list gives an empty string.
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

using Case = testing_support::ProgramCase;

// Builds the table behind RegviewMapCase. A row holds, in order, the test's name, the arguments,
// the text for standard input, the exact standard output, the exact standard error and the exit
// status. Status 1 stands for a --diff that found differences, a --check that found an error, a
// pattern without a match or bad input lines that were skipped; status 2 stands for a command line
// or file that could not be used.
std::vector<Case> cases() {
  // A std::string copy, because the rows join it to literals and strings with +, which a
  // string_view does not offer here.
  const std::string th(kTryHelp);
  // The directory itself is also a test input: one row passes it where a file belongs and expects
  // the refusal "not a regular file".
  const std::string dir = SVD_DIR;
  // The paths go into the expected messages exactly as they are passed, since the program repeats
  // them. The --check rows also name line numbers inside these files, such as 66 here, so adding
  // or removing a line above one of those places changes what the rows must expect.
  const std::string demo = svdFile("regview.svd");
  // Its register P.ENUMS has a field with one set of names for writing and another for reading,
  // and a field whose values include patterns: #11xx matches 12 to 15, and #0xx0 matches 0, 2, 4
  // and 6.
  const std::string forms = svdFile("forms.svd");
  // This device loads in spite of its errors, so a register of it can still be decoded. The reset
  // value 0x12345 is cut to 0x2345 for the 16-bit P.R; PAST=0xFF then reaches bits 12 to 19, of
  // which 12 to 15 exist, giving 0xF345. Read back, PAST shows 0x0F, while the overlapping OVER
  // and LOW show 0x34 and 0x45 from the same bits.
  const std::string flaws = svdFile("flaws.svd");
  // PULL has two names for the value 1, so a diff shows both as Down|Pulldown. Its value Big is 5,
  // which two bits cannot hold: --check gives a warning, but PULL=Big as a write is refused.
  // FUNCSEL and OVER share bits, so the change from 0x1F to 0x05 appears in the diff under both.
  const std::string values = svdFile("values.svd");
  const std::string terminal = svdFile("terminal.svd");

  // The reports of tests/svd/regview.svd that several cases give, worked
  // out from the file: fields most significant first, a field of up to
  // three bits in decimal, the name of the value read, and the set bits of
  // no field.
  const std::string moderReset =  // 0xA4: MODE1 01, MODE0 00, bits 4-7 of no field
      "GPIOA.MODER at 0x48000000\n"
      "Word: 0x000000A4\n"
      "Bytes: 0xA4 0x00 0x00 0x00\n"
      "MODER:\n"
      "  SPEED [11:8]: 0x0\n"
      "  MODE1 [3:2]: 1 (Output)\n"
      "  MODE0 [1:0]: 0 (Input)\n"
      "  (bits of no field): 0x000000A0\n"
      "\n";
  // One row reaches this word by writes applied from left to right: from 0, PARITY=Odd sets bits 1
  // and 2 and gives 0x0006, BAUD=0xC gives 0xC006, and byte1=0x7 then replaces the whole low byte
  // and gives 0xC007. In another order byte1 would wipe out the parity or be changed by it. The
  // register has 16 bits, hence four digits and two bytes, low byte first, and no line for stray
  // bits because none is set.
  const std::string ctrlC007 =  // BAUD 0xC, PARITY 3, EN 1
      "UART0.CTRL at 0x40004004\n"
      "Word: 0xC007\n"
      "Bytes: 0x07 0xC0\n"
      "CTRL:\n"
      "  BAUD [15:12]: 0xC\n"
      "  PARITY [2:1]: 3 (Odd)\n"
      "  EN [0:0]: 1\n"
      "\n";
  // 0x11 has bits 0 and 4 set. STATUS takes bit 0 as RXNE, CMD takes bits 0 to 3 as OP = 1, and
  // both leave bit 4 over as 0x10. A word given for an address is reported for each register
  // there, in the order in which --list shows them.
  const std::string statusAndCmd11 =  // the two registers at 0x40004008
      "UART0.STATUS at 0x40004008\n"
      "Word: 0x00000011\n"
      "Bytes: 0x11 0x00 0x00 0x00\n"
      "STATUS:\n"
      "  TXE [1:1]: 0\n"
      "  RXNE [0:0]: 1\n"
      "  (bits of no field): 0x00000010\n"
      "\n"
      "UART0.CMD at 0x40004008\n"
      "Word: 0x00000011\n"
      "Bytes: 0x11 0x00 0x00 0x00\n"
      "CMD:\n"
      "  OP [3:0]: 0x1 (Busy)\n"
      "  (bits of no field): 0x00000010\n"
      "\n";
  // One word read at two sizes: DATA32 has no fields, so all of 0xAB is left over, while DATA8
  // prints two digits and a single byte, and its one field covers everything. The word must fit
  // the narrower register too, so 0x100 at this address is an error and not a report for DATA32
  // alone.
  const std::string fifoAB =  // a 32-bit and an 8-bit register at 0x2000
      "FIFO.DATA32 at 0x00002000\n"
      "Word: 0x000000AB\n"
      "Bytes: 0xAB 0x00 0x00 0x00\n"
      "DATA32:\n"
      "  (bits of no field): 0x000000AB\n"
      "\n"
      "FIFO.DATA8 at 0x00002000\n"
      "Word: 0xAB\n"
      "Bytes: 0xAB\n"
      "DATA8:\n"
      "  VALUE [7:0]: 0xAB\n"
      "\n";
  // The elements of CH lie 0x10 apart from 0x40010000 and CNT is at offset 4 in each, so CH[1].CNT
  // is at 0x40010000 + 0x10 + 4 = 0x40010014.
  const std::string cnt5 =
      "TIM.CH[1].CNT at 0x40010014\n"
      "Word: 0x00000005\n"
      "Bytes: 0x05 0x00 0x00 0x00\n"
      "CNT:\n"
      "  (bits of no field): 0x00000005\n"
      "\n";

  // The configuration register's report of 0x80500012 as JSON: its layout's
  // name, no address, the fields in its report's order.
  const std::string configJson =
      R"({"register": "Config", "address": null, "size": 32, "value": 2152726546, "fields": [)"
      R"({"name": "Reserved", "lsb": 0, "width": 16, "value": 18, "enum": null}, )"
      R"({"name": "Enable", "lsb": 16, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "InterruptEnable", "lsb": 17, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "ModeSelect", "lsb": 18, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "ClockSource", "lsb": 19, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "ClockDivider", "lsb": 20, "width": 3, "value": 5, "enum": null}, )"
      R"({"name": "Reset", "lsb": 23, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "DataDirection", "lsb": 24, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "PullUpEnable", "lsb": 25, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "PowerDown", "lsb": 26, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "DiagnosticEnable", "lsb": 27, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "FilterEnable", "lsb": 28, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "OutputDrive", "lsb": 29, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "InputInvert", "lsb": 30, "width": 1, "value": 0, "enum": null}, )"
      R"({"name": "ReservedBit", "lsb": 31, "width": 1, "value": 1, "enum": null}]})"
      "\n";

  // The lambdas among the rows are called on the spot, so a row stores the finished string and
  // their references to locals such as ctrlC007 never outlive this function. For configJson the
  // numbers come from 0x80500012: the low half 0x0012 is 18, bits 20 to 22 are 101 or 5 for
  // ClockDivider, and bit 31 sets ReservedBit.
  return {
      // Decode and compose on the command line.
      {"ResetValueByDefault", {"--svd", demo, "GPIOA.MODER"}, "", moderReset, "", 0},
      {"WordGiven",
       {"--svd", demo, "GPIOA.MODER", "0x0F0D"},
       "",
       "GPIOA.MODER at 0x48000000\n"
       "Word: 0x00000F0D\n"
       "Bytes: 0x0D 0x0F 0x00 0x00\n"
       "MODER:\n"
       "  SPEED [11:8]: 0xF\n"
       "  MODE1 [3:2]: 3 (Analog)\n"
       "  MODE0 [1:0]: 1 (Output)\n"
       "\n",
       "",
       0},
      {"WritesByValueNameFromTheResetValue",
       {"--svd", demo, "GPIOA.MODER", "MODE1=Analog", "MODE0=1"},
       "",
       "GPIOA.MODER at 0x48000000\n"
       "Word: 0x000000AD\n"
       "Bytes: 0xAD 0x00 0x00 0x00\n"
       "MODER:\n"
       "  SPEED [11:8]: 0x0\n"
       "  MODE1 [3:2]: 3 (Analog)\n"
       "  MODE0 [1:0]: 1 (Output)\n"
       "  (bits of no field): 0x000000A0\n"
       "\n",
       "",
       0},
      {"WritesInOrderAfterAWord",
       {"--svd", demo, "UART0.CTRL", "0", "PARITY=Odd", "BAUD=0xC", "byte1=0x7"},
       "",
       ctrlC007,
       "",
       0},
      // A value named for writing; the report names values read, and 2 is none.
      {"ValueNamedForWriting",
       {"--svd", demo, "UART0.CMD", "OP=Flush"},
       "",
       "UART0.CMD at 0x40004008\n"
       "Word: 0x00000002\n"
       "Bytes: 0x02 0x00 0x00 0x00\n"
       "CMD:\n"
       "  OP [3:0]: 0x2\n"
       "\n",
       "",
       0},
      {"ValueNamedForReadingIsNotWritten",
       {"--svd", demo, "UART0.CMD", "OP=Busy"},
       "",
       "",
       "regview: 'OP=Busy': the value 'Busy' is not a number nor a name of a value of OP\n" + th,
       2},
      {"AddressOfAlternates", {"--svd", demo, "0x40004008", "0x11"}, "", statusAndCmd11, "", 0},
      {"DecimalAddressOfTwoSizes", {"--svd", demo, "8192", "0xAB"}, "", fifoAB, "", 0},
      {"ArrayElement", {"--svd", demo, "TIM.CH[1].CNT", "0b101"}, "", cnt5, "", 0},
      {"SixtyFourBits",
       {"--svd", demo, "TIM.STAMP", "byte8=0x80"},
       "",
       "TIM.STAMP at 0x40010020\n"
       "Word: 0x8000000100000000\n"
       "Bytes: 0x00 0x00 0x00 0x00 0x01 0x00 0x00 0x80\n"
       "STAMP:\n"
       "  (bits of no field): 0x8000000100000000\n"
       "\n",
       "",
       0},

      // Operands that are wrong, each named with what is wrong.
      {"NoRegisterAtAddress",
       {"--svd", demo, "0x40004000", "1"},
       "",
       "",
       "regview: '0x40004000': " + demo +
           " has no register at that address; regview --svd FILE --list gives them\n" + th,
       2},
      {"AddressWithoutWord",
       {"--svd", demo, "0x40004008"},
       "",
       "",
       "regview: '0x40004008': give an ADDRESS a WORD, or use the register's PATH\n" + th,
       2},
      {"AddressWithWordAndWrite",
       {"--svd", demo, "0x40004008", "1", "OP=1"},
       "",
       "",
       "regview: 'OP=1': an ADDRESS takes a WORD alone; to write fields, use the PATH\n" + th,
       2},
      {"AddressTakesNoWrites",
       {"--svd", demo, "0x40004004", "PARITY=Odd"},
       "",
       "",
       "regview: 'PARITY=Odd': an ADDRESS takes a WORD alone; to write fields, use the PATH\n" + th,
       2},
      {"AddressTakesNoNames",
       {"--svd", demo, "0x40004004", "PARITY"},
       "",
       "",
       "regview: 'PARITY': an ADDRESS takes a WORD, not a NAME; use the PATH\n" + th,
       2},
      {"PathDidYouMean",
       {"--svd", demo, "GPIOA.MODR"},
       "",
       "",
       "regview: 'GPIOA.MODR': " + demo +
           " has no register of that path; did you mean 'GPIOA.MODER'?\n" + th,
       2},
      // A peripheral's path: the pattern of its registers.
      {"PeripheralForARegister",
       {"--svd", demo, "GPIOA"},
       "",
       "",
       "regview: 'GPIOA': " + demo +
           " has no register of that path; regview --svd FILE --list 'GPIOA.*' gives those in "
           "it\n" +
           th,
       2},
      {"FieldDidYouMean",
       {"--svd", demo, "GPIOA.MODER", "MDOE1=1"},
       "",
       "",
       "regview: 'MDOE1=1': unknown name 'MDOE1'; did you mean 'MODE1'?\n" + th,
       2},
      {"ValueNameDidYouMean",
       {"--svd", demo, "UART0.CTRL", "PARITY=Evn"},
       "",
       "",
       "regview: 'PARITY=Evn': the value 'Evn' is not a number nor a name of a value of PARITY; "
       "did you mean 'Even'?\n" +
           th,
       2},
      {"FieldWithoutValueNames",
       {"--svd", demo, "UART0.CTRL", "EN=On"},
       "",
       "",
       "regview: 'EN=On': the value is not a number (decimal, 0x hexadecimal or 0b binary)\n" + th,
       2},

      // A WORD and a value must fit the register's size and the field.
      {"WordTooWideFor8Bits",
       {"--svd", demo, "FIFO.DATA8", "0x100"},
       "",
       "",
       "regview: '0x100': the WORD is too wide: word is 8 bits, 0 to 255\n" + th,
       2},
      {"WordTooWideFor16Bits",
       {"--svd", demo, "UART0.CTRL", "65536"},
       "",
       "",
       "regview: '65536': the WORD is too wide: word is 16 bits, 0 to 65535\n" + th,
       2},
      {"WordTooWideFor64Bits",
       {"--svd", demo, "TIM.STAMP", "0x10000000000000000"},
       "",
       "",
       "regview: '0x10000000000000000': the WORD is too wide: word is 64 bits, 0 to "
       "18446744073709551615\n" +
           th,
       2},
      {"NoThirdByteIn16Bits",
       {"--svd", demo, "UART0.CTRL", "byte3=1"},
       "",
       "",
       "regview: 'byte3=1': unknown name 'byte3'; the bytes are byte1 to byte2\n" + th,
       2},
      {"NoSecondByteIn8Bits",
       {"--svd", demo, "FIFO.DATA8", "byte2=1"},
       "",
       "",
       "regview: 'byte2=1': unknown name 'byte2'; the only byte is byte1\n" + th,
       2},
      {"FieldValueTooWide",
       {"--svd", demo, "FIFO.DATA8", "VALUE=0x100"},
       "",
       "",
       "regview: 'VALUE=0x100': the value is too wide: VALUE is 8 bits, 0 to 255\n" + th,
       2},
      {"AddressWordTooWideForOneOfItsRegisters",
       {"--svd", demo, "0x2000", "0x100"},
       "",
       "",
       "regview: FIFO.DATA8: '0x100': the WORD is too wide: word is 8 bits, 0 to 255\n" + th,
       2},

      // --diff exits as cmp does.
      {"DiffSame", {"--svd", demo, "--diff", "GPIOA.MODER", "0xA4", "164"}, "", "", "", 0},
      {"DiffInReportOrder",
       {"--svd", demo, "--diff", "GPIOA.MODER", "0xA4", "0x1A8"},
       "",
       "word: 0x000000A4 -> 0x000001A8\n"
       "byte1: 0xA4 -> 0xA8\n"
       "byte2: 0x00 -> 0x01\n"
       "SPEED: 0x0 -> 0x1\n"
       "MODE1: 1 (Output) -> 2 (Alternate)\n",
       "",
       1},
      {"DiffWordTooWide",
       {"--svd", demo, "--diff", "UART0.CTRL", "1", "0x10000"},
       "",
       "",
       "regview: '0x10000': the WORD is too wide: word is 16 bits, 0 to 65535\n" + th,
       2},
      {"DiffNeedsAPathAndTwoWords",
       {"--svd", demo, "--diff", "GPIOA.MODER", "1"},
       "",
       "",
       "regview: --diff needs a PATH and two WORDs\n" + th,
       2},
      {"DiffTakesNoNames",
       {"--svd", demo, "--diff", "GPIOA.MODER", "MODE1", "2"},
       "",
       "",
       "regview: 'MODE1': --diff takes two WORDs, not a NAME\n" + th,
       2},

      // --fields: bits, mask, bytes, access and named values.
      {"FieldsOf16Bits",
       {"--svd", demo, "--fields", "UART0.CTRL"},
       "",
       "BAUD    bits 12-15  width 4   mask 0xF000  byte2 bits 4-7  read-writeOnce\n"
       "PARITY  bits 1-2    width 2   mask 0x0006  byte1 bits 1-2  read-write; 0=None 2=Even "
       "3=Odd\n"
       "EN      bit 0       width 1   mask 0x0001  byte1 bit 0     read-write\n",
       "",
       0},
      // Patterns with don't-care bits, a default, and values for writing
      // apart from those for reading.
      {"FieldsOfEveryKindOfValues",
       {"--svd", forms, "--fields", "P.ENUMS"},
       "",
       "SPLIT    bits 4-5    width 2   mask 0x00000030  byte1 bits 4-5  read-write; write 1=Start "
       "2=Stop; read 0=Idle 1=Running\n"
       "PATTERN  bits 0-3    width 4   mask 0x0000000F  byte1 bits 0-3  read-write; 0x5=Exact "
       "#11xx=HighPair #0xx0=EvenLow other=Other\n",
       "",
       0},
      {"FieldsNeedAPath",
       {"--svd", demo, "--fields"},
       "",
       "",
       "regview: --fields needs the PATH of one register\n" + th,
       2},

      // --list: * and ? match, every other character is itself.
      {"ListAll",  // one address needs 16 digits, so all get them
       {"--svd", demo, "--list"},
       "",
       "GPIOA.MODER    0x0000000048000000  32  read-write      0x000000A4\n"
       "UART0.CTRL     0x0000000040004004  16  read-write      0x0001\n"
       "UART0.STATUS   0x0000000040004008  32  read-only       0x00000000\n"
       "UART0.CMD      0x0000000040004008  32  write-only      0x00000000\n"
       "FIFO.DATA32    0x0000000000002000  32  read-write      0x00000000\n"
       "FIFO.DATA8     0x0000000000002000  8   read-write      0x00\n"
       "TIM.CH[0].CCR  0x0000000040010000  32  read-write      0x00000000\n"
       "TIM.CH[0].CNT  0x0000000040010004  32  read-write      0x00000000\n"
       "TIM.CH[1].CCR  0x0000000040010010  32  read-write      0x00000000\n"
       "TIM.CH[1].CNT  0x0000000040010014  32  read-write      0x00000000\n"
       "TIM.STAMP      0x0000000040010020  64  read-write      0x0000000100000000\n"
       "HIGH.ID        0x0000000100000000  32  read-write      0x00000000\n",
       "",
       0},
      {"ListPeripheral",
       {"--svd", demo, "--list", "UART0.*"},
       "",
       "UART0.CTRL    0x40004004  16  read-write      0x0001\n"
       "UART0.STATUS  0x40004008  32  read-only       0x00000000\n"
       "UART0.CMD     0x40004008  32  write-only      0x00000000\n",
       "",
       0},
      {"ListAnyOneCharacter",
       {"--svd", demo, "--list", "FIFO.DATA?"},
       "",
       "FIFO.DATA8  0x00002000  8   read-write      0x00\n",
       "",
       0},
      {"ListStarThenAnyCharacter",
       {"--svd", demo, "--list", "*.C?R"},
       "",
       "TIM.CH[0].CCR  0x40010000  32  read-write      0x00000000\n"
       "TIM.CH[1].CCR  0x40010010  32  read-write      0x00000000\n",
       "",
       0},
      {"ListBracketsStandForThemselves",
       {"--svd", demo, "--list", "TIM.CH[1].*"},
       "",
       "TIM.CH[1].CCR  0x40010010  32  read-write      0x00000000\n"
       "TIM.CH[1].CNT  0x40010014  32  read-write      0x00000000\n",
       "",
       0},
      {"ListNoMatch",
       {"--svd", demo, "--list", "TIM.CH1*"},
       "",
       "",
       "regview: 'TIM.CH1*': no register of " + demo +
           " matches; regview --svd FILE --list gives them all\n",
       1},
      {"ListTakesOnePattern",
       {"--svd", demo, "--list", "UART0.*", "TIM.*"},
       "",
       "",
       "regview: --list takes one PATTERN at most\n" + th,
       2},

      // --check lists the flaws as a compiler does; an error exits 1.
      {"CheckWarningExitsZero",
       {"--svd", demo, "--check"},
       "",
       demo + ":66: warning: <access> 'read-writeonce' is not a word of the format; read as "
              "'read-writeOnce'\n",
       "",
       0},
      {"CheckErrorExitsOne",
       {"--svd", flaws, "--check"},
       "",
       flaws +
           ":10: warning: register 'P.R': reset value 0x12345 is wider than its 16 bits; read as "
           "0x2345\n" +
           flaws + ":17: error: fields 'LOW' and 'OVER' of register 'P.R' share bits\n" + flaws +
           ":18: error: field 'PAST' (bits 12 to 19) lies past its 16-bit register 'P.R'\n" +
           flaws +
           ":19: warning: <access> 'read-writeonce' is not a word of the format; read as "
           "'read-writeOnce'\n" +
           flaws + ":19: error: register 'P.R' has two fields named 'LOW'\n" + flaws +
           ":22: error: register path 'P.R' is given twice (also on line 10)\n" + flaws +
           ":23: error: <access> 'sometimes' is not a word of the format; ignored\n",
       "",
       1},
      // An error, then warnings: still exit 1.
      {"CheckErrorBeforeWarnings",
       {"--svd", values, "--check"},
       "",
       values +
           ":29: error: fields 'FUNCSEL' and 'OVER' of register 'P0.PIN_CNF[%s]' share bits\n" +
           values +
           ":36: warning: field 'P0.PIN_CNF[%s].PULL': value 'Big' (5) is wider than its 2 bits\n" +
           values +
           ":36: warning: field 'P0.PIN_CNF[%s].PULL': 'Down' and 'Pulldown' name the same value "
           "1\n",
       "",
       1},

      // What a new user types: a peripheral to list, a path in another
      // case, an element without brackets, the start of a value's name.
      {"ListOfAPeripheral",
       {"--svd", values, "--list", "p0"},
       "",
       [] {
         // The pattern p0 has no wildcard and the wrong case, yet it lists the whole peripheral
         // P0: the sixteen elements built here and then TASKS.
         std::string lines;
         for (unsigned i = 0; i < 16; ++i) {
           // A finished line takes 59 characters and the closing null, so 80 leaves room; snprintf
           // would cut a longer line short instead of overrunning the array. The array is zeroed
           // anew for each element.
           std::array<char, 80> line{};
           // The path column is as wide as the longest path listed, P0.PIN_CNF[10] with 14
           // characters, and two blanks follow it. The elements are four bytes apart, so element
           // 13 gets 0x50000700 + 52 = 0x50000734. The temporary string behind c_str() lives until
           // the call has returned.
           std::snprintf(line.data(), line.size(),
                         "%-14s  0x%08X  32  read-write      0x00000000\n",
                         ("P0.PIN_CNF[" + std::to_string(i) + "]").c_str(), 0x50000700U + 4 * i);
           lines += line.data();
         }
         // TASKS comes last although its address is the lowest, so the listing is not sorted by
         // address. Its eight characters are padded by hand to the 16 columns that the format
         // above gives the other paths.
         return lines + "P0.TASKS        0x50000000  32  write-only      0x00000000\n";
       }(),
       "",
       0},
      {"ListOfAnArrayByItsName",
       {"--svd", values, "--list", "P0.PIN_CNF[1*"},
       "",
       "P0.PIN_CNF[1]   0x50000704  32  read-write      0x00000000\n"
       "P0.PIN_CNF[10]  0x50000728  32  read-write      0x00000000\n"
       "P0.PIN_CNF[11]  0x5000072C  32  read-write      0x00000000\n"
       "P0.PIN_CNF[12]  0x50000730  32  read-write      0x00000000\n"
       "P0.PIN_CNF[13]  0x50000734  32  read-write      0x00000000\n"
       "P0.PIN_CNF[14]  0x50000738  32  read-write      0x00000000\n"
       "P0.PIN_CNF[15]  0x5000073C  32  read-write      0x00000000\n",
       "",
       0},
      {"PathInAnotherCase",
       {"--svd", values, "p0.tasks", "START=Trigger"},
       "",
       "P0.TASKS at 0x50000000\nWord: 0x00000001\nBytes: 0x01 0x00 0x00 0x00\nTASKS:\n"
       "  START [0:0]: 1 (Trigger)\n\n",
       "",
       0},
      {"ElementWithoutBrackets",
       {"--svd", values, "P0.PIN_CNF13"},
       "",
       "",
       "regview: 'P0.PIN_CNF13': " + values +
           " has no register of that path; did you mean 'P0.PIN_CNF[13]'?\n" + th,
       2},
      {"StartOfAValueName",
       {"--svd", values, "P0.PIN_CNF[1]", "FUNCSEL=sio"},
       "",
       "",
       "regview: 'FUNCSEL=sio': the value 'sio' is not a number nor a name of a value of "
       "FUNCSEL; did you mean 'sio_25'?\n" +
           th,
       2},
      {"ValueNameWiderThanItsField",
       {"--svd", values, "P0.PIN_CNF[1]", "PULL=Big"},
       "",
       "",
       "regview: 'PULL=Big': the value is too wide: PULL is 2 bits, 0 to 3\n" + th,
       2},
      {"DiffNamesBothSides",
       {"--svd", values, "--diff", "P0.PIN_CNF[1]", "0x1F", "0x105"},
       "",
       "word: 0x0000001F -> 0x00000105\nbyte1: 0x1F -> 0x05\nbyte2: 0x00 -> 0x01\n"
       "PULL: 0 -> 1 (Down|Pulldown)\nFUNCSEL: 0x1F (null) -> 0x05 (sio_25)\nOVER: 1 -> 0\n",
       "",
       1},
      {"FieldsWithAnExtraOperand",
       {"--svd", values, "--fields", "P0.TASKS", "1"},
       "",
       "",
       "regview: '1': --fields takes the PATH of one register and nothing after it\n" + th,
       2},

      // Text from the file that a terminal would act on reaches it escaped.
      {"TerminalControlsInAListing",
       {"--svd", terminal, "--list"},
       "",
       "P.R\\u202EX  0x00000100  32  read-write      0x00000000\n",
       "",
       0},
      {"TerminalControlsInFields",
       {"--svd", terminal, "--fields", "P.R\u202EX"},
       "",
       "F\\u009B2J  bits 0-1    width 2   mask 0x00000003  byte1 bits 0-1  read-write; "
       "1=V\\u202E1\n    clears\\u009B2Jthe screen\n",
       "",
       0},
      {"TerminalControlsInAReport",
       {"--svd", terminal, "--describe", "P.R\u202EX", "1"},
       "",
       "P.R\\u202EX at 0x00000100\nWord: 0x00000001\nBytes: 0x01 0x00 0x00 0x00\nR\\u202EX:\n"
       "  F\\u009B2J [1:0]: 1 (V\\u202E1)\n\nDescription: turned\\u202Earound\n"
       "  F\\u009B2J: clears\\u009B2Jthe screen\n\n",
       "",
       0},
      {"TerminalControlsInCheck",
       {"--svd", terminal, "--check"},
       "",
       terminal + ":12: warning: register 'P.R\\u202EX': reset value 0x100000000 is wider than "
                  "its 32 bits; read as 0x0\n",
       "",
       0},
      {"TerminalControlsInJson",
       {"--svd", terminal, "--json", "P.R\u202EX", "1"},
       "",
       "{\"register\": \"P.R\\u202eX\", \"address\": 256, \"size\": 32, \"value\": 1, "
       "\"fields\": [{\"name\": \"F\\u009b2J\", \"lsb\": 0, \"width\": 2, \"value\": 1, "
       "\"enum\": \"V\\u202e1\"}]}\n",
       "",
       0},
      {"TerminalControlsInASuggestion",
       {"--svd", terminal, "P.R\u202EY"},
       "",
       "",
       R"(regview: 'P.R\xE2\x80\xAEY': )" + terminal +
           R"( has no register of that path; did you mean 'P.R\xE2\x80\xAEX'?)" + "\n" + th,
       2},
      // A field written past its register keeps the word within it.
      {"FieldPastTheRegister",
       {"--svd", flaws, "P.R", "PAST=0xFF"},
       "",
       "P.R at 0x00001000\nWord: 0xF345\nBytes: 0x45 0xF3\nR:\n  PAST [19:12]: 0x0F\n"
       "  LOW [11:10]: 0\n  OVER [9:4]: 0x34\n  LOW [7:0]: 0x45\n\n",
       "",
       0},
      {"CheckTakesNoOperands",
       {"--svd", demo, "--check", "UART0.*"},
       "",
       "",
       "regview: --check takes no operands\n" + th,
       2},

      // Standard input: PATH [WORD] [NAME=VALUE]... or ADDRESS WORD a line.
      {"LinesOfPathsAndAddresses",
       {"--svd", demo},
       "GPIOA.MODER\n"
       "UART0.CTRL 0 PARITY=Odd BAUD=0xC byte1=0x7\n"
       "# a comment\n"
       "\n"
       "0x40004008 0x11\n"
       "TIM.CH[1].CNT 5 # the count\n",
       moderReset + ctrlC007 + statusAndCmd11 + cnt5,
       "",
       0},
      {"BadLinesAreNumberedAndSkipped",
       {"--svd", demo},
       "GPIOA.MODR 1\n"
       "0x40004000 0x1\n"
       "UART0.CTRL PARITY=Evn\n"
       "0x40004008\n"
       "0x40004008 0x1 0x2\n"
       "0x40004004 0x10000\n"
       "0x2000 0xAB\n",
       fifoAB,
       "regview: line 1: 'GPIOA.MODR': " + demo +
           " has no register of that path; did you mean 'GPIOA.MODER'?\n"
           "regview: line 2: '0x40004000': " +
           demo +
           " has no register at that address; regview --svd FILE --list gives them\n"
           "regview: line 3: 'PARITY=Evn': the value 'Evn' is not a number nor a name of a value "
           "of PARITY; did you mean 'Even'?\n"
           "regview: line 4: '0x40004008': give an ADDRESS a WORD, or use the register's PATH\n"
           "regview: line 5: '0x2': an ADDRESS takes a WORD alone; to write fields, use the PATH\n"
           "regview: line 6: UART0.CTRL: '0x10000': the WORD is too wide: word is 16 bits, 0 to "
           "65535\n",
       1},
      // A WORD too wide for one register at an address: no report for any.
      {"DumpLineTooWideForOneRegisterThere",
       {"--svd", demo},
       "0x2000 0x100\n0x2000 0xAB\n",
       fifoAB,
       "regview: line 1: FIFO.DATA8: '0x100': the WORD is too wide: word is 8 bits, 0 to 255\n",
       1},
      // The fast path takes "0x" and up to eight hex digits in either case,
      // a blank, the same and a line feed; the general path every other
      // form of the same line. Each gives the same report.
      {"DumpLinesInEveryForm",
       {"--svd", demo},
       "0x40004004 0xC007\n"
       "0x40004004 0x0000C007\n"
       "0X40004004 0xc007\n"
       "0x40004004 0xC007\r\n"
       "0x40004004 0xC007\n"
       "1073758212 49159\n"
       "0x40004004\t0xC007\n"
       "0x040004004 0xC007\n"
       "0x40004004 0xC007 # dump\n"
       "0x40004004 0b1100000000000111\n"
       "0x40004004 0xC007",
       [&ctrlC007] {
         // One report for each of the eleven input lines, which all mean address 0x40004004 and
         // word 0xC007: 1073758212 and 49159 are the same numbers in decimal. The last line has no
         // line feed and must still be decoded. A form added to the input needs the count in the
         // loop raised as well.
         std::string eleven;
         for (int i = 0; i < 11; ++i) eleven += ctrlC007;
         return eleven;
       }(),
       "",
       0},

      // --json: one object a line, for a map's register and for the
      // configuration register.
      {"JsonOfAMapRegister",
       {"--svd", demo, "--json", "GPIOA.MODER"},
       "",
       R"({"register": "GPIOA.MODER", "address": 1207959552, "size": 32, "value": 164, "fields": [)"
       R"({"name": "SPEED", "lsb": 8, "width": 4, "value": 0, "enum": null}, )"
       R"({"name": "MODE1", "lsb": 2, "width": 2, "value": 1, "enum": "Output"}, )"
       R"({"name": "MODE0", "lsb": 0, "width": 2, "value": 0, "enum": "Input"}]})"
       "\n",
       "",
       0},
      {"JsonOfEachRegisterAtAnAddress",
       {"--svd", demo, "--json", "0x2000", "0xAB"},
       "",
       R"({"register": "FIFO.DATA32", "address": 8192, "size": 32, "value": 171, "fields": []})"
       "\n"
       R"({"register": "FIFO.DATA8", "address": 8192, "size": 8, "value": 171, "fields": [)"
       R"({"name": "VALUE", "lsb": 0, "width": 8, "value": 171, "enum": null}]})"
       "\n",
       "",
       0},
      {"JsonOnInput",
       {"--svd", demo, "--json"},
       "TIM.STAMP 0xFFFFFFFFFFFFFFFF\nbad\nUART0.CTRL\n",
       R"({"register": "TIM.STAMP", "address": 1073807392, "size": 64, )"
       R"("value": 18446744073709551615, "fields": []})"
       "\n"
       R"({"register": "UART0.CTRL", "address": 1073758212, "size": 16, "value": 1, "fields": [)"
       R"({"name": "BAUD", "lsb": 12, "width": 4, "value": 0, "enum": null}, )"
       R"({"name": "PARITY", "lsb": 1, "width": 2, "value": 0, "enum": "None"}, )"
       R"({"name": "EN", "lsb": 0, "width": 1, "value": 1, "enum": null}]})"
       "\n",
       "regview: line 2: 'bad': " + demo +
           " has no register of that path; regview --svd FILE --list gives them\n",
       1},
      // A quote and a backslash escaped, DEL as \u007f, UTF-8 as it is.
      {"JsonEscapesNames",
       {"--svd", svdFile("escapes.svd"), "--json"},
       "P.Q\"R 1\nP.Q\"R 2\n",
       R"({"register": "P.Q\"R", "address": 256, "size": 32, "value": 1, "fields": [)"
       R"({"name": "A\\B", "lsb": 0, "width": 2, "value": 1, "enum": "x\u007fy"}]})"
       "\n"
       R"({"register": "P.Q\"R", "address": 256, "size": 32, "value": 2, "fields": [)"
       R"({"name": "A\\B", "lsb": 0, "width": 2, "value": 2, "enum": "caf)"
       "\xC3\xA9"
       R"("}]})"
       "\n",
       "",
       0},
      {"JsonOfTheConfigurationRegister", {"--json", "0x80500012"}, "", configJson, "", 0},
      {"JsonOfTheConfigurationRegisterOnInput", {"--json"}, "0x80500012\n", configJson, "", 0},

      // Bad command lines.
      {"ListNeedsSvd", {"--list"}, "", "", "regview: --list needs --svd FILE\n" + th, 2},
      {"JsonWithEmitCpp",
       {"--svd", demo, "--json", "--emit-cpp"},
       "",
       "",
       "regview: --json goes with reports, --list, --fields, --diff and --check, not with "
       "--emit-cpp\n" +
           th,
       2},
      {"JsonWithFields",
       {"--svd", demo, "--json", "--fields", "GPIOA.MODER"},
       "",
       "{\"field\": \"SPEED\", \"lsb\": 8, \"width\": 4, \"mask\": 3840, \"access\": "
       "\"read-only\", \"writeEffect\": \"modify\", \"description\": \"\", \"values\": []}\n"
       "{\"field\": \"MODE1\", \"lsb\": 2, \"width\": 2, \"mask\": 12, \"access\": "
       "\"read-write\", \"writeEffect\": \"modify\", \"description\": \"\", \"values\": "
       "[{\"name\": \"Input\", \"value\": 0, \"usage\": \"read-write\"}, {\"name\": \"Output\", "
       "\"value\": 1, \"usage\": \"read-write\"}, {\"name\": \"Alternate\", \"value\": 2, "
       "\"usage\": \"read-write\"}, {\"name\": \"Analog\", \"value\": 3, \"usage\": "
       "\"read-write\"}]}\n"
       "{\"field\": \"MODE0\", \"lsb\": 0, \"width\": 2, \"mask\": 3, \"access\": "
       "\"read-write\", \"writeEffect\": \"modify\", \"description\": \"\", \"values\": "
       "[{\"name\": \"Input\", \"value\": 0, \"usage\": \"read-write\"}, {\"name\": \"Output\", "
       "\"value\": 1, \"usage\": \"read-write\"}, {\"name\": \"Alternate\", \"value\": 2, "
       "\"usage\": \"read-write\"}, {\"name\": \"Analog\", \"value\": 3, \"usage\": "
       "\"read-write\"}]}\n",
       "",
       0},
      // JSON Lines of --list (letters in either case), --diff and --check.
      {"JsonWithList",
       {"--svd", demo, "--json", "--list", "gpioa.*"},
       "",
       "{\"register\": \"GPIOA.MODER\", \"address\": 1207959552, \"size\": 32, \"access\": "
       "\"read-write\", \"reset\": 164}\n",
       "",
       0},
      {"JsonWithDiff",
       {"--svd", demo, "--json", "--diff", "GPIOA.MODER", "0xA4", "0x1A8"},
       "",
       "{\"view\": \"word\", \"from\": 164, \"to\": 424, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"byte1\", \"from\": 164, \"to\": 168, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"byte2\", \"from\": 0, \"to\": 1, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"SPEED\", \"from\": 0, \"to\": 1, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"MODE1\", \"from\": 1, \"to\": 2, \"fromName\": \"Output\", \"toName\": "
       "\"Alternate\"}\n",
       "",
       1},
      {"JsonWithCheck",
       {"--svd", flaws, "--json", "--check"},
       "",
       [&] {
         // The same seven flaws, in the same order, as the row CheckErrorExitsOne expects as text,
         // so a change to flaws.svd or to a message has to be made in both places. Severity
         // becomes a member of its own here instead of a word in front of the message.
         std::string lines;
         for (const auto& [line, severity, message] :
              std::initializer_list<std::tuple<int, std::string_view, std::string_view>>{
                  {10, "warning",
                   "register 'P.R': reset value 0x12345 is wider than its 16 bits; read as 0x2345"},
                  {17, "error", "fields 'LOW' and 'OVER' of register 'P.R' share bits"},
                  {18, "error", "field 'PAST' (bits 12 to 19) lies past its 16-bit register 'P.R'"},
                  {19, "warning",
                   "<access> 'read-writeonce' is not a word of the format; read as "
                   "'read-writeOnce'"},
                  {19, "error", "register 'P.R' has two fields named 'LOW'"},
                  {22, "error", "register path 'P.R' is given twice (also on line 10)"},
                  {23, "error", "<access> 'sometimes' is not a word of the format; ignored"}}) {
           // The line number goes in without quotes because it is a JSON number. Path and message
           // are pasted in as they are, which works as long as they hold no double quote or
           // backslash; the messages quote names with single quotes. A message that did hold one
           // would have to be written here in its escaped form.
           lines += cat({R"({"file": ")", flaws, R"(", "line": )", std::to_string(line),
                         R"(, "severity": ")", severity, R"(", "message": ")", message, "\"}\n"});
         }
         return lines;
       }(),
       "",
       1},
      {"JsonWithConfigDiff",
       {"--json", "--diff", "0", "1"},
       "",
       "{\"view\": \"word\", \"from\": 0, \"to\": 1, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"byte1\", \"from\": 0, \"to\": 1, \"fromName\": null, \"toName\": null}\n"
       "{\"view\": \"Reserved\", \"from\": 0, \"to\": 1, \"fromName\": null, \"toName\": "
       "null}\n",
       "",
       1},
      {"SvdWithoutFile", {"--svd"}, "", "", "regview: option '--svd' needs a FILE\n" + th, 2},
      {"SvdTwice",
       {"--svd", demo, "--svd", demo, "--list"},
       "",
       "",
       "regview: --svd is given twice\n" + th,
       2},
      {"TwoModes",
       {"--svd", demo, "--list", "--check"},
       "",
       "",
       "regview: --list and --check cannot be used together\n" + th,
       2},

      // --svg and --html: what they need, and what cannot go with them.
      {"SvgNeedsAPath",
       {"--svd", demo, "--svg"},
       "",
       "",
       "regview: --svg needs the PATH of a register\n" + th,
       2},
      {"SvgOfAnAddressOfTwoRegisters",
       {"--svd", demo, "0x40004008", "0x11", "--svg"},
       "",
       "",
       "regview: '0x40004008': 2 registers are at that address; --svg draws one: give its PATH\n" +
           th,
       2},
      {"SvgOfAnUnknownPath",
       {"--svd", demo, "GPIOA.MODR", "--svg"},
       "",
       "",
       "regview: 'GPIOA.MODR': " + demo +
           " has no register of that path; did you mean 'GPIOA.MODER'?\n" + th,
       2},
      {"SvgOfAWriteTooWide",
       {"--svd", demo, "UART0.CTRL", "EN=2", "--svg"},
       "",
       "",
       "regview: 'EN=2': the value is too wide: EN is 1 bit, 0 to 1\n" + th,
       2},
      {"SvgWithJson",
       {"--svd", demo, "--json", "--svg", "GPIOA.MODER"},
       "",
       "",
       "regview: --json goes with reports, --list, --fields, --diff and --check, not with --svg\n" +
           th,
       2},
      {"HtmlNeedsSvd", {"--html"}, "", "", "regview: --html needs --svd FILE\n" + th, 2},
      {"HtmlOfAnUnknownPeripheral",
       {"--svd", demo, "--html", "UART"},
       "",
       "",
       "regview: 'UART': " + demo + " has no peripheral of that name; did you mean 'UART0'?\n" + th,
       2},
      {"SvgAndHtml",
       {"--svd", demo, "--svg", "--html"},
       "",
       "",
       "regview: --svg and --html cannot be used together\n" + th,
       2},

      // A file that cannot be read: its name and why, exit 2.
      {"FileCannotBeOpened",
       {"--svd", "/nonexistent/device.svd", "--list"},
       "",
       "",
       "regview: /nonexistent/device.svd: cannot open: No such file or directory\n",
       2},
      {"FileIsADirectory",
       {"--svd", dir, "GPIOA.MODER"},
       "",
       "",
       "regview: " + dir + ": not a regular file\n",
       2},
  };
}

// The fixture holds no state: each row starts the program afresh, so the rows can run alone and in
// any order.
class RegviewMapCase : public ::testing::TestWithParam<Case> {};

TEST_P(RegviewMapCase, GivesTheExactOutputErrorsAndStatus) {
  // The row supplies both what the run is given and what it must give. REGVIEW_PATH is a macro
  // that the build has to define, as it does SVD_DIR for the device files.
  testing_support::expectRun(REGVIEW_PATH, GetParam());
}

// The whole table is built when the tests are registered, even if a filter picks a single row.
// GoogleTest wants each generated name to be unique and made of letters, digits and underscores,
// which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(Table, RegviewMapCase, ::testing::ValuesIn(cases()),
                         testing_support::caseName);

// A file of the test's own, removed when it goes.
class ScratchFile {
 public:
  // Creates the file and writes the whole text before returning, so a program started afterwards
  // can read it by name. If no file can be made, the test is marked as failed and path() stays
  // empty.
  explicit ScratchFile(std::string_view text) {
    // mkstemp overwrites the six X in place, so the name must sit in a writable array and not be a
    // literal. The 23 characters and the closing null fit into 32.
    std::array<char, 32> name{"/tmp/regview-map-XXXXXX"};
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
      // An ASSERT macro returns from the function it is in and does not compile in a constructor,
      // so the failure is recorded and the return written out.
      ADD_FAILURE() << "mkstemp failed";
      return;
    }
    ::close(fd);
    // Set after mkstemp has succeeded and not before: a path that is not empty tells the
    // destructor that there is a file to remove.
    path_ = name.data();
    // Opens the file a second time by its name, in binary mode so that the bytes stay as given.
    // The stream is a temporary, so it is flushed and closed at the end of this statement; a named
    // stream could still hold text in its buffer when the program reads the file.
    std::ofstream(path_, std::ios::binary) << text;
  }
  // One object owns the file. A copy would remove it when the first of the two goes, while the
  // other still hands out its path, so copying and moving are both ruled out.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ScratchFile(ScratchFile&&) = delete;
  ScratchFile& operator=(ScratchFile&&) = delete;
  ~ScratchFile() {
    // Without this check a failed construction would end in a call to unlink with an empty name.
    // The result of unlink is not looked at, so a file that is already gone does not fail the
    // test.
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // The reference is good for as long as the object lives, and so is the file behind it; keep the
  // object in a named variable until the program has finished.
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// One device file that must be refused while it is loaded, with the command tried on it. The
// file's name differs from run to run, so error holds just the part after it: "4: malformed XML:
// mismatched tag" is compared as "regview: FILE:4: malformed XML: mismatched tag".
struct BadFile {
  const char* name;
  std::string xml;
  std::vector<std::string> args;  // after --svd FILE
  std::string error;              // after "regview: FILE:"
};

// GoogleTest finds this overload through the namespace of BadFile, so it has to stay beside the
// type. Without it a failing test would print the struct as raw bytes instead of the case's name.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class RegviewBadFile : public ::testing::TestWithParam<BadFile> {};

// Whatever the mode, --check too: the line at fault, what is wrong, exit 2.
TEST_P(RegviewBadFile, NamesTheLineAndExitsTwo) {
  const BadFile& c = GetParam();
  // Must outlive the run, since the destructor removes the file. Each case writes its own, so
  // cases running at the same time do not meet.
  const ScratchFile file(c.xml);
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, onMap(c.args, file.path()));
  // Checked first and fatal, because after a signal status holds the signal's number and comparing
  // it with an exit status would mislead.
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  // A file that fails to load gives no partial output, whatever was asked for.
  EXPECT_EQ(run.out, "");
  // Compares all of standard error: one line and no hint to try --help, as the fault is in the
  // file and not in the command line.
  EXPECT_EQ(run.err, "regview: " + file.path() + ":" + c.error + "\n");
  EXPECT_EQ(run.status, 2);
}

// A device with one peripheral P whose registers, from line 8, are `registers`.
std::string deviceWith(std::string_view registers) {
  return "<device>\n<name>D</name>\n<peripherals>\n<peripheral>\n<name>P</name>\n"
         "<baseAddress>0</baseAddress>\n<registers>\n" +
         std::string(registers) + "</registers>\n</peripheral>\n</peripherals>\n</device>\n";
}

// The arguments vary between --list, --check, --json and plain paths with and without a word,
// since loading comes before any of them. Note --check: for a file that loads, flaws go to
// standard output and the exit status is 0 or 1, but here it writes to standard error and exits 2
// like the others.
INSTANTIATE_TEST_SUITE_P(
    Table, RegviewBadFile,
    ::testing::Values(
        BadFile{"MalformedXml",
                "<device>\n<name>D</name>\n<peripherals>\n</device>\n",
                {"--list"},
                "4: malformed XML: mismatched tag"},
        // XML 1.0 has no reference to a control character but tab, LF and CR.
        BadFile{"ReferenceToAControlCharacter",
                "<device>\n<name>x&#x1;y</name>\n</device>\n",
                {"--check"},
                "2: malformed XML: reference to invalid character number"},
        BadFile{"EmptyFile", "", {"GPIOA.MODER", "1"}, "1: malformed XML: no element found"},
        BadFile{"DerivedFromNothing",
                deviceWith("<register derivedFrom=\"NOPE\"><name>S</name></register>\n"),
                {"P.S"},
                "8: register 'S' is derived from 'NOPE', which names no register"},
        BadFile{"SizeOf65",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset>\n"
                           "<size>65</size></register>\n"),
                {"--json", "P.R"},
                "9: <size> 65 is larger than 64"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number as "0x" and `digits` hex digits, upper or lower case.
std::string hex(std::uint64_t value, int digits, bool lower = false) {
  // The longest result is "0x", 16 digits and the closing null, 19 characters in all, so 24 is
  // enough for any 64-bit value as long as digits is no more than 21.
  std::array<char, 24> text{};
  // digits is a minimum and not a limit: hex(0x2000, 8) gives 0x00002000, while hex(0x100000000,
  // 8) gives all nine digits, 0x100000000. The prefix stays 0x in both cases of letters; the test
  // writes 0X itself where it wants one.
  std::snprintf(text.data(), text.size(), lower ? "0x%0*" PRIx64 : "0x%0*" PRIX64, digits, value);
  return text.data();
}

// A number as "0b" and its binary digits.
std::string binary(std::uint64_t value) {
  std::string bits;
  // Takes the lowest bit first and puts it in front of the earlier ones: 5 grows as 1, 01, 101.
  // The test for an empty string forces one pass, so that 0 gives 0b0 and not a bare prefix.
  for (std::uint64_t v = value; bits.empty() || v != 0; v >>= 1) bits.insert(0, 1, "01"[v & 1]);
  return "0b" + bits;
}

// A long register dump on standard input against the same lines decoded
// one at a time on the command line: the reports of each good line in
// order, and for each bad one its error with its number; the fast path and
// the general path must agree. Most lines are of the fast path's form, in
// upper and lower case, with fewer digits; every 9th is of another form
// (decimal, CR LF, a tab, a comment, more digits...), which leaves the
// fast path wherever it falls in the buffer. Bad lines flush the output,
// so they are rare, and the buffer fills up between them.
TEST(RegviewMapStream, ADumpGivesWhatTheCommandLineGivesLineByLine) {
  // An address of the demo device with the mask that makes any word valid for it. At 0x2000 the
  // 8-bit register decides, so the mask is 0xFF although a 32-bit register is there too.
  struct Address {
    std::uint64_t address;
    std::uint64_t widest;  // the largest WORD that every register there takes
  };
  // Two of these addresses hold two registers each, so one line gives two reports. The last one
  // needs nine hex digits, more than the eight that the fast path takes, as do the longest words
  // at the 64-bit 0x40010020; such lines take the general path even when written in one of the
  // fast forms.
  const std::vector<Address> addresses{{0x48000000, 0xFFFFFFFF}, {0x40004004, 0xFFFF},
                                       {0x40004008, 0xFFFFFFFF}, {0x2000, 0xFF},
                                       {0x40010014, 0xFFFFFFFF}, {0x40010020, ~std::uint64_t{0}},
                                       {0x100000000, 0xFFFFFFFF}};
  // Each word is masked with the address's widest before use: 0x12345678 becomes 0x5678 for
  // UART0.CTRL and 0x78 at 0x2000. Only the 64-bit register keeps the last two whole.
  const std::vector<std::uint64_t> words{0,           1,
                                         0x5A,        0xAB,
                                         0xFF,        0xC007,
                                         0x8001,      0xFFFF,
                                         0x12345678,  0x9E3779B9,
                                         0xA5A5A5A5,  0xFFFFFFFF,
                                         0x123456789, 0x9E3779B97F4A7C15};  // for TIM.STAMP
  // Pairs that the command line must refuse with status 2; the test stops at once if one of them
  // is accepted with another failing status. They go in without a mask, since the mask would make
  // the wide ones valid.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> bad{
      {0x40004000, 1},            // no register there
      {0x2000, 0x100},            // too wide for one of the two there
      {0x40004004, 0x10000},      // too wide for 16 bits
      {0x48000000, 0x100000000},  // too wide for 32 bits
  };

  // What the command line gives for ADDRESS WORD, asked once for each.
  std::map<std::pair<std::uint64_t, std::uint64_t>, testing_support::RunResult> byCommandLine;
  // Runs the program once for each distinct pair and keeps the result, so 20000 lines need at most
  // 7 * 14 + 4 = 102 runs. The reference it returns stays valid because a std::map does not move
  // its elements when others are added. The trailing return type matters: plain auto would copy
  // the whole result for each line.
  const auto commandLine = [&](std::uint64_t address, std::uint64_t word) -> const auto& {
    // Inserts an empty result if the pair is new and otherwise leaves the stored one alone; added
    // tells the two apart, so the program is not run again.
    auto [it, added] = byCommandLine.try_emplace({address, word});
    if (added) {
      it->second = runProgram(REGVIEW_PATH, Stdout::Pipe, onMap({hex(address, 8), hex(word, 8)}));
    }
    return it->second;
  };

  std::string input;
  std::string out;
  std::string err;
  // The start value is fixed, so each run of the test makes the same lines and a failure can be
  // repeated. It must not be 0, because the shifts and exclusive ors in next() would then give 0
  // for ever.
  std::uint32_t state = 0x2545F491;
  // A 32-bit xorshift generator: it is quick, needs no library and gives the same sequence on
  // every platform, which the standard library's distributions do not promise.
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  // Counts from 1 because the program numbers its input lines so, and the number goes into the
  // expected errors.
  for (std::size_t line = 1; line <= 20000; ++line) {
    // Drawn for bad lines too, so the sequence does not depend on which lines are bad. One number
    // serves three choices: its remainder by 7 picks the address, its remainder by 4 the fast
    // form, and the bits from 8 up the word.
    const std::uint32_t r = next();
    std::uint64_t address = 0;
    std::uint64_t word = 0;
    if (line % 997 == 0) {
      std::tie(address, word) = bad[(line / 997) % bad.size()];
    } else {
      const Address& a = addresses[r % addresses.size()];
      address = a.address;
      word = words[(r >> 8) % words.size()] & a.widest;
    }
    // The same spelling that commandLine() passes to the program, which matters for bad lines:
    // their errors quote the text as it was typed.
    const std::string a = hex(address, 8);
    const std::string w = hex(word, 8);
    const std::array<std::string, 9> general{
        cat({std::to_string(address), " ", std::to_string(word)}),
        cat({a, " ", w, "\r"}),
        cat({a, "\t", w}),
        cat({a, "  ", w}),
        cat({" ", a, " ", w}),
        cat({a, " ", w, " # dump"}),
        cat({hex(address, 9), " ", w}),
        cat({a, " ", hex(word, 10)}),
        cat({a, " ", binary(word)}),
    };
    // For address 0x2000 and word 0xAB these are "0x00002000 0x000000AB", "0x2000 0xab",
    // "0X00002000 0xab" and "0x2000 0X000000AB". substr(2) drops the prefix so that another can be
    // put in its place.
    const std::array<std::string, 4> fast{
        cat({a, " ", w}),
        cat({hex(address, 1, true), " ", hex(word, 1, true)}),  // as few digits as it takes
        cat({"0X", a.substr(2), " 0x", hex(word, 1, true).substr(2)}),
        cat({hex(address, 1), " 0X", w.substr(2)}),
    };
    // A bad line as the command line had it, since its error quotes it.
    const std::string& text = line % 997 == 0 ? fast[0]
                              : line % 9 == 0 ? general[(line / 9) % general.size()]
                                              : fast[r % fast.size()];
    input += text;
    input += '\n';

    const auto& expected = commandLine(address, word);
    if (expected.status == 0) {
      out += expected.out;
    } else {
      // Any other status means that the run meant to supply the expected text has itself gone
      // wrong, so the test stops and shows what it said.
      ASSERT_EQ(expected.status, 2) << expected.err;
      // Keeps the message and drops the hint to try --help, which the program gives for a command
      // line but not for an input line.
      const std::string first = expected.err.substr(0, expected.err.find('\n'));
      err += "regview: line " + std::to_string(line) + ": " +
             first.substr(std::string_view("regview: ").size()) + "\n";
    }
  }

  RunOptions options;
  options.input = input;
  // No operands after --svd FILE, so the program takes its lines from options.input, all 20000 in
  // one run.
  const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, onMap({}), options);
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  // A check on the test itself: 20 * 65536 is 1310720 bytes. If the table or the number of lines
  // were cut so far that the output no longer reached this size, the comparison below could pass
  // without having filled the buffer often enough.
  EXPECT_GT(out.size(), std::size_t{20} << 16) << "the output fills its buffer many times";
  // Where the two first differ, rather than megabytes of both.
  std::size_t at = 0;
  while (at < run.out.size() && at < out.size() && run.out[at] == out[at]) ++at;
  // EXPECT_EQ would print both texts in full. This shows 400 bytes of each from 200 before the
  // first difference. The index is never past the end of either string, even when one is the start
  // of the other, so both substr calls stay in range.
  EXPECT_TRUE(run.out == out) << "first difference at byte " << at << " of " << out.size()
                              << ": got\n"
                              << run.out.substr(at > 200 ? at - 200 : 0, 400) << "\nexpected\n"
                              << out.substr(at > 200 ? at - 200 : 0, 400);
  // Standard output and standard error are compared separately, so this checks the order of the
  // errors among themselves and not where they fall between the reports.
  EXPECT_EQ(run.err, err);
  // The good lines were reported, but the bad ones make the whole run end with 1.
  EXPECT_EQ(run.status, 1);
}

// --svg draws the word that the operands make, of a register of a map or
// of the configuration register (which has no address), as a report would
// show it.
TEST(RegviewSvg, DrawsTheWordThatTheOperandsMake) {
  // One command line and the three texts that its drawing must show. path is the register's path
  // in a map, or the layout's name Config when no --svd is given.
  struct Drawn {
    std::vector<std::string> args;
    std::string path;
    std::string address;  // empty: none drawn
    std::string word;
  };
  // The words follow from the operands: EN=0 clears bit 0 of 0xC007 and leaves 0xC006, and
  // Enable=0 clears bit 16 of 0xFFFF1234 and leaves 0xFFFE1234. word= replaces the whole value.
  // With no word given, the map's register starts from its reset value 0xA4 and Config from 0. The
  // option --svg may stand before or after the operands.
  const std::vector<Drawn> cases{
      {onMap({"UART0.CTRL", "0xC007", "EN=0", "--svg"}), "UART0.CTRL", "0x40004004", "0xC006"},
      {onMap({"--svg", "GPIOA.MODER"}), "GPIOA.MODER", "0x48000000", "0x000000A4"},
      {onMap({"TIM.STAMP", "word=0x8000000000000001", "--svg"}), "TIM.STAMP", "0x40010020",
       "0x8000000000000001"},
      {{"0xFFFF1234", "Enable=0", "--svg"}, "Config", "", "0xFFFE1234"},
      {{"--svg"}, "Config", "", "0x00000000"},
  };
  for (const Drawn& c : cases) {
    SCOPED_TRACE(c.path + " " + c.word);
    const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, c.args);
    // Fatal, because a failed run has no drawing to parse; the message then shows the program's
    // own error. It ends the test, so later cases are not tried.
    ASSERT_EQ(run.status, 0) << run.err;
    const testing_support::XmlTree tree = testing_support::parseXml(run.out);
    ASSERT_EQ(tree.error, "");
    // Gives the text of the first tspan found for the class, or an empty string if there is none.
    // That is how the Config cases, with an empty address, check that no address is drawn.
    const auto text = [&tree](std::string_view cls) {
      const auto found = tree.find("tspan", cls);
      return found.empty() ? std::string() : tree.allText(found.front());
    };
    EXPECT_EQ(text("p"), c.path);
    EXPECT_EQ(text("a"), c.address);
    EXPECT_EQ(text("w"), c.word);
  }
}

}  // namespace
