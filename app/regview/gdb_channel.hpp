// Requests and their replies over a transport, as the GDB remote protocol
// frames them: each packet acknowledged ('+') until no-ack mode is on, a
// packet sent again when the server asks ('-'), a reply with a bad
// checksum asked for again, a bounded number of times; console output
// ('O' packets) and stop notices that come while another reply is awaited
// are passed over. Every request has one deadline, its timeout from when
// it is sent, whatever comes meanwhile.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "gdb_packets.hpp"
#include "gdb_transport.hpp"

namespace regview::gdb {

// A reply, or why there is none.
struct Reply {
  enum class Status : unsigned char {
    Ok,           // `payload` holds it
    Interrupted,  // an interruptible wait saw a signal (only waitForStop)
    Failed,       // `error` says why; the connection is no longer usable
  };
  Status status = Status::Failed;
  std::string payload;
  std::string error;

  [[nodiscard]] bool ok() const noexcept { return status == Status::Ok; }
};

// Whether a payload is a stop reply: S or T and a signal, W (exited) or X
// (terminated by a signal) and a status, each a byte in hex.
bool isStopReply(std::string_view payload) noexcept;

class Channel {
 public:
  // The most a decoded reply may hold; the longest that regview asks for
  // is far shorter.
  static constexpr std::size_t maxReply = 1U << 14U;
  // How many times a packet is sent again, or a reply asked for again.
  static constexpr unsigned maxRetries = 3;

  Channel(Transport& transport, std::chrono::milliseconds timeout) noexcept
      : transport_{&transport}, timeout_{timeout}, parser_{maxReply} {}

  // Sends `payload` and waits for its reply. A stop reply answers it only
  // when `stopReply` is true: otherwise one is a notice and is passed over.
  Reply request(std::string_view payload, bool stopReply = false);
  // Sends `payload` and waits only for its acknowledgement (in ack mode):
  // a request whose reply comes later, if ever (continue).
  Reply post(std::string_view payload);
  // Sends the interrupt byte, which is no packet and gets no acknowledgement.
  Reply interrupt();
  // Waits until `deadline` for a stop reply (after post() or interrupt()):
  // Ok with it, Ok with an empty payload if none came in time, or
  // Interrupted when `interruptible` and a signal came first.
  Reply waitForStop(Clock::time_point deadline, bool interruptible);
  // After the server has agreed to QStartNoAckMode: no more acknowledgements.
  void stopAcknowledging() noexcept { acknowledging_ = false; }

  // False once a failure has left the stream in an unknown state.
  [[nodiscard]] bool usable() const noexcept { return usable_; }
  [[nodiscard]] std::chrono::milliseconds timeout() const noexcept { return timeout_; }

 private:
  enum class Next : unsigned char { Event, Timeout, Interrupted, Failed };
  // The next event from the server, read as needed, by `deadline`.
  Next nextEvent(Event& event, Clock::time_point deadline, bool interruptible, Reply& failure);
  Reply fail(std::string error);
  // Acknowledges a packet received, in ack mode.
  void acknowledge(Clock::time_point deadline);
  // Sends bytes as they are; an empty error if that went well.
  std::string send(std::string_view bytes, Clock::time_point deadline);
  // A request on its way: its packet, its deadline, what it awaits, and
  // what has come so far.
  struct Exchange {
    std::string packet;
    Clock::time_point deadline;
    bool stopReply = false;
    bool ackOnly = false;
    bool acknowledged = false;
    unsigned resent = 0;
    unsigned badReplies = 0;
  };
  // Sends `payload` and waits for its reply, or in post() only for its
  // acknowledgement.
  Reply exchange(std::string_view payload, bool stopReply, bool ackOnly);
  // What an event does to a request: its end, or nothing yet.
  std::optional<Reply> take(Event event, Exchange& x);

  Transport* transport_;
  std::chrono::milliseconds timeout_;
  PacketParser parser_;
  std::string pending_;  // bytes read and not yet parsed
  std::size_t pendingAt_ = 0;
  std::optional<Event> early_;  // a packet that came before post()'s acknowledgement
  bool acknowledging_ = true;
  bool usable_ = true;
};

}  // namespace regview::gdb
