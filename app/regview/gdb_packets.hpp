// Packets of the GDB remote serial protocol, as bytes: no sockets, no
// clocks, so that what a server sends can be taken apart (and fuzzed) on
// its own.
//
//   $payload#cs   a packet: cs is the sum of the payload's bytes as sent,
//                 modulo 256, in two hex digits
//   + / -         the receiver's acknowledgement, or its request to send
//                 the last packet again
//
// Inside a payload, '}' escapes the byte after it (sent XOR 0x20), and
// "X*N" is X followed by N - 29 more copies of it (run-length encoding,
// which servers use in replies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace regview::gdb {

// The sum that a packet's two checksum digits give.
std::uint8_t checksum(std::string_view body) noexcept;

// `payload` as a packet: '$', the payload with '$', '#', '}' and '*'
// escaped, '#' and the checksum.
std::string encodePacket(std::string_view payload);

// A packet's body as sent, with its escapes and runs undone; an error
// (a fixed text) when it breaks a rule or would decode to more than
// `limit` bytes.
struct Decoded {
  std::string payload;
  const char* error = nullptr;
};
Decoded decodeBody(std::string_view body, std::size_t limit);

// What the bytes from a server hold, one piece at a time.
struct Event {
  enum class Kind : std::uint8_t {
    Ack,          // '+'
    Nak,          // '-': send the last packet again
    Packet,       // a packet whose checksum holds: `payload`, decoded
    BadChecksum,  // a packet whose checksum does not hold
    TooLong,      // a packet longer than the parser takes
    Malformed,    // a packet whose checksum holds but whose body breaks a rule: `error`
  };
  Kind kind = Kind::Ack;
  std::string payload;
  const char* error = nullptr;
};

// Splits the bytes from a server into events. Bytes outside packets other
// than '+' and '-' are dropped, as a '$' inside a packet starts it again.
// It never holds more than `limit` bytes of a packet: a longer one is a
// TooLong event as soon as it passes the limit, and its bytes are dropped
// up to its end.
class PacketParser {
 public:
  explicit PacketParser(std::size_t limit) noexcept : limit_{limit} {}

  // Takes bytes off the front of `bytes` until an event is complete, and
  // returns it; nothing when all of them are taken without one.
  std::optional<Event> take(std::string_view& bytes);

 private:
  enum class State : std::uint8_t { Between, Body, Skipping, Checksum };

  // Takes one byte; an event if it completes one.
  std::optional<Event> step(char c);
  std::optional<Event> checksumDigit(char c);
  void start() noexcept;  // a '$': a packet begins

  std::size_t limit_;
  State state_ = State::Between;
  std::string body_;
  std::string digits_;  // of the checksum, as they come
};

}  // namespace regview::gdb
