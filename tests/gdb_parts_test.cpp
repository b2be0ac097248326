// regview's GDB remote protocol in its layers, each alone: packets as
// bytes (framing, checksums, escapes, run-length encoding), the channel
// over a scripted transport (acknowledgements, retries, console output,
// timeouts), the TCP transport against a socket of the test (deadlines, a
// close), the replies' parsers and the plan of reads.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fake_gdb_server.hpp"
#include "gdb_channel.hpp"
#include "gdb_client.hpp"
#include "gdb_packets.hpp"
#include "gdb_transport.hpp"
#include "read_plan.hpp"

namespace {

using regview::gdb::Event;

// A packet as a server sends it, its checksum worked out here.
std::string packet(std::string_view body) {
  // The body goes in as it stands, without escaping, so a test can pass runs, escapes or broken
  // bodies. Only the low eight bits of the sum are sent, as two lower-case hex digits: for "OK",
  // 0x4F + 0x4B = 0x9A, which gives "$OK#9a".
  unsigned sum = 0;
  for (const char c : body) sum += static_cast<unsigned char>(c);
  static constexpr std::string_view hex = "0123456789abcdef";
  std::string text = "$";
  text += body;
  text += '#';
  text += hex[(sum >> 4U) & 0xFU];
  text += hex[sum & 0xFU];
  return text;
}

// A server's '+' and then `pieces`, one after another.
std::string acked(std::initializer_list<std::string_view> pieces) {
  // The pieces are raw text, so they may be whole packets, a "-" or a packet cut short. Only one
  // '+' is written, ahead of them all.
  std::string text = "+";
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

TEST(GdbPackets, EncodeEscapesTheFourSpecialBytesAndSumsWhatIsSent) {
  struct Row {
    std::string_view payload;
    std::string_view packet;
  };
  // In the last row each special byte becomes '}' and the byte XOR 0x20: '$' 0x24 turns into 0x04,
  // '#' 0x23 into 0x03, '}' into ']' and '*' 0x2A into 0x0A. The checksum 51 covers the escaped
  // bytes, not the payload. The literal is split after each hex escape because a following 'b',
  // 'c' or 'e' would be read as another digit of it.
  for (const Row& row : std::initializer_list<Row>{
           {"", "$#00"},
           {"OK", "$OK#9a"},
           {"m40004008,4", "$m40004008,4#5d"},
           {"a$b#c}d*e",
            "$a}\x04"
            "b}\x03"
            "c}]d}\x0a"
            "e#51"},
       }) {
    EXPECT_EQ(regview::gdb::encodePacket(row.payload), row.packet) << row.payload;
  }
}

// In a run, the character after '*' minus 29 is the number of further copies. A space is 32, so
// "0* " is one '0' and 3 more; '~' is 126, so 97 more; 0x1D is 29, which would be none and is
// refused.
TEST(GdbPackets, DecodeUndoesEscapesAndRunsAndRefusesWhatBreaksARule) {
  struct Row {
    std::string_view body;
    std::string_view payload;  // when it decodes
    const char* error;         // else
  };
  const std::string longRun = "0*~0*~";  // 1 + 97, twice
  for (const Row& row : std::initializer_list<Row>{
           {"0* ", "0000", nullptr},
           {R"(ab*")", "abbbbbb", nullptr},  // '"' is 34: 5 more
           {"}\x03}\x04}]}\x0a", "#$}*", nullptr},
           {"}]*!", "}}}}}", nullptr},  // an escaped byte repeated: ']' is '}' ^ 0x20
           {"*a", "", "a run-length count with nothing to repeat"},
           {"a*", "", "a run-length count missing at the end of a packet"},
           {"a*\x1d", "", "a run-length count below 1"},
           {"ab}", "", "an escape at the end of a packet"},
       }) {
    // The limit of 100 is far above what any row decodes to, so a refusal here comes from the
    // broken rule and not from the length.
    const regview::gdb::Decoded d = regview::gdb::decodeBody(row.body, 100);
    if (row.error == nullptr) {
      EXPECT_EQ(d.error, nullptr) << row.body;
      EXPECT_EQ(d.payload, row.payload) << row.body;
    } else {
      ASSERT_NE(d.error, nullptr) << row.body;
      EXPECT_STREQ(d.error, row.error) << row.body;
    }
  }
  // The limit counts decoded bytes and is inclusive: the six bytes of longRun expand to 196, which
  // fits 196 and is refused at 195. Plain bytes without a run are held to it too.
  EXPECT_EQ(regview::gdb::decodeBody(longRun, 196).payload, std::string(196, '0'));
  EXPECT_STREQ(regview::gdb::decodeBody(longRun, 195).error, "a reply longer than regview takes");
  EXPECT_STREQ(regview::gdb::decodeBody("abc", 2).error, "a reply longer than regview takes");
}

// The events that `stream` gives a parser of `limit`, fed whole or a byte
// at a time: they must be the same.
std::vector<std::string> eventsOf(std::string_view stream, std::size_t limit) {
  std::vector<std::vector<std::string>> runs;
  // An empty stream would make the first piece size 0, yet the loop below still ends, as it isn't
  // entered when the stream has no bytes.
  for (const std::size_t piece : {stream.size(), std::size_t{1}}) {
    // One parser lives through the whole stream, so a packet cut between two pieces has to be
    // carried over inside it.
    regview::gdb::PacketParser parser{limit};
    std::vector<std::string> events;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      std::string_view bytes = stream.substr(at, piece);
      // One piece may hold several events, so take is called on the same view until it has none
      // left to give. This ends only because take moves the view past the bytes it has used.
      while (const std::optional<Event> e = parser.take(bytes)) {
        switch (e->kind) {
          case Event::Kind::Ack: events.emplace_back("+"); break;
          case Event::Kind::Nak: events.emplace_back("-"); break;
          case Event::Kind::Packet: events.push_back("packet " + e->payload); break;
          case Event::Kind::BadChecksum: events.emplace_back("bad checksum"); break;
          case Event::Kind::TooLong: events.emplace_back("too long"); break;
          case Event::Kind::Malformed:
            events.push_back(std::string("malformed: ") + e->error);
            break;
        }
      }
    }
    runs.push_back(events);
  }
  // Both ways of feeding are compared here, so callers need to check only the one list returned.
  EXPECT_EQ(runs[0], runs[1]) << "fed a byte at a time: " << stream;
  return runs[0];
}

TEST(GdbPackets, TheParserSplitsAStreamIntoAcksAndPacketsWhateverThePieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(eventsOf(acked({packet("OK"), "-"}), 64), (V{"+", "packet OK", "-"}));
  // The right checksum of "OK" is 9a. A wrong value and digits that are not hex give the same
  // event, and the parser goes on to the next packet after either.
  EXPECT_EQ(eventsOf("$OK#9b$OK#zz", 64), (V{"bad checksum", "bad checksum"}));
  // Noise between packets is dropped; a '$' inside one starts it again.
  EXPECT_EQ(eventsOf("\r\nnoise" + packet("E14"), 64), (V{"packet E14"}));
  EXPECT_EQ(eventsOf("$abc" + packet("T05"), 64), (V{"packet T05"}));
  EXPECT_EQ(eventsOf(packet("0* "), 64), (V{"packet 0000"}));
  // The checksum of this packet is right, so the fault is found in decoding the body and is
  // reported as malformed, not as a bad checksum.
  EXPECT_EQ(eventsOf(packet("*0"), 64),
            (V{"malformed: a run-length count with nothing to repeat"}));
  // A packet past the limit is given up at once, and the one after it is read.
  EXPECT_EQ(eventsOf(packet(std::string(9, 'a')) + packet("OK"), 8), (V{"too long", "packet OK"}));
  // Eight bytes are exactly the limit and pass; the nine above are one too many.
  EXPECT_EQ(eventsOf(packet(std::string(8, 'a')), 8), (V{"packet aaaaaaaa"}));
  // A run may make a short body longer than the limit.
  EXPECT_EQ(eventsOf(packet("a*~"), 8), (V{"malformed: a reply longer than regview takes"}));
}

TEST(GdbPackets, APayloadEncodedAndParsedIsItself) {
  std::string all;
  // The counter is an int because a char could not reach 256. The string holds each byte value
  // once, NUL and the four special bytes among them.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // Escaping doubles the 300 stars to 600 bytes, still below the limit of 1024 given to the
  // parser.
  for (const std::string& payload : {std::string("qSupported"), all, std::string(300, '*')}) {
    const auto events = eventsOf(regview::gdb::encodePacket(payload), 1024);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0], "packet " + payload);
  }
}

