// Runs the built regview program against a fake GDB server in the test
// (fake_gdb_server.hpp) with tests/svd/live.svd: which reads it makes
// (sizes, blocks, gaps, side effects), what it prints and how it exits,
// --write, --dump, --watch, and every fault of the protocol, each giving
// one line and exit status 2. A report of a word read is the report that
// the offline mode gives for that word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "fake_gdb_server.hpp"
#include "program_runner.hpp"

namespace {

using testing_support::FakeGdbOptions;
using testing_support::FakeGdbServer;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::Stdout;

// The device of these tests.
std::string liveSvd() { return SVD_DIR "/live.svd"; }
// The line that follows the message when the command line itself is at fault. Faults of the
// connection or the protocol are reported without it.
constexpr std::string_view kTryHelp = "Try 'regview --help' for more information.\n";

// The report that regview gives offline for `word` in the register at `path`.
std::string report(const std::string& path, std::uint64_t word) {
  // Keeps each report for the life of the test program, so regview runs once for each pair of path
  // and word however many cases want it. The offline program is the reference here: live output is
  // compared with what it prints, not with text written out in the tests.
  static std::map<std::pair<std::string, std::uint64_t>, std::string> known;
  // Looking up a new pair adds an empty text, which marks it as not run yet. The reference stays
  // valid, since inserting into a std::map doesn't move its other entries.
  auto& text = known[{path, word}];
  if (text.empty()) {
    // The word is passed in decimal, which regview accepts as well as hex.
    const auto run =
        runProgram(REGVIEW_PATH, Stdout::Pipe, {"--svd", liveSvd(), path, std::to_string(word)});
    EXPECT_EQ(run.status, 0) << run.err;
    text = run.out;
  }
  return text;
}

// The block that stands in place of a report when a register isn't read: its title, the reason and
// an empty line. The address is passed as text, so the digits expected are exactly those written
// in the case.
std::string notRead(std::string_view path, std::string_view address, std::string_view why) {
  return std::string(path) + " at " + std::string(address) + "\nNot read: " + std::string(why) +
         "\n\n";
}

// The device's memory as the fake server holds it: TIMER's registers, and
// nothing at 0x4000001C or past 0x40000038, so that a read across a gap
// would fail.
void fill(FakeGdbServer& server) {
  // STAMP is 64 bits wide and takes two words, the low one first: 0x89ABCDEF at 0x40000030 and
  // 0x01234567 after it read as 0x0123456789ABCDEF. In the same way the word at 0x40000024 holds
  // HALF0, 0xBEEF, in its low half and HALF1, 0x1234, in its high half.
  const std::map<std::uint64_t, std::uint32_t> words = {
      {0x40000000, 0x00000305}, {0x40000004, 0x00000017}, {0x40000008, 0x00001234},
      {0x4000000C, 0x000000AB}, {0x40000010, 0x00000000}, {0x40000014, 0x00000013},
      {0x40000018, 0x00000100}, {0x40000020, 0x00C0FFEE}, {0x40000024, 0x1234BEEF},
      {0x40000030, 0x89ABCDEF}, {0x40000034, 0x01234567}};
  for (const auto& [address, word] : words) server.setWord(address, word);
  // Only this one byte is set, so a read of BYTE that asked for a whole word would run into
  // addresses that have no memory.
  server.setMemory(0x40000028, "Z");  // 0x5A
}

// What one run left behind. The server's lists are copied in, so an outcome can still be examined
// after its server is gone.
struct RunOutcome {
  std::string out;
  std::string err;
  int status = -1;
  std::vector<std::string> memory;  // the 'm' and 'M' requests
  std::vector<std::string> requests;
};

// regview --svd live.svd --gdb SERVER `args` against `server`.
RunOutcome runOn(const FakeGdbServer& server, const std::vector<std::string>& args,
                 const RunOptions& run = {}) {
  // The options that every live run shares come first, and the case's own arguments follow in
  // their given order.
  std::vector<std::string> all = {"--svd", liveSvd(), "--gdb", server.endpoint()};
  all.insert(all.end(), args.begin(), args.end());
  const auto result = runProgram(REGVIEW_PATH, Stdout::Pipe, all, run);
  std::string err = result.err;
  // The server's port is new each time: the messages say SERVER.
  for (std::size_t at = 0; (at = err.find(server.endpoint())) != std::string::npos;) {
    err.replace(at, server.endpoint().size(), "SERVER");
  }
  // When the program didn't exit by itself, `status` is the signal that ended it, and comparing it
  // with an exit status would mislead.
  EXPECT_TRUE(result.exited) << "killed by signal " << result.status;
  return {result.out, err, result.status, server.memoryRequests(), server.requests()};
}

// The same against a fake server with `options` and the memory above.
RunOutcome runLive(const FakeGdbOptions& options, const std::vector<std::string>& args) {
  // Each run has a server of its own, filled before the program starts, so a write made in one
  // case can't be seen by another.
  FakeGdbServer server(options);
  fill(server);
  return runOn(server, args);
}

// One row of the table. The output, the messages and the list of memory requests are compared
// whole, so one read too many fails a case just as a wrong report does.
struct LiveCase {
  const char* name;
  FakeGdbOptions options;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
  std::vector<std::string> memory;  // exactly the reads and writes made
};

// Prints a failing case by its name. It has to be in the namespace of LiveCase for GoogleTest to
// find it.
void PrintTo(const LiveCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: the server of a case is made in runLive and ends there.
class RegviewLive : public ::testing::TestWithParam<LiveCase> {};

TEST_P(RegviewLive, ReadsWhatItShouldPrintsItAndExits) {
  const LiveCase& c = GetParam();
  const RunOutcome run = runLive(c.options, c.args);
  // EXPECT and not ASSERT, so a failing case shows all of its differences at once: the requests
  // made often explain the output.
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.memory, c.memory);
}

// The rows give name, options, arguments, output, messages, status and memory requests, in that
// order. A request is 'm', the address and a length in hex, so "m40000000,c" reads 12 bytes. The
// expected reports come from report(), so building this table already runs regview.
std::vector<LiveCase> liveCases() {
  const std::string ctrl = report("TIMER.CTRL", 0x305);
  // CTRL, STATUS and COUNT are neighbours of four bytes each at 0x40000000, 0x40000004 and
  // 0x40000008. Normally one read of 12 bytes fetches all three, and how that read is split or
  // repeated is what many rows are about.
  const std::string three = ctrl + report("TIMER.STATUS", 0x17) + report("TIMER.COUNT", 0x1234);
  const std::vector<std::string> threeArgs = {"TIMER.CTRL", "TIMER.STATUS", "TIMER.COUNT"};
  const std::string th(kTryHelp);
  FakeGdbOptions small;
  // PacketSize is in hex. Of the 20 bytes, four go to '$', '#' and the two checksum digits, and
  // the other 16 are hex digits for 8 bytes of data. Twelve bytes therefore take two reads, of 8
  // and 4.
  small.supported = "PacketSize=14";  // 20 bytes: 8 of data in a reply
  FakeGdbOptions noAck;
  // The server offers to do without acknowledgements. The row that uses this expects the same read
  // and the same output as with them.
  noAck.supported = "PacketSize=1000;QStartNoAckMode+";
  FakeGdbOptions unknown;
  // Replies are set by the first letter of the request. An empty reply is the protocol's way to
  // say that a request isn't supported, and regview must go on with its default size: (400 - 4) /
  // 2 = 198 bytes, ample for the 12 asked for.
  unknown.replyTo['q'] = "";  // no qSupported: a 400-byte packet, 198 bytes a read
  // Lets a row state just the options in which it differs from the defaults, in place of a named
  // variable for each.
  const auto with = [](auto change) {
    FakeGdbOptions o;
    change(o);
    return o;
  };
  // The ending shared by the reasons that an option can lift. A write-only register is refused
  // without it, since no option makes such a register readable.
  const std::string readEffects = "; --read-effects reads it";
  // Data in 'M' requests is in the target's byte order, low byte first. WriteAField starts from
  // 0x305: PRESC in bits 15 to 8 becomes 0x80, MODE in bits 2 and 1 becomes 1 and EN stays 1,
  // which is 0x8003, sent as 03800000. STATUS starts from 0x17, with the flags OVF and ERR in bits
  // 1 and 2. Setting IE, bit 3, sends both as 0 and gives 0x19. Naming OVF=1 sends that flag as 1
  // and ERR as 0, which is 0x13.
  return {
      {"ContiguousRegistersInOneRead", {}, threeArgs, three, "", 0, {"m40000000,c"}},
      {"OneByOne",
       {},
       {"--one-by-one", "TIMER.CTRL", "TIMER.STATUS", "TIMER.COUNT"},
       three,
       "",
       0,
       {"m40000000,4", "m40000004,4", "m40000008,4"}},
      {"PacketSizeBoundsABlock", small, threeArgs, three, "", 0, {"m40000000,8", "m40000008,4"}},
      {"NoQSupportedMeansSmallReads", unknown, threeArgs, three, "", 0, {"m40000000,c"}},
      {"NoAckMode", noAck, threeArgs, three, "", 0, {"m40000000,c"}},
      {"GapsAndSizesEndBlocks",
       {},
       {"TIMER.LOAD", "TIMER.ID", "TIMER.HALF0", "TIMER.HALF1", "TIMER.BYTE", "TIMER.STAMP"},
       report("TIMER.LOAD", 0x100) + report("TIMER.ID", 0xC0FFEE) + report("TIMER.HALF0", 0xBEEF) +
           report("TIMER.HALF1", 0x1234) + report("TIMER.BYTE", 0x5A) +
           report("TIMER.STAMP", 0x0123456789ABCDEF),
       "",
       0,
       {"m40000028,1", "m40000024,4", "m40000018,4", "m40000020,4", "m40000030,8"}},
      {"SideEffectsAndWriteOnlyAreNotRead",
       {},
       {"TIMER.FIFO", "TIMER.PEEK", "TIMER.CMD", "TIMER.EVENTS", "TIMER.CTRL"},
       notRead("TIMER.FIFO", "0x4000000C",
               "reading it changes it (readAction modify)" + readEffects) +
           notRead("TIMER.PEEK", "0x4000000C",
                   "reading it changes TIMER.FIFO, whose bytes it shares (readAction modify)" +
                       readEffects) +
           notRead("TIMER.CMD", "0x40000010", "the register is write-only") +
           notRead("TIMER.EVENTS", "0x40000014",
                   "reading it changes its field HIT (readAction clear)" + readEffects) +
           ctrl,
       "",
       0,
       {"m40000000,4"}},
      {"ReadEffectsReadsThem",
       {},
       {"--read-effects", "TIMER.FIFO", "TIMER.EVENTS", "TIMER.PEEK"},
       report("TIMER.FIFO", 0xAB) + report("TIMER.EVENTS", 0x13) + report("TIMER.PEEK", 0xAB),
       "",
       0,
       {"m4000000c,1", "m4000000c,4", "m40000014,4"}},
      {"AGlobAndAPathInOrderEachOnce",
       {},
       {"TIMER.HALF?", "timer.half1"},
       report("TIMER.HALF0", 0xBEEF) + report("TIMER.HALF1", 0x1234),
       "",
       0,
       {"m40000024,4"}},
      {"Json",
       {},
       {"--json", "TIMER.CTRL", "TIMER.CMD"},
       "{\"register\": \"TIMER.CTRL\", \"address\": 1073741824, \"size\": 32, \"value\": 773, "
       "\"fields\": [{\"name\": \"PRESC\", \"lsb\": 8, \"width\": 8, \"value\": 3, \"enum\": "
       "null}, {\"name\": \"MODE\", \"lsb\": 1, \"width\": 2, \"value\": 2, \"enum\": \"Pwm\"}, "
       "{\"name\": \"EN\", \"lsb\": 0, \"width\": 1, \"value\": 1, \"enum\": null}]}\n"
       "{\"register\": \"TIMER.CMD\", \"address\": 1073741840, \"size\": 32, \"value\": null, "
       "\"not_read\": \"the register is write-only\"}\n",
       "",
       0,
       {"m40000000,4"}},
      {"Dump",
       {},
       {"--dump", "TIMER.CTRL", "TIMER.CMD", "TIMER.HALF0", "TIMER.STAMP"},
       "0x40000000 0x00000305\n# TIMER.CMD at 0x40000010 not read: the register is write-only\n"
       "0x40000024 0xBEEF\n0x40000030 0x0123456789ABCDEF\n",
       "",
       0,
       {"m40000024,2", "m40000000,4", "m40000030,8"}},
      // Writes, from the register read, its flags made harmless to write back.
      {"WriteAField",
       {},
       {"--write", "TIMER.CTRL", "MODE=Periodic", "PRESC=0x80"},
       report("TIMER.CTRL", 0x8003),
       "",
       0,
       {"m40000000,4", "M40000000,4:03800000", "m40000000,4"}},
      {"WriteLeavesOneToClearFlagsAlone",
       {},
       {"--write", "TIMER.STATUS", "IE=1"},
       report("TIMER.STATUS", 0x19),
       "",
       0,
       {"m40000004,4", "M40000004,4:19000000", "m40000004,4"}},
      {"WriteClearsANamedFlag",
       {},
       {"--write", "TIMER.STATUS", "OVF=1"},
       report("TIMER.STATUS", 0x13),
       "",
       0,
       {"m40000004,4", "M40000004,4:13000000", "m40000004,4"}},
      {"WriteOnlyFromItsResetValue",
       {},
       {"--write", "TIMER.CMD", "GO=1"},
       notRead("TIMER.CMD", "0x40000010", "the register is write-only; 0x00000101 was written"),
       "",
       0,
       {"M40000010,4:01010000"}},
      {"WriteThatDoesNotReadBack",
       with([](FakeGdbOptions& o) { o.ignoreWritesAt = {0x40000000}; }),
       {"--write", "TIMER.CTRL", "MODE=OneShot"},
       ctrl,
       "regview: SERVER: TIMER.CTRL: MODE reads back 2, not the 0 written\n",
       1,
       {"m40000000,4", "M40000000,4:01030000", "m40000000,4"}},
      {"WriteWithoutFields",
       {},
       {"--write", "TIMER.LOAD", "byte1=7"},
       report("TIMER.LOAD", 0x107),
       "",
       0,
       {"m40000018,4", "M40000018,4:07010000", "m40000018,4"}},
      {"WriteWithoutFieldsThatDoesNotReadBack",
       with([](FakeGdbOptions& o) { o.ignoreWritesAt = {0x40000018}; }),
       {"--write", "TIMER.LOAD", "word=5"},
       report("TIMER.LOAD", 0x100),
       "regview: SERVER: TIMER.LOAD: the register reads back 0x00000100, not the 0x00000005 "
       "written\n",
       1,
       {"m40000018,4", "M40000018,4:05000000", "m40000018,4"}},
      // Refused before anything is sent.
      {"WriteOfAReadOnlyRegister",
       {},
       {"--write", "TIMER.COUNT", "VALUE=1"},
       "",
       "regview: 'TIMER.COUNT': the register is read-only; nothing was sent\n" + th,
       2,
       {}},
      {"WriteOfAReadOnlyField",
       {},
       {"--write", "TIMER.STATUS", "IE=1", "DONE=0"},
       "",
       "regview: 'DONE=0': DONE is read-only; nothing was sent\n" + th,
       2,
       {}},
      {"WriteOfARegisterThatReadingChanges",
       {},
       {"--write", "TIMER.FIFO", "ENTRY=1"},
       "",
       "regview: 'TIMER.FIFO': reading it changes it (readAction modify); --read-effects lets "
       "--write read it first; nothing was sent\n" +
           th,
       2,
       {}},
      {"WriteOfAnUnknownField",
       {},
       {"--write", "TIMER.CTRL", "MOD=1"},
       "",
       "regview: 'MOD=1': unknown name 'MOD'; did you mean 'MODE'?\n" + th,
       2,
       {}},
      {"NameValueWithoutWrite",
       {},
       {"TIMER.CTRL", "EN=0"},
       "",
       "regview: 'EN=0': NAME=VALUE writes to the device only after --write PATH\n" + th,
       2,
       {}},
      {"UnknownPath",
       {},
       {"TIMER.CTLR"},
       "",
       "regview: 'TIMER.CTLR': " + liveSvd() +
           " has no register of that path; did you mean "
           "'TIMER.CTRL'?\n" +
           th,
       2,
       {}},
      {"GlobThatMatchesNothing",
       {},
       {"UART*"},
       "",
       "regview: 'UART*': no register of " + liveSvd() +
           " has a path that matches it; regview --svd "
           "FILE --list gives them\n" +
           th,
       2,
       {}},
      // The protocol's faults that a server recovers from.
      {"BadChecksumsAskedAgain",
       with([](FakeGdbOptions& o) { o.badChecksums = 3; }),
       threeArgs,
       three,
       "",
       0,
       {"m40000000,c"}},
      {"RunLengthEncoded",
       with([](FakeGdbOptions& o) { o.runLength = true; }),
       {"TIMER.STAMP", "TIMER.CMD", "TIMER.LOAD"},
       report("TIMER.STAMP", 0x0123456789ABCDEF) +
           notRead("TIMER.CMD", "0x40000010", "the register is write-only") +
           report("TIMER.LOAD", 0x100),
       "",
       0,
       {"m40000018,4", "m40000030,8"}},
      {"EscapedEveryByte",
       with([](FakeGdbOptions& o) { o.escapeEvery = true; }),
       threeArgs,
       three,
       "",
       0,
       {"m40000000,c"}},
      {"ConsoleOutputAndNoise",
       with([](FakeGdbOptions& o) {
         // Console packets and stray bytes between packets may come before an answer. Both have to
         // be passed over without being taken for the reply, so this row expects the same result
         // as an undisturbed run.
         o.console = true;
         o.noise = "\r\n";
       }),
       threeArgs,
       three,
       "",
       0,
       {"m40000000,c"}},
      {"AStopReplyOnAttach",
       with([](FakeGdbOptions& o) {
         // Two stop replies with different signals, 2 and 5, come into play while attaching. If
         // one of them were left over and taken for the answer to the first read, the reports
         // would fail; the row expects the plain result.
         o.attachNotice = "T02thread:01;";
         o.stopReply = "T05thread:01;";
       }),
       threeArgs,
       three,
       "",
       0,
       {"m40000000,c"}},
      {"RequestsSentAgainWhenAsked",
       with([](FakeGdbOptions& o) { o.nakFirst = 2; }),
       threeArgs,
       three,
       "",
       0,
       {"m40000000,c"}},
      // The faults that end the run.
      {"ErrorReply",
       with([](FakeGdbOptions& o) { o.errorAt[0x40000008] = "E14"; }),
       {"TIMER.COUNT"},
       "",
       "regview: SERVER: reading 0x40000008 (TIMER.COUNT): error E14\n",
       2,
       {"m40000008,4"}},
      {"ErrorReplyToABlock",
       with([](FakeGdbOptions& o) { o.errorAt[0x40000000] = "E01"; }),
       threeArgs,
       "",
       "regview: SERVER: reading 0x40000000 to 0x4000000B (TIMER.CTRL to TIMER.COUNT): error E01\n",
       2,
       {"m40000000,c"}},
      {"BadChecksumsEveryTime",
       with([](FakeGdbOptions& o) { o.badChecksums = 100; }),
       threeArgs,
       "",
       "regview: SERVER: attaching: 4 replies in a row with a bad checksum\n",
       2,
       {}},
      {"RequestRefusedEveryTime",
       with([](FakeGdbOptions& o) { o.nakFirst = 100; }),
       threeArgs,
       "",
       "regview: SERVER: attaching: the server asked for the request again 4 times\n",
       2,
       {}},
      {"NoReply",
       with([](FakeGdbOptions& o) { o.silentFrom = 2; }),
       {"--timeout", "0.2", "TIMER.CTRL"},
       "",
       "regview: SERVER: reading 0x40000000 (TIMER.CTRL): no reply within 0.2 s\n",
       2,
       {"m40000000,4"}},
      // Acknowledgements, console output and stop notices, never a reply.
      {"AServerThatNeverStopsSending",
       with([](FakeGdbOptions& o) { o.flood = "+$O41#b4$T05#b9"; }),
       {"--timeout", "0.2", "TIMER.CTRL"},
       "",
       "regview: SERVER: reading 0x40000000 (TIMER.CTRL): no reply within 0.2 s\n",
       2,
       {"m40000000,4"}},
      {"ConnectionClosed",
       with([](FakeGdbOptions& o) { o.closeAt = 2; }),
       threeArgs,
       "",
       "regview: SERVER: reading 0x40000000 to 0x4000000B (TIMER.CTRL to TIMER.COUNT): the server "
       "closed the connection\n",
       2,
       {"m40000000,c"}},
      {"ReplyLongerThanAsked",
       with([](FakeGdbOptions& o) { o.replyTo['m'] = "0000000000"; }),
       {"TIMER.CTRL"},
       "",
       "regview: SERVER: reading 0x40000000 (TIMER.CTRL): a reply of 5 bytes to a read of 4\n",
       2,
       {"m40000000,4"}},
      {"ReplyNotHex",
       with([](FakeGdbOptions& o) { o.replyTo['m'] = "0x000000"; }),
       {"TIMER.CTRL"},
       "",
       "regview: SERVER: reading 0x40000000 (TIMER.CTRL): a reply that is not hex bytes: "
       "'0x000000'\n",
       2,
       {"m40000000,4"}},
      {"ReplyThatNeverEnds",
       with([](FakeGdbOptions& o) { o.endless = true; }),
       {"TIMER.CTRL"},
       "",
       "regview: SERVER: reading 0x40000000 (TIMER.CTRL): a reply longer than 16384 bytes\n",
       2,
       {"m40000000,4"}},
      {"TargetExitedBeforeAttach",
       with([](FakeGdbOptions& o) { o.stopReply = "W00"; }),
       {"TIMER.CTRL"},
       "",
       "regview: SERVER: attaching: the target exited with status 0\n",
       2,
       {}},
      {"DetachOfAProcessWhereDAloneIsRefused",
       with([](FakeGdbOptions& o) {
         // In this mode the stop reply names a process, here p01, and a detach has to name it too.
         // The table compares only memory requests, so this row shows that the run ends without a
         // message; the detach request itself is checked in a test below.
         o.multiprocess = true;
         o.stopReply = "T05thread:p01.01;";
       }),
       {"TIMER.CTRL"},
       ctrl,
       "",
       0,
       {"m40000000,4"}},
      {"WriteRefused",
       with([](FakeGdbOptions& o) { o.replyTo['M'] = "E01"; }),
       {"--write", "TIMER.CTRL", "EN=0"},
       "",
       "regview: SERVER: writing 0x40000000 (TIMER.CTRL): error E01\n",
       2,
       {"m40000000,4", "M40000000,4:04030000"}},
      {"WriteGetsAnotherReply",
       with([](FakeGdbOptions& o) { o.replyTo['M'] = "OK?"; }),
       {"--write", "TIMER.CTRL", "EN=0"},
       "",
       "regview: SERVER: writing 0x40000000 (TIMER.CTRL): an unexpected reply: 'OK?'\n",
       2,
       {"m40000000,4", "M40000000,4:04030000"}},
      {"DetachRefused",
       with([](FakeGdbOptions& o) { o.replyTo['D'] = "E01"; }),
       {"TIMER.CTRL"},
       ctrl,
       "regview: SERVER: detaching: error E01\n",
       2,
       {"m40000000,4"}},
  };
}

// Each name becomes part of a test's name, so it must be unique in the table and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, RegviewLive, ::testing::ValuesIn(liveCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the whole conversation, where the table looks only at memory requests. Anything more
// that is sent, such as a request that would let the target run, fails here.
TEST(RegviewLive, ReadsNothingButMemoryAndDetaches) {
  const RunOutcome run = runLive({}, {"TIMER.CTRL"});
  ASSERT_EQ(run.status, 0) << run.err;
  // In order: what the server can do, why the target is stopped, the one read, and the detach that
  // leaves the target to itself.
  EXPECT_EQ(run.requests, (std::vector<std::string>{"qSupported", "?", "m40000000,4", "D"}));
  // A server in multiprocess mode, as QEMU stays after gdb: D;PID.
  FakeGdbOptions multiprocess;
  multiprocess.multiprocess = true;
  multiprocess.stopReply = "T05thread:p01.01;";
  const RunOutcome process = runLive(multiprocess, {"TIMER.CTRL"});
  ASSERT_EQ(process.status, 0) << process.err;
  // The process number is taken from the stop reply and sent without its leading zero.
  EXPECT_EQ(process.requests.back(), "D;1");
  // Four requests in all, so a plain "D" wasn't tried first and then followed by the longer form.
  EXPECT_EQ(process.requests.size(), 4U);
}

TEST(RegviewLive, WithNoOperandEveryRegisterThatMayBeReadIs) {
  // The lists are empty: default options and no path. BYTE comes right after HALF1 in memory and
  // is still read on its own, because a block joins only registers of one size.
  const RunOutcome run = runLive({}, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // By size, then address; not FIFO, PEEK, CMD or EVENTS, and no read across the gap at 0x1C.
  EXPECT_EQ(run.memory, (std::vector<std::string>{"m40000028,1", "m40000024,4", "m40000000,c",
                                                  "m40000018,4", "m40000020,4", "m40000030,8"}));
}

TEST(RegviewLive, ADumpDecodesOfflineToTheSameReports) {
  // All five of these are read without further options, so the dump has a line of data for each.
  const std::vector<std::string> selection = {"TIMER.CTRL", "TIMER.STATUS", "TIMER.HALF0",
                                              "TIMER.BYTE", "TIMER.STAMP"};
  std::vector<std::string> dumpArgs = selection;
  dumpArgs.insert(dumpArgs.begin(), "--dump");
  // Two runs, each against a new server with the same memory, so the dump and the reports describe
  // equal words.
  const RunOutcome dump = runLive({}, dumpArgs);
  const RunOutcome live = runLive({}, selection);
  ASSERT_EQ(dump.status, 0) << dump.err;
  ASSERT_EQ(live.status, 0) << live.err;
  RunOptions input;
  // The dump goes in on standard input. It holds just addresses and words, so the offline run has
  // to find each register again by its address in the SVD file.
  input.input = dump.out;
  const auto offline = runProgram(REGVIEW_PATH, Stdout::Pipe, {"--svd", liveSvd()}, input);
  EXPECT_EQ(offline.err, "");
  EXPECT_EQ(offline.status, 0);
  // The texts must agree byte for byte, including the order of the registers and the width of
  // STAMP, which is 64 bits.
  EXPECT_EQ(offline.out, live.out);
}

TEST(RegviewLive, DescribeFollowsEachReportWithItsDescriptions) {
  // Reading FIFO changes it, so the live run needs --read-effects. The offline run below is handed
  // the word and reads nothing, so it does without.
  const RunOutcome run = runLive({}, {"--describe", "--read-effects", "TIMER.FIFO"});
  const auto offline = runProgram(REGVIEW_PATH, Stdout::Pipe,
                                  {"--svd", liveSvd(), "--describe", "TIMER.FIFO", "0xAB"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, offline.out);
  // The comparison above would also pass if both runs left the descriptions out. This makes sure
  // that one is really there.
  EXPECT_NE(run.out.find("Description: Reading takes the oldest entry\n"), std::string::npos)
      << run.out;
}

TEST(RegviewLive, ACommandLineWithoutAServerIsRefusedBeforeAnyConnection) {
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string th(kTryHelp);
  // Where a row names a server, it is one that the test doesn't provide. The messages expected are
  // about the command line, so the arguments have to be judged before a connection is tried: an
  // attempt would give a different message.
  for (const Row& row : std::initializer_list<Row>{
           {{"--gdb", "127.0.0.1:1"}, "regview: --gdb needs --svd FILE\n"},
           {{"--svd", liveSvd(), "--write", "TIMER.CTRL", "EN=1"},
            "regview: --write needs --gdb HOST:PORT\n"},
           {{"--svd", liveSvd(), "--dump"}, "regview: --dump needs --gdb HOST:PORT\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1:1", "--list"},
            "regview: --gdb goes with reports, not with --list\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1", "TIMER.CTRL"},
            "regview: '127.0.0.1': give the server as HOST:PORT\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1:1", "--watch=0", "TIMER.CTRL"},
            "regview: '0': --watch takes SECONDS, a number from 0.001 to 86400\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1:1", "--timeout", "2s"},
            "regview: '2s': --timeout takes SECONDS, a number from 0.001 to 3600\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1:1", "--dump", "--watch"},
            "regview: --dump and --watch cannot be used together\n"},
           {{"--svd", liveSvd(), "--gdb", "127.0.0.1:1", "--dump", "--json"},
            "regview: --json and --dump cannot be used together\n"},
           {{"--svd", liveSvd(), "--gdb"}, "regview: option '--gdb' needs HOST:PORT\n"},
       }) {
    const auto run = runProgram(REGVIEW_PATH, Stdout::Pipe, row.args);
    // A failure prints the row's last argument, which helps to tell the rows of this loop apart.
    // The help line is added here because all of these messages end with it.
    EXPECT_EQ(run.err, row.err + th) << row.args.back();
    EXPECT_EQ(run.out, "");
    // The same status as for a fault of the protocol. A status of 1 is kept for runs that worked
    // but ended with something to report, such as a write that doesn't read back.
    EXPECT_EQ(run.status, 2);
  }
}

