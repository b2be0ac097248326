/*
 * Attaches to a GDB remote server, reads and writes target memory, and resumes, halts and detaches
 * the target. The free functions decode payloads; Client's methods build the requests, send them
 * through the Channel and return an empty string on success or the error's text, except watch(),
 * which passes on the Channel's Reply. attach() comes first: it settles the read limit, the
 * acknowledgement mode and the process that detach() names. After resume() the stop reply is still
 * to come, and halt() or watch() collects it.
 */
#include "gdb_client.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

#include "number.hpp"
#include "operands.hpp"

namespace regview::gdb {

namespace {

// A hex number of at most 16 digits, as the protocol writes them.
std::optional<std::uint64_t> hexNumber(std::string_view digits) noexcept {
  // Sixteen digits fill 64 bits exactly, so the shift below loses nothing.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const unsigned digit = number_detail::digitValue(c);
    if (digit >= 16) return std::nullopt;
    value = value << 4U | digit;
  }
  return value;
}

std::string hex(std::uint64_t value) {
  std::array<char, 17> text{};
  // No 0x and no leading zeros; 16 digits and the terminator fill the array.
  std::snprintf(text.data(), text.size(), "%" PRIx64, value);
  return text.data();
}

// Frame, checksum and the reply's own hex: how many payload bytes a read's
// reply may not use.
constexpr std::uint64_t kFraming = 4;

}  // namespace

// Reads a list such as PacketSize=400;QStartNoAckMode+, where the size is in hex (1024). Items it
// does not know are skipped, and a size that is no hex number is left unset, as if it had not been
// sent.
Supported parseSupported(std::string_view payload) noexcept {
  Supported supported;
  while (!payload.empty()) {
    const std::size_t semicolon = payload.find(';');
    const std::string_view item = payload.substr(0, semicolon);
    payload.remove_prefix(semicolon == std::string_view::npos ? payload.size() : semicolon + 1);
    if (item == "QStartNoAckMode+") {
      supported.noAckMode = true;
    } else if (item.starts_with("PacketSize=")) {
      supported.packetSize = hexNumber(item.substr(11));
    }
  }
  return supported;
}

std::string errorOf(std::string_view payload) {
  if (payload.empty()) return "the server does not support the request";
  // Memory comes as pairs of digits, an even length, so a three-character E01 cannot be data.
  if (payload.size() == 3 && payload.front() == 'E' && hexNumber(payload.substr(1))) {
    return "error " + std::string(payload);
  }
  if (payload.starts_with("E.")) return "error: " + printable(payload.substr(2));
  return {};
}

Memory parseMemory(std::string_view payload, std::size_t length) {
  if (std::string error = errorOf(payload); !error.empty()) return {{}, std::move(error)};
  if (payload.size() % 2 != 0 ||
      !std::ranges::all_of(payload, [](char c) { return number_detail::digitValue(c) < 16; })) {
    return {{}, "a reply that is not hex bytes: " + quoted(payload)};
  }
  const std::size_t got = payload.size() / 2;
  // A server may return fewer bytes than asked for; that is an error here, so a caller never gets
  // part of a register.
  if (got != length) {
    return {{},
            "a reply of " + std::to_string(got) + " bytes to a read of " + std::to_string(length)};
  }
  Memory memory;
  memory.bytes.reserve(length);
  for (std::size_t i = 0; i < payload.size(); i += 2) {
    // Two digits make a byte: 4a gives 4 << 4 | 10, which is 0x4A.
    memory.bytes += static_cast<char>(number_detail::digitValue(payload[i]) << 4U |
                                      number_detail::digitValue(payload[i + 1]));
  }
  return memory;
}

std::optional<Stop> parseStop(std::string_view payload) noexcept {
  if (!isStopReply(payload)) return std::nullopt;
  const char kind = payload.front();
  const std::string_view digits =
      kind == 'S' || kind == 'T' ? payload.substr(1, 2) : payload.substr(1, payload.find(';') - 1);
  const std::optional<std::uint64_t> code = hexNumber(digits);
  if (!code || *code > 0xFF) return std::nullopt;
  const auto value = static_cast<unsigned>(*code);
  if (kind == 'W') return Stop{Stop::Kind::Exited, value};
  if (kind == 'X') return Stop{Stop::Kind::Terminated, value};
  return Stop{Stop::Kind::Signal, value};
}

std::optional<std::uint64_t> processOf(std::string_view payload) noexcept {
  if (!payload.starts_with('T')) return std::nullopt;
  // The p appears only with multiprocess thread ids. T05thread:p1f.2; leaves 1f.2; after the eight
  // characters of the match, and the digits up to the '.' give process 31. An id without it gives
  // nothing, and detach() then sends a plain D.
  const std::size_t at = payload.find("thread:p");
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = payload.substr(at + 8);
  return hexNumber(rest.substr(0, rest.find_first_of(".;")));
}

std::string describe(const Stop& stop) {
  switch (stop.kind) {
    case Stop::Kind::Exited: return "the target exited with status " + std::to_string(stop.code);
    case Stop::Kind::Terminated:
      return "the target was terminated by signal " + std::to_string(stop.code);
    case Stop::Kind::Signal: break;
  }
  return "the target stopped (signal " + std::to_string(stop.code) + ")";
}