// A server as a script: what it sends after each of the channel's sends,
// the n-th send getting replies[n]; nothing more makes a wait time out,
// or, with `closes`, find the connection closed.
class ScriptedTransport final : public regview::gdb::Transport {
 public:
  ScriptedTransport(std::vector<std::string> replies, std::size_t piece, bool closes = false)
      : replies_{std::move(replies)}, piece_{piece}, closes_{closes} {}

  // Each send counts, acknowledgements included, so a '+' or '-' from the channel also uses up an
  // entry of the script. Sends past its end succeed and bring nothing.
  Status send(std::string_view bytes, regview::gdb::Clock::time_point /*deadline*/) override {
    sent_.emplace_back(bytes);
    if (sends_ < replies_.size()) incoming_ += replies_[sends_];
    ++sends_;
    return Status::Ok;
  }
  // Hands out at most `piece` bytes a call, so a piece of 1 makes the channel put a reply together
  // from single bytes. When nothing is left it returns at once, without waiting for the deadline.
  Status receive(std::span<char> into, std::size_t& got,
                 regview::gdb::Clock::time_point /*deadline*/, bool /*interruptible*/) override {
    got = std::min({into.size(), piece_, incoming_.size()});
    if (got == 0) return closes_ ? Status::Closed : Status::Timeout;
    incoming_.copy(into.data(), got);
    incoming_.erase(0, got);
    return Status::Ok;
  }
  [[nodiscard]] int error() const noexcept override { return 0; }
  [[nodiscard]] const std::vector<std::string>& sent() const { return sent_; }