TEST(RegviewLive, ARefusedConnectionIsOneLine) {
  // A port that was free a moment ago: nothing listens there.
  std::uint16_t port = 0;
  ::close(testing_support::listenOnLoopback(port));
  // `port` was filled in by listenOnLoopback, and its socket is closed by now. The run is started
  // directly and not through runOn, so the message shows the real address and not SERVER.
  const std::string server = "127.0.0.1:" + std::to_string(port);
  const auto run =
      runProgram(REGVIEW_PATH, Stdout::Pipe, {"--svd", liveSvd(), "--gdb", server, "TIMER.CTRL"});
  // The command line was in order, so no help line follows. The whole text is compared, which also
  // shows that the program doesn't print a second message.
  EXPECT_EQ(run.err, "regview: " + server + ": cannot connect: Connection refused\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 2);
}

// --watch, ended by SIGINT once the target has been stopped `halts` times
// (or, for 0, left to end by itself).
RunOutcome watch(const FakeGdbOptions& options, const std::vector<std::string>& args,
                 unsigned halts) {
  // The server outlives the run because runOn returns only after the program has ended, so the
  // callback below may hold it by reference.
  FakeGdbServer server(options);
  fill(server);
  RunOptions run;
  run.whileRunning = [&server, halts](int pid) {
    // With 0 no signal is sent, and the program has to end because of what the server does.
    if (halts == 0) return;
    // If they never come, the output checked below shows it.
    (void)server.waitForHalts(halts, std::chrono::seconds{10});
    ::kill(pid, SIGINT);
  };
  return runOn(server, args, run);
}

TEST(RegviewWatch, PrintsEachChangeWithItsTimeUntilCtrlC) {
  FakeGdbOptions options;
  // The first reading is taken while the target is still stopped from attaching, so it shows
  // 0x1234, and each later stop adds one. The pattern below accepts a last digit up to 9, which
  // leaves room for five changes; keep the number of stops small.
  options.tickAt = 0x40000008;  // COUNT goes up each time the target is stopped
  // The signal is sent once the third stop has been seen. The change belonging to that stop may or
  // may not be printed by then, so two changes are required below and not three.
  const RunOutcome run = watch(options, {"--watch=0.02", "TIMER.COUNT", "TIMER.CTRL"}, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const std::string first = report("TIMER.COUNT", 0x1234) + report("TIMER.CTRL", 0x305);
  // An ASSERT, because the text after the first reports is cut off by their length next.
  ASSERT_TRUE(run.out.starts_with(first)) << run.out;
  // Each change: the time, the register's word, then each field that changed.
  const std::string changes = run.out.substr(first.size());
  // \1 and \2 repeat the digits captured in the register's line. VALUE covers all 32 bits, so its
  // line has to show the same two words. The captured digits are decimal ones, so std::stoi can
  // read them.
  const std::regex change(
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} TIMER\\.COUNT: 0x0000123([4-9]) -> "
      "0x0000123([5-9])\n  VALUE \\[31:0\\]: 0x0000123\\1 -> 0x0000123\\2\n");
  std::size_t count = 0;
  std::size_t covered = 0;  // the changes follow one another, with nothing between them
  for (auto it = std::sregex_iterator(changes.begin(), changes.end(), change);
       it != std::sregex_iterator(); ++it) {
    // The iterator searches and would silently skip text that doesn't match. Comparing each
    // position with the end of the previous match shows such a gap.
    EXPECT_EQ(static_cast<std::size_t>(it->position()), covered);
    // Each change goes up by exactly one, so no stop of the target was missed and no two were
    // merged into one line.
    EXPECT_EQ(std::stoi((*it)[2]), std::stoi((*it)[1]) + 1);
    covered += static_cast<std::size_t>(it->length());
    ++count;
  }
  EXPECT_GE(count, 2U) << changes;
  // Catches text left behind the last match, which the check of the positions can't see.
  EXPECT_EQ(covered, changes.size()) << changes;  // nothing else: CTRL never changed
  // Stopped before the detach, so that the target runs on as it ran.
  ASSERT_FALSE(run.requests.empty());
  EXPECT_EQ(run.requests.back(), "D");
  // Both searches run from the end, so the smaller iterator is the later request: the last "^C"
  // must come after the last "c". If no "^C" was sent, lastStop is rend() and the comparison
  // fails.
  const auto lastRun = std::find(run.requests.rbegin(), run.requests.rend(), "c");
  const auto lastStop = std::find(run.requests.rbegin(), run.requests.rend(), "^C");
  EXPECT_LT(lastStop, lastRun);
}

TEST(RegviewWatch, JsonGivesEachChangeAsAnObject) {
  FakeGdbOptions options;
  // 0x17 is 0b10111 and one more is 0b11000. The carry flips the low four bits and leaves bit 4 as
  // it was, so four fields change at once and a fifth place must not be listed.
  options.tickAt = 0x40000004;  // STATUS from 0x17 to 0x18: IE, ERR, OVF and DONE change
  const RunOutcome run = watch(options, {"--watch=0.02", "--json", "TIMER.STATUS"}, 2);
  ASSERT_EQ(run.status, 0) << run.err;
  // The first line is the opening report of the register and is skipped. What follows are the
  // changes, one object to a line.
  const std::string rest = run.out.substr(run.out.find('\n') + 1);
  // Only the first change is kept. More may follow, depending on how many stops the run got
  // through.
  const std::string line = rest.substr(0, rest.find('\n') + 1);
  // JSON carries numbers in decimal: 1073741828 is 0x40000004, and 23 and 24 are 0x17 and 0x18.
  // The fields run from the highest bit down, as in a report, and none of them has a name for its
  // value, hence the nulls.
  const std::regex first(
      "\\{\"time\": \"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\", \"register\": "
      "\"TIMER.STATUS\", \"address\": 1073741828, \"size\": 32, \"old\": 23, \"new\": 24, "
      "\"fields\": \\[\\{\"name\": \"IE\", \"old\": 0, \"new\": 1, \"old_enum\": null, "
      "\"new_enum\": null\\}, \\{\"name\": \"ERR\", \"old\": 1, \"new\": 0, \"old_enum\": "
      "null, \"new_enum\": null\\}, \\{\"name\": \"OVF\", \"old\": 1, \"new\": 0, "
      "\"old_enum\": null, \"new_enum\": null\\}, \\{\"name\": \"DONE\", \"old\": 1, "
      "\"new\": 0, \"old_enum\": null, \"new_enum\": null\\}\\]\\}\n");
  // regex_match takes the line as a whole, so an extra field or key at its end fails as well.
  EXPECT_TRUE(std::regex_match(line, first)) << line;
}

TEST(RegviewWatch, ATargetThatStopsOrExitsEndsIt) {
  struct Row {
    std::string stop;
    std::string err;
    // Whether the last request must be "D". A stopped target is still there to be detached from,
    // while one that has exited is not.
    bool detached;
  };
  for (const Row& row : std::initializer_list<Row>{
           {"S05", "regview: SERVER: the target stopped (signal 5); the watch ends\n", true},
           {"W03", "regview: SERVER: the target exited with status 3; the watch ends\n", false},
       }) {
    FakeGdbOptions options;
    // The target runs once in the ordinary way, and its second run ends with this reply, so the
    // watch is already under way when it comes.
    options.stopOnRun = {2, row.stop};
    const RunOutcome run = watch(options, {"--watch=0.02", "TIMER.CTRL"}, 0);
    // Nothing in memory changes, so the opening report is the whole output.
    EXPECT_EQ(run.out, report("TIMER.CTRL", 0x305));
    EXPECT_EQ(run.err, row.err);
    // The watch ended for a reason that lies with the target, not with the protocol, so the status
    // is 1 and not 2.
    EXPECT_EQ(run.status, 1);
    // Compared as two booleans, so a detach sent to a target that has exited fails as well as one
    // left out. The check for an empty list comes first, because back() on an empty vector is
    // undefined.
    EXPECT_EQ(!run.requests.empty() && run.requests.back() == "D", row.detached) << row.stop;
  }
}

TEST(RegviewWatch, ATargetThatDoesNotStopWhenInterruptedEndsIt) {
  FakeGdbOptions options;
  options.ignoresInterrupts = true;
  // The short timeout limits how long regview waits for the stop that never comes. The opening
  // report still appears, since the target is already stopped when regview attaches.
  const RunOutcome run = watch(options, {"--watch=0.02", "--timeout", "0.2", "TIMER.CTRL"}, 0);
  EXPECT_EQ(run.out, report("TIMER.CTRL", 0x305));
  EXPECT_EQ(run.err,
            "regview: SERVER: stopping the target: the target did not stop when interrupted\n");
  // Without a stop the target can't be read any more, so this counts as a fault with status 2,
  // unlike a target that stops or exits by itself.
  EXPECT_EQ(run.status, 2);
}

TEST(RegviewWatch, CtrlCEndsItWhileTheServerNeverPausesInItsOutput) {
  FakeGdbOptions options;
  options.consoleWhileRunning = true;
  // This test doesn't use watch(), which waits for stops: with a period of 60 seconds the first
  // one would be a minute away. The signal is timed by the request that lets the target run.
  FakeGdbServer server(options);
  fill(server);
  RunOptions interrupted;
  // Looks for the first "c" every 10 ms, for up to 5 seconds. If it never comes, the signal is
  // sent anyway, so the test can't hang here, and the requests checked below show what was
  // missing.
  interrupted.whileRunning = [&server](int pid) {
    // Once the target runs, and its console output comes without a pause.
    for (int i = 0; i < 500 && std::ranges::count(server.requests(), "c") == 0; ++i) {
      ::usleep(10000);
    }
    ::kill(pid, SIGINT);
  };
  // The period is far longer than the test should take, so the program has to notice the signal in
  // the midst of incoming output and not at its next reading.
  const RunOutcome run = runOn(server, {"--watch=60", "TIMER.CTRL"}, interrupted);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // Guards the index below: with fewer than two requests, size() - 2 would wrap around to a huge
  // number.
  ASSERT_GE(run.requests.size(), 2U);
  // After the signal the target is stopped and then released at once, with no last reading in
  // between.
  EXPECT_EQ(run.requests[run.requests.size() - 2], "^C");
  EXPECT_EQ(run.requests.back(), "D");
}

TEST(RegviewWatch, AServerThatGoesAwayEndsIt) {
  FakeGdbOptions options;
  // The count starts at 0, so 3 is the fourth request. In the table, closeAt = 2 closes at the
  // read instead, and the message there names the read.
  options.closeAt = 3;  // qSupported, ?, m, then c: closed while the target runs
  const RunOutcome run = watch(options, {"--watch=0.02", "TIMER.CTRL"}, 0);
  // The opening report was complete before the connection was lost, and it must not be held back
  // or dropped.
  EXPECT_EQ(run.out, report("TIMER.CTRL", 0x305));
  // The message says "watching" because no read was under way: the target was running when the
  // server left.
  EXPECT_EQ(run.err, "regview: SERVER: watching: the server closed the connection\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