bool byInterrupt(const Stop& stop) noexcept {
  // Signal 2 is SIGINT, the usual answer to the interrupt byte; a stop that reports signal 0 is
  // accepted as well.
  return stop.kind == Stop::Kind::Signal && (stop.code == 2 || stop.code == 0);
}

std::string hexBytes(std::string_view bytes) {
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += digits[byte >> 4U];
    text += digits[byte & 0xFU];
  }
  return text;
}

std::optional<Stop> Client::stopOf(std::string_view payload) noexcept {
  const std::optional<Stop> stop = parseStop(payload);
  // Exited and terminated both mean that there is no target left, which gone_ records for later.
  if (stop && stop->kind != Stop::Kind::Signal) gone_ = true;
  return stop;
}

std::string Client::attach() {
  const Reply features = channel_->request("qSupported");
  if (!features.ok()) return features.error;
  const Supported supported = parseSupported(features.payload);
  const std::uint64_t packetSize = supported.packetSize.value_or(defaultPacketSize);
  // Each byte takes two hex digits of the reply, so a packet size of 1024 allows (1024 - 4) / 2 =
  // 510 bytes, if maxRead is no lower. Sizes of 4 or less give 1, as the unsigned subtraction
  // would wrap around below that.
  readLimit_ = static_cast<std::size_t>(std::clamp<std::uint64_t>(
      packetSize > kFraming ? (packetSize - kFraming) / 2 : 1, 1, maxRead));
  if (supported.noAckMode) {
    const Reply noAck = channel_->request("QStartNoAckMode");
    if (!noAck.ok()) return noAck.error;
    // The Channel has already acknowledged this OK by the time request() returns, so the switch
    // takes effect from the next packet. Any other answer leaves acknowledgements on.
    if (noAck.payload == "OK") channel_->stopAcknowledging();
  }
  // The answer is itself a stop reply: without `true` it would be passed over as a notice and the
  // request would time out.
  const Reply status = channel_->request("?", true);
  if (!status.ok()) return status.error;
  const std::optional<Stop> stop = stopOf(status.payload);
  if (!stop) return "the reply to '?' is no stop reply: " + quoted(status.payload);
  if (stop->kind != Stop::Kind::Signal) return describe(*stop);
  process_ = processOf(status.payload);
  return {};
}

std::string Client::read(std::uint64_t address, std::size_t length, std::string& bytes) {
  // Address and length are both in hex: 4 bytes at 64 are m40,4.
  const Reply reply = channel_->request(std::string("m") + hex(address) + "," + hex(length));
  if (!reply.ok()) return reply.error;
  Memory memory = parseMemory(reply.payload, length);
  if (!memory.error.empty()) return memory.error;
  bytes = std::move(memory.bytes);
  return {};
}

std::string Client::write(std::uint64_t address, std::string_view bytes) {
  const Reply reply = channel_->request(std::string("M") + hex(address) + "," + hex(bytes.size()) +
                                        ":" + hexBytes(bytes));
  if (!reply.ok()) return reply.error;
  if (reply.payload == "OK") return {};
  if (std::string error = errorOf(reply.payload); !error.empty()) return error;
  return "an unexpected reply: " + quoted(reply.payload);
}

std::string Client::resume() {
  // The reply to c comes only when the target stops, so this waits for no more than the
  // acknowledgement.
  const Reply reply = channel_->post("c");
  return reply.ok() ? std::string{} : reply.error;
}

std::string Client::halt(Stop& stop) {
  if (Reply sent = channel_->interrupt(); !sent.ok()) return sent.error;
  const Reply reply = channel_->waitForStop(Clock::now() + channel_->timeout(), false);
  if (!reply.ok()) return reply.error;
  // An empty payload with an Ok status is how waitForStop() says that the time ran out.
  if (reply.payload.empty()) return "the target did not stop when interrupted";
  // An exit or a termination also ends the wait without an error, so the caller has to look at
  // stop.kind.
  stop = stopOf(reply.payload).value_or(Stop{});
  return {};
}

Reply Client::watch(Clock::time_point deadline, std::optional<Stop>& stop) {
  Reply reply = channel_->waitForStop(deadline, true);
  // Cleared first, so `stop` holds a value only if a stop reply came, and not after a timeout, a
  // signal or a failure.
  stop.reset();
  if (reply.ok() && !reply.payload.empty()) {
    stop = stopOf(reply.payload);
    if (!stop) stop = Stop{};
  }
  return reply;
}

std::string Client::detach() {
  // A stop reply that names a process comes from a server in multiprocess
  // mode, where D alone is an error: QEMU keeps that mode from an earlier
  // client (gdb) that asked for it. It gets D;PID, and D if that fails.
  Reply reply = channel_->request(process_ ? "D;" + hex(*process_) : std::string("D"));
  if (!reply.ok()) return reply.error;
  if (reply.payload != "OK" && process_) {
    reply = channel_->request("D");
    if (!reply.ok()) return reply.error;
  }
  if (reply.payload == "OK") return {};
  if (std::string error = errorOf(reply.payload); !error.empty()) return error;
  return "an unexpected reply to the detach: " + quoted(reply.payload);
}

}  // namespace regview::gdb