 private:
  std::vector<std::string> replies_;
  std::size_t piece_;
  bool closes_;
  std::size_t sends_ = 0;
  std::string incoming_;
  std::vector<std::string> sent_;
};

// A row expects either a payload or an error, and the other stays empty. The index into `replies`
// is that of the send, counting the request itself as send 0.
struct ChannelCase {
  const char* name;
  std::vector<std::string> replies;  // after each send
  bool acknowledging;
  std::string payload;            // the reply, when there is one
  std::string error;              // else
  std::vector<std::string> sent;  // after the request's own packet
  bool closes = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class GdbChannel : public ::testing::TestWithParam<std::tuple<ChannelCase, std::size_t>> {};

TEST_P(GdbChannel, AcknowledgesRetriesAndFailsAsTheProtocolSays) {
  const auto& [c, piece] = GetParam();
  ScriptedTransport transport(c.replies, piece, c.closes);
  // The script never waits, so the timeout shows only in messages; it is
  // long enough for a reply taken a byte at a time under valgrind.
  regview::gdb::Channel channel(transport, std::chrono::seconds{30});
  // This must come before the request: from then on the channel neither waits for a '+' nor sends
  // one, which is why the NoAckMode row has no '+' on either side.
  if (!c.acknowledging) channel.stopAcknowledging();
  const regview::gdb::Reply reply = channel.request("m0,4");
  EXPECT_EQ(reply.ok(), c.error.empty());
  EXPECT_EQ(reply.payload, c.payload);
  EXPECT_EQ(reply.error, c.error);
  // An error that ends a request also leaves the channel unusable, while retries that succeed in
  // the end do not.
  EXPECT_EQ(channel.usable(), c.error.empty());
  std::vector<std::string> sent = transport.sent();
  ASSERT_FALSE(sent.empty());
  // The checksum is 0x6D + 0x30 + 0x2C + 0x34 = 0xFD. This first packet is the same in every row,
  // so it is checked here and taken off before the comparison with the table.
  EXPECT_EQ(sent.front(), "$m0,4#fd");
  sent.erase(sent.begin());
  EXPECT_EQ(sent, c.sent);
}

std::vector<ChannelCase> channelCases() {
  const std::string ok = packet("00000000");
  // Eight '0' characters sum to 0x180, so the right checksum would be 80 and 00 is wrong.
  const std::string bad = "$00000000#00";
  // A count of four includes the first try, so three '-' or three repeated requests go out before
  // the channel gives up. The TooLong reply has no '#' and passes 16384 bytes, so it fails without
  // being acknowledged. The Malformed one has a good checksum, so it gets its '+' before its body
  // is refused. "O68690a" is console text in hex, while "OK" also starts with 'O' but is an
  // answer.
  return {
      {"Plain", {acked({ok})}, true, "00000000", "", {"+"}},
      {"NoAckMode", {ok}, false, "00000000", "", {}},
      {"BadChecksumAskedAgain", {acked({bad}), ok, ""}, true, "00000000", "", {"-", "+"}},
      {"BadChecksumFourTimes",
       {acked({bad}), bad, bad, bad},
       true,
       "",
       "4 replies in a row with a bad checksum",
       {"-", "-", "-"}},
      {"BadChecksumInNoAckMode", {bad}, false, "", "a reply with a bad checksum", {}},
      {"NakSendsAgain", {"-", acked({ok})}, true, "00000000", "", {"$m0,4#fd", "+"}},
      {"NakFourTimes",
       {"-", "-", "-", "-"},
       true,
       "",
       "the server asked for the request again 4 times",
       {"$m0,4#fd", "$m0,4#fd", "$m0,4#fd"}},
      {"ConsoleAndStopNoticePassedOver",
       {acked({packet("O68690a"), packet("T05thread:01;"), ok})},
       true,
       "00000000",
       "",
       {"+", "+", "+"}},
      {"OkIsNoConsoleOutput", {acked({packet("OK")})}, true, "OK", "", {"+"}},
      {"NoAcknowledgement", {""}, true, "", "no acknowledgement within 30 s", {}},
      {"NoReply", {"+"}, true, "", "no reply within 30 s", {}},
      {"Closed", {"+"}, true, "", "the server closed the connection", {}, true},
      {"TooLong",
       {acked({"$", std::string(20000, '0')})},
       true,
       "",
       "a reply longer than 16384 bytes",
       {}},
      {"Malformed", {acked({packet("}")})}, true, "", "an escape at the end of a packet", {"+"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, GdbChannel,
                         ::testing::Combine(::testing::ValuesIn(channelCases()),
                                            ::testing::Values(4096, 1)),
                         [](const auto& info) {
                           // Test names within a suite must be unique, and each case runs with two
                           // piece sizes, so the runs with single bytes get a suffix.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == 1 ? "_ByteByByte" : "");
                         });

TEST(GdbChannel, AStopReplyAnswersOnlyARequestThatAwaitsOne) {
  ScriptedTransport transport({acked({packet("T05thread:01;"), packet("S05")}), ""}, 4096);
  regview::gdb::Channel channel(transport, std::chrono::milliseconds{250});
  // The second argument says that a stop reply is the answer. Without it the channel passes
  // "T05..." over, as ConsoleAndStopNoticePassedOver shows. The first stop reply is taken and the
  // "S05" behind it is not.
  const regview::gdb::Reply reply = channel.request("?", true);
  EXPECT_EQ(reply.payload, "T05thread:01;");
}

TEST(GdbReplies, SupportedFeaturesAreRead) {
  const auto s = regview::gdb::parseSupported("PacketSize=47ff;QStartNoAckMode+;multiprocess+");
  EXPECT_EQ(s.packetSize, 0x47FFU);
  EXPECT_TRUE(s.noAckMode);
  const auto none = regview::gdb::parseSupported("QStartNoAckMode-;PacketSize=zz");
  EXPECT_FALSE(none.packetSize);
  EXPECT_FALSE(none.noAckMode);
  // The value has 17 hex digits and is 2^64, one more than 64 bits hold; it counts as no size
  // instead of wrapping to 0.
  EXPECT_FALSE(regview::gdb::parseSupported("PacketSize=10000000000000000").packetSize);
}

TEST(GdbReplies, MemoryRepliesMustBeHexBytesOfTheLengthAsked) {
  struct Row {
    std::string_view payload;
    std::size_t length;
    std::string bytes;
    std::string error;
  };
  // The first row gives its length because a string built from the literal alone would end at the
  // first NUL. A control character in the server's text comes out as the visible characters \x01.
  // An odd number of digits is refused as not hex, before any count of bytes.
  for (const Row& row : std::initializer_list<Row>{
           {"d9000000", 4, std::string("\xd9\0\0\0", 4), ""},
           {"0A0b", 2, "\x0a\x0b", ""},
           {"E14", 4, "", "error E14"},
           {"E.no such memory\x01", 4, "", "error: no such memory\\x01"},
           {"", 4, "", "the server does not support the request"},
           {"0000000000", 4, "", "a reply of 5 bytes to a read of 4"},
           {"0000", 4, "", "a reply of 2 bytes to a read of 4"},
           {"000", 4, "", "a reply that is not hex bytes: '000'"},
           {"zz", 1, "", "a reply that is not hex bytes: 'zz'"},
       }) {
    const regview::gdb::Memory m = regview::gdb::parseMemory(row.payload, row.length);
    EXPECT_EQ(m.bytes, row.bytes) << row.payload;
    EXPECT_EQ(m.error, row.error) << row.payload;
  }
}

TEST(GdbReplies, StopRepliesSayWhyTheTargetStopped) {
  using regview::gdb::describe;
  using regview::gdb::parseStop;
  // Signals and exit statuses are two hex digits after the letter, so "2a" is 42 and "0b" is 11.
  // What follows a ';' or the digits of a 'T' does not change the message.
  EXPECT_EQ(describe(*parseStop("S05")), "the target stopped (signal 5)");
  EXPECT_EQ(describe(*parseStop("T02thread:01;")), "the target stopped (signal 2)");
  EXPECT_EQ(describe(*parseStop("W00")), "the target exited with status 0");
  EXPECT_EQ(describe(*parseStop("W2a;process:1")), "the target exited with status 42");
  EXPECT_EQ(describe(*parseStop("X0b")), "the target was terminated by signal 11");
  // None is a stop reply to the channel either, or a halt would take it
  // for the interrupt's stop.
  for (const std::string_view notStop : {"OK", "S", "Sx5", "W", "W100", "W;", "X;9", "E14", ""}) {
    EXPECT_FALSE(parseStop(notStop)) << notStop;
    EXPECT_FALSE(regview::gdb::isStopReply(notStop)) << notStop;
  }
  // The process is the hex number after "thread:p", up to a '.' or ';'. A thread without the 'p'
  // names no process.
  EXPECT_EQ(regview::gdb::processOf("T05thread:p01.01;"), 1U);
  EXPECT_EQ(regview::gdb::processOf("T05thread:p2a;core:0;"), 0x2AU);
  EXPECT_FALSE(regview::gdb::processOf("T05thread:01;"));
  EXPECT_FALSE(regview::gdb::processOf("S05"));
}

TEST(GdbTransport, AWaitEndsAtItsDeadlineAndAClosedConnectionIsSeen) {
  std::uint16_t port = 0;
  const int listener = testing_support::listenOnLoopback(port);
  std::string error;
  const auto deadline = [](int ms) {
    return regview::gdb::Clock::now() + std::chrono::milliseconds{ms};
  };
  // The kernel completes the connection from the listener's backlog, so one thread can connect
  // first and accept afterwards.
  auto transport =
      regview::gdb::connectTcp({"127.0.0.1", std::to_string(port)}, deadline(2000), error);
  ASSERT_TRUE(transport) << error;
  const int server = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  std::array<char, 16> buffer{};
  std::size_t got = 0;
  // Taken before the deadline is worked out, so a wait that lasts until the deadline can't measure
  // less than 100 ms.
  const auto start = regview::gdb::Clock::now();
  EXPECT_EQ(transport->receive(buffer, got, deadline(100), false),
            regview::gdb::Transport::Status::Timeout);
  const auto waited = regview::gdb::Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds{100});
  EXPECT_LT(waited, std::chrono::seconds{2});
  EXPECT_EQ(transport->send("$?#3f", deadline(1000)), regview::gdb::Transport::Status::Ok);
  std::array<char, 5> sent{};
  // TCP may deliver the five bytes in parts; MSG_WAITALL waits for all of them.
  EXPECT_EQ(::recv(server, sent.data(), sent.size(), MSG_WAITALL), 5);
  EXPECT_EQ(std::string_view(sent.data(), sent.size()), "$?#3f");
  ::send(server, "+", 1, 0);
  EXPECT_EQ(transport->receive(buffer, got, deadline(1000), false),
            regview::gdb::Transport::Status::Ok);
  EXPECT_EQ(std::string_view(buffer.data(), got), "+");
  ::close(server);
  // The '+' has been read already, so nothing is pending and the close must be reported at once,
  // not as a timeout.
  EXPECT_EQ(transport->receive(buffer, got, deadline(1000), false),
            regview::gdb::Transport::Status::Closed);
  ::close(listener);
}

TEST(GdbEndpoint, HostAndPortAreParsed) {
  struct Row {
    std::string_view text;
    std::string host;
    std::string port;
    std::string error;
  };
  // The brackets around an IPv6 address are dropped from the host; they are needed because the
  // address has colons of its own. The port is decimal only, so "0x10" is refused, as are 0 and
  // 65536.
  for (const Row& row : std::initializer_list<Row>{
           {"127.0.0.1:1234", "127.0.0.1", "1234", ""},
           {"localhost:3333", "localhost", "3333", ""},
           {"[::1]:2331", "::1", "2331", ""},
           {"127.0.0.1", "", "", "'127.0.0.1': give the server as HOST:PORT"},
           {":1234", "", "", "':1234': no HOST before the ':PORT'"},
           {"host:0", "", "", "'host:0': the PORT must be a number from 1 to 65535"},
           {"host:65536", "", "", "'host:65536': the PORT must be a number from 1 to 65535"},
           {"host:0x10", "", "", "'host:0x10': the PORT must be a number from 1 to 65535"},
           {"[::1]2331", "", "", "'[::1]2331': give an IPv6 address as [ADDRESS]:PORT"},
       }) {
    // A fresh endpoint for each row lets the checks below show that a refused text leaves both
    // host and port empty.
    regview::gdb::Endpoint e;
    std::string error;
    EXPECT_EQ(regview::gdb::parseEndpoint(row.text, e, error), row.error.empty()) << row.text;
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(e.host, row.host);
    EXPECT_EQ(e.port, row.port);
  }
}

TEST(ReadPlan, RegistersOfOneSizeInARowShareAReadUpToTheLimit) {
  using regview::Block;
  using regview::Place;
  using regview::planReads;
  using V = std::vector<Block>;
  // The places are out of order and 0x104 is there twice. The plan sorts them and reads the
  // repeated one once, so the five make one block of four registers from 0x100.
  const std::vector<Place> row = {{0x108, 4}, {0x100, 4}, {0x104, 4}, {0x104, 4}, {0x10C, 4}};
  EXPECT_EQ(planReads(row, 4096, false), (V{{0x100, 4, 4}}));
  // Eight bytes hold two registers of 4, so the same 16 bytes take two reads.
  EXPECT_EQ(planReads(row, 8, false), (V{{0x100, 4, 2}, {0x108, 4, 2}}));
  // With the last argument true each register gets a read of its own, though the repeated one is
  // still read only once.
  EXPECT_EQ(planReads(row, 4096, true),
            (V{{0x100, 4, 1}, {0x104, 4, 1}, {0x108, 4, 1}, {0x10C, 4, 1}}));
  // A gap, another size, a misaligned start: each ends a block.
  const std::vector<Place> mixed = {{0x0, 4}, {0x8, 4}, {0x4, 2},  {0x6, 2},
                                    {0x9, 1}, {0xA, 1}, {0x12, 4}, {0x16, 4}};
  // Blocks come out by size first and then by address. 0x12 and 0x16 are adjacent but not
  // multiples of 4, so they stay apart, while the pairs at 0x9 and 0x4 are aligned for their sizes
  // and join.
  EXPECT_EQ(planReads(mixed, 4096, false),
            (V{{0x9, 1, 2}, {0x4, 2, 2}, {0x0, 4, 1}, {0x8, 4, 1}, {0x12, 4, 1}, {0x16, 4, 1}}));
  // One register larger than the limit is still read whole.
  EXPECT_EQ(planReads(std::vector<Place>{{0x0, 8}, {0x8, 8}}, 4, false),
            (V{{0x0, 8, 1}, {0x8, 8, 1}}));
  // The last bytes of the address space end a block without wrapping.
  const std::uint64_t top = ~std::uint64_t{0} - 3;
  // The block at the top ends at 2^64, which wraps to 0 in 64 bits. Address 0 must not be taken
  // for its continuation, and it sorts first.
  EXPECT_EQ(planReads(std::vector<Place>{{top, 4}, {0, 4}}, 4096, false),
            (V{{0, 4, 1}, {top, 4, 1}}));
}

}  // namespace
