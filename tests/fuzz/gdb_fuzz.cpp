// libFuzzer target for what a GDB server sends regview, on arbitrary
// bytes: the packet parser, fed in pieces whose size the first byte sets,
// against itself fed whole, and within its limit; every packet's payload
// through the reply parsers, whose messages must be printable; the
// channel over a transport that gives the bytes, which must end every
// request, with a reply within bounds or a message, after a bounded number
// of sends; encoding and parsing as each other's inverse; and each line
// through the reader of debugger memory dumps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdb_channel.hpp"
#include "gdb_client.hpp"
#include "gdb_packets.hpp"
#include "memory_lines.hpp"

namespace {

using regview::gdb::Event;

void require(bool ok) {
  if (!ok) std::abort();
}

void checkMessage(std::string_view message) {
  require(!message.empty());
  for (const char c : message) require(c >= 0x20 && c < 0x7F);
}

std::vector<Event> events(std::string_view stream, std::size_t piece, std::size_t limit) {
  regview::gdb::PacketParser parser{limit};
  std::vector<Event> out;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    std::string_view bytes = stream.substr(at, piece);
    while (std::optional<Event> e = parser.take(bytes)) out.push_back(std::move(*e));
  }
  return out;
}

// The replies' parsers on one payload.
void checkReplies(std::string_view payload) {
  const regview::gdb::Memory m = regview::gdb::parseMemory(payload, payload.size() / 2);
  if (m.error.empty()) {
    require(m.bytes.size() == payload.size() / 2);
    std::string lower(payload);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c; });
    require(regview::gdb::hexBytes(m.bytes) == lower);
  } else {
    checkMessage(m.error);
  }
  if (const std::string e = regview::gdb::errorOf(payload); !e.empty()) checkMessage(e);
  if (const auto stop = regview::gdb::parseStop(payload)) {
    require(regview::gdb::isStopReply(payload));
    checkMessage(regview::gdb::describe(*stop));
  }
  (void)regview::gdb::parseSupported(payload);
}

// The bytes as a server's, one piece of them for each receive.
class Replay final : public regview::gdb::Transport {
 public:
  Replay(std::string_view bytes, std::size_t piece) : bytes_{bytes}, piece_{piece} {}
  Status send(std::string_view /*bytes*/, regview::gdb::Clock::time_point /*deadline*/) override {
    ++sends_;
    return Status::Ok;
  }
  Status receive(std::span<char> into, std::size_t& got,
                 regview::gdb::Clock::time_point /*deadline*/, bool /*interruptible*/) override {
    got = std::min({into.size(), piece_, bytes_.size()});
    if (got == 0) return Status::Timeout;
    bytes_.copy(into.data(), got);
    bytes_.remove_prefix(got);
    return Status::Ok;
  }
  [[nodiscard]] int error() const noexcept override { return 0; }
  [[nodiscard]] std::size_t sends() const noexcept { return sends_; }

 private:
  std::string_view bytes_;
  std::size_t piece_;
  std::size_t sends_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  // A small limit, to reach its edge; fed in pieces, the same events as whole.
  const std::vector<Event> whole = events(input, input.size() + 1, 64);
  const std::vector<Event> pieces = events(input, piece, 64);
  require(whole.size() == pieces.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    require(whole[i].kind == pieces[i].kind && whole[i].payload == pieces[i].payload);
    require(whole[i].payload.size() <= 64);
    if (whole[i].kind == Event::Kind::Malformed) checkMessage(whole[i].error);
    if (whole[i].kind == Event::Kind::Packet) checkReplies(whole[i].payload);
  }

  // Any payload, encoded, parses back to itself (escapes make it at most twice as long).
  const std::vector<Event> back =
      events(regview::gdb::encodePacket(input), piece, 2 * input.size() + 1);
  require(back.size() == 1 && back[0].kind == Event::Kind::Packet && back[0].payload == input);

  // A request over the bytes ends, in either mode, with a reply in bounds
  // or a message, having sent its packet, acknowledgements and retries only.
  for (const bool acknowledging : {true, false}) {
    Replay transport(input, piece);
    regview::gdb::Channel channel(transport, std::chrono::seconds{10});
    if (!acknowledging) channel.stopAcknowledging();
    const regview::gdb::Reply reply = channel.request("m0,4", (data[0] & 0x80U) != 0);
    if (reply.ok()) {
      require(reply.payload.size() <= regview::gdb::Channel::maxReply);
    } else {
      checkMessage(reply.error);
    }
    require(transport.sends() <= input.size() + 1);
  }

  // Each line as a debugger's dump: bytes no more than its digits give.
  for (std::string_view rest = input; !rest.empty();) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    if (const std::optional<regview::MemoryLine> m = regview::memoryLine(line)) {
      if (m->error.empty()) {
        require(!m->bytes.empty() && m->bytes.size() <= line.size() / 2);
      } else {
        require(m->bytes.empty());
        checkMessage(m->error);
      }
    }
  }
  return 0;
}
