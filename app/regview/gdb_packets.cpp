/*
 * Turns payloads into checksummed packets, and takes a server's byte stream apart into events. The
 * parser moves through its states one byte at a time: it gathers a body up to '#', checks the two
 * digits against the bytes as sent, and only then undoes escapes and runs. State, body and digits
 * outlive each call, so a packet may come split over several reads. One call gives at most one
 * event and leaves the remaining bytes with the caller, who calls again for them.
 */
#include "gdb_packets.hpp"

#include "number.hpp"

namespace regview::gdb {

namespace {

constexpr char kEscape = '}';
constexpr char kRun = '*';
constexpr unsigned char kEscapeXor = 0x20;
// "X*N" repeats X N - 29 more times: ' ' (32) gives 3.
constexpr unsigned kRunBias = 29;

constexpr bool needsEscape(char c) noexcept {
  return c == '$' || c == '#' || c == kEscape || c == kRun;
}

}  // namespace

std::uint8_t checksum(std::string_view body) noexcept {
  unsigned sum = 0;
  for (const char c : body) sum += static_cast<unsigned char>(c);
  return static_cast<std::uint8_t>(sum & 0xFFU);
}

std::string encodePacket(std::string_view payload) {
  std::string body;
  body.reserve(payload.size() + 4);
  for (const char c : payload) {
    if (needsEscape(c)) {
      body += kEscape;
      // '#' (0x23) goes out as '}' and 0x03, so no raw '#' can end the packet early.
      body += static_cast<char>(static_cast<unsigned char>(c) ^ kEscapeXor);
    } else {
      body += c;
    }
  }
  static constexpr std::string_view digits = "0123456789abcdef";
  // The sum covers the escaped body, as the receiver adds up the bytes as they travel: "OK" gives
  // 0x4F + 0x4B = 0x9A, so the packet is "$OK#9a".
  const std::uint8_t sum = checksum(body);
  std::string packet = "$";
  packet += body;
  packet += '#';
  packet += digits[sum >> 4U];
  packet += digits[sum & 0xFU];
  return packet;
}

namespace {

constexpr const char* kTooLong = "a reply longer than regview takes";

// Appends `count` times `c`, or says that the payload would pass `limit`.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
const char* append(std::string& payload, std::size_t count, char c, std::size_t limit) {
  // The subtraction cannot wrap: every byte of the payload passed this test before, so its size is
  // at most `limit`.
  if (limit - payload.size() < count) return kTooLong;
  payload.append(count, c);
  return nullptr;
}

}  // namespace

Decoded decodeBody(std::string_view body, std::size_t limit) {
  Decoded out;
  for (std::size_t i = 0; i < body.size() && out.error == nullptr; ++i) {
    const char c = body[i];
    if (c == kEscape) {
      // Stepping onto the escaped byte here takes it as data, so one that looks like '}' or '*' is
      // not read as a mark.
      if (++i == body.size()) return {{}, "an escape at the end of a packet"};
      out.error =
          append(out.payload, 1,
                 static_cast<char>(static_cast<unsigned char>(body[i]) ^ kEscapeXor), limit);
    } else if (c == kRun) {
      if (out.payload.empty()) return {{}, "a run-length count with nothing to repeat"};
      if (++i == body.size()) return {{}, "a run-length count missing at the end of a packet"};
      const auto count = static_cast<unsigned char>(body[i]);
      if (count <= kRunBias) return {{}, "a run-length count below 1"};
      // The byte repeated is the last one decoded, which may itself come from an escape or a run.
      // "0* " gives '0' and 32 - 29 = 3 more: "0000".
      out.error = append(out.payload, count - kRunBias, out.payload.back(), limit);
    } else {
      out.error = append(out.payload, 1, c, limit);
    }
  }
  // The bytes decoded before the failure go, so that an error never comes with part of a payload.
  if (out.error != nullptr) out.payload.clear();
  return out;
}

std::optional<Event> PacketParser::take(std::string_view& bytes) {
  while (!bytes.empty()) {
    const char c = bytes.front();
    bytes.remove_prefix(1);
    if (std::optional<Event> event = step(c)) return event;
  }
  return std::nullopt;
}

std::optional<Event> PacketParser::step(char c) {
  switch (state_) {
    case State::Between:
      if (c == '+') return Event{Event::Kind::Ack, {}, nullptr};
      if (c == '-') return Event{Event::Kind::Nak, {}, nullptr};
      if (c == '$') start();
      return std::nullopt;  // anything else between packets is noise
    case State::Body:
      if (c == '$') {
        start();  // a packet that starts again
      } else if (c == '#') {
        digits_.clear();
        state_ = State::Checksum;
      } else if (body_.size() == limit_) {
        state_ = State::Skipping;
        body_.clear();
        return Event{Event::Kind::TooLong, {}, nullptr};
      } else {
        body_ += c;
      }
      return std::nullopt;
    case State::Skipping:
      if (c == '$') start();
      if (c == '#') {
        digits_.assign(1, '#');  // marks the checksum of a packet already given up
        state_ = State::Checksum;
      }
      return std::nullopt;
    case State::Checksum: return checksumDigit(c);
  }
  return std::nullopt;
}

void PacketParser::start() noexcept {
  body_.clear();
  state_ = State::Body;
}

std::optional<Event> PacketParser::checksumDigit(char c) {
  digits_ += c;
  const bool skipped = digits_.front() == '#';
  // A skipped packet's '#' mark counts too, so it needs three characters here, not two.
  if (digits_.size() < (skipped ? 3U : 2U)) return std::nullopt;
  state_ = State::Between;
  // TooLong was already reported for this packet; its digits are only eaten so that they are not
  // taken for bytes between packets.
  if (skipped) return std::nullopt;
  const Number sum = parseNumber("0x" + digits_);
  if (sum.error != NumberError::None || sum.value != checksum(body_)) {
    return Event{Event::Kind::BadChecksum, {}, nullptr};
  }
  // The limit applies again: a body that fitted as sent can grow well past it once its runs are
  // spelled out.
  Decoded decoded = decodeBody(body_, limit_);
  if (decoded.error != nullptr) return Event{Event::Kind::Malformed, {}, decoded.error};
  return Event{Event::Kind::Packet, std::move(decoded.payload), nullptr};
}

}  // namespace regview::gdb
