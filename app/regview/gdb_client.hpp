// The requests regview makes of a GDB server, over a Channel: attach
// (qSupported, QStartNoAckMode where offered, '?'), read memory ('m'),
// write it ('M'), let the target run ('c') and stop it again (the
// interrupt byte), and detach ('D'), which lets a target run on as it was.
// Each reply is checked before it is used: a server's bytes are input like
// any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gdb_channel.hpp"

namespace regview::gdb {

// What qSupported's reply offers that regview uses.
struct Supported {
  std::optional<std::uint64_t> packetSize;  // the longest packet the server takes
  bool noAckMode = false;
};
Supported parseSupported(std::string_view payload) noexcept;

// "E NN" (or "E.text"): the server's error, as a message ("error E14"); an
// empty reply, a request the server does not know. Empty for any other.
std::string errorOf(std::string_view payload);

// The bytes of a reply to a read of `length` bytes: the reply's hex digits,
// two to a byte; an error for a reply that is no such thing, longer or
// shorter than asked.
struct Memory {
  std::string bytes;
  std::string error;
};
Memory parseMemory(std::string_view payload, std::size_t length);

// Why the target stopped, from a stop reply.
struct Stop {
  enum class Kind : unsigned char { Signal, Exited, Terminated };
  Kind kind = Kind::Signal;
  unsigned code = 0;  // the signal, or the exit status
};
std::optional<Stop> parseStop(std::string_view payload) noexcept;
// The process a T stop reply names, "thread:pPID.TID;", if it names one.
std::optional<std::uint64_t> processOf(std::string_view payload) noexcept;
std::string describe(const Stop& stop);
// Whether a stop is the one an interrupt gives: SIGINT (2), or no signal.
bool byInterrupt(const Stop& stop) noexcept;

// `bytes` as hex, two lower-case digits a byte, as requests carry them.
std::string hexBytes(std::string_view bytes);

// Every failure is an error text without the server's name, which the
// caller adds; an empty text means success.
class Client {
 public:
  // The most one read asks for, whatever the server would take: its reply
  // fits the channel's limit.
  static constexpr std::size_t maxRead = 4096;
  // What a read may ask for of a server that gives no PacketSize: as gdb
  // assumes, a packet of 400 bytes.
  static constexpr std::uint64_t defaultPacketSize = 400;

  explicit Client(Channel& channel) noexcept : channel_{&channel} {}

  std::string attach();
  // The most bytes that one read may ask for.
  [[nodiscard]] std::size_t readLimit() const noexcept { return readLimit_; }
  std::string read(std::uint64_t address, std::size_t length, std::string& bytes);
  std::string write(std::uint64_t address, std::string_view bytes);
  // Lets the target run; a stop reply may come at any time after.
  std::string resume();
  // Stops a running target and waits for its stop reply, which `stop`
  // gets: the interrupt's, or one of the target's own that came first.
  std::string halt(Stop& stop);
  // While the target runs: a stop reply that came by `deadline`, which
  // leaves `stop` set; Interrupted when a signal came first.
  Reply watch(Clock::time_point deadline, std::optional<Stop>& stop);
  std::string detach();

  [[nodiscard]] Channel& channel() noexcept { return *channel_; }
  // Whether a stop reply has said that the target exited or was
  // terminated: there is nothing left to detach from.
  [[nodiscard]] bool targetGone() const noexcept { return gone_; }

 private:
  // The stop, noting a target that is gone.
  std::optional<Stop> stopOf(std::string_view payload) noexcept;

  Channel* channel_;
  std::size_t readLimit_ = 0;
  bool gone_ = false;
  // The process that '?' named ("thread:pPID.TID"), if it named one: the
  // server is in multiprocess mode, and detaches it by "D;PID".
  std::optional<std::uint64_t> process_;
};

}  // namespace regview::gdb
