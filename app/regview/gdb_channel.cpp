/*
 * Runs requests over a byte transport and sorts out what the server sends back. nextEvent() reads
 * bytes and parses them into events; exchange() sends a packet and feeds events to take() until
 * one ends the request, while waitForStop() does its own sorting for stop replies. A packet that
 * overtakes the acknowledgement post() awaits is kept in early_ and handed to the next
 * waitForStop(). Any error that goes through fail() clears usable_, after which requests,
 * interrupts and waits are refused.
 */
#include "gdb_channel.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "number.hpp"

namespace regview::gdb {

namespace {

bool isHex(std::string_view text) noexcept {
  // Empty text passes too, so callers check the length themselves.
  return std::ranges::all_of(text, [](char c) { return number_detail::digitValue(c) < 16; });
}

// Output for the debugger's console: 'O' and the text in hex. ("OK" is
// no such packet: K is no hex digit.)
bool isConsoleOutput(std::string_view payload) noexcept {
  // An odd length means whole hex pairs after the 'O': O4869 carries two bytes.
  return payload.size() >= 3 && payload.size() % 2 == 1 && payload.front() == 'O' &&
         isHex(payload.substr(1));
}

// A time as "2 s" or "0.25 s".
std::string seconds(std::chrono::milliseconds time) {
  std::string text = std::to_string(time.count() / 1000);
  if (const auto ms = time.count() % 1000; ms != 0) {
    // Adding 1000 keeps the leading zeros: 50 ms gives 1050, then 050, then 05 once the last zero
    // is dropped. As ms is not 0, a nonzero digit is there to stop the loop.
    std::string fraction = std::to_string(1000 + ms).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

}  // namespace

bool isStopReply(std::string_view payload) noexcept {
  if (payload.size() < 2) return false;
  const char kind = payload.front();
  if (kind == 'S' || kind == 'T') return payload.size() >= 3 && isHex(payload.substr(1, 2));
  if (kind != 'W' && kind != 'X') return false;
  // Without a ';' find() gives npos, and npos - 1 is still large enough for substr() to run to the
  // end. In W0;process:1 the ';' is at 2, which leaves the one digit 0.
  const std::string_view status = payload.substr(1, payload.find(';') - 1);  // a byte
  return !status.empty() && status.size() <= 2 && isHex(status);
}

Reply Channel::fail(std::string error) {
  usable_ = false;
  return {Reply::Status::Failed, {}, std::move(error)};
}

std::string Channel::send(std::string_view bytes, Clock::time_point deadline) {
  switch (transport_->send(bytes, deadline)) {
    case Transport::Status::Ok: return {};
    case Transport::Status::Timeout: return "could not send within " + seconds(timeout_);
    case Transport::Status::Closed: return "the server closed the connection";
    case Transport::Status::Interrupted:
    case Transport::Status::Failed: break;
  }
  return std::string("cannot send: ") + std::strerror(transport_->error());
}

void Channel::acknowledge(Clock::time_point deadline) {
  // Whether it got there or not, what has come is read: a server may close
  // the connection right after its last reply, and a connection that is
  // gone shows when the next bytes are awaited.
  if (acknowledging_) (void)send("+", deadline);
}

Channel::Next Channel::nextEvent(Event& event, Clock::time_point deadline, bool interruptible,
                                 Reply& failure) {
  for (;;) {
    // Bytes left over from the last receive come first: one receive may hold several events, and
    // each call returns one.
    if (pendingAt_ < pending_.size()) {
      std::string_view rest = std::string_view(pending_).substr(pendingAt_);
      std::optional<Event> e = parser_.take(rest);
      pendingAt_ = pending_.size() - rest.size();
      if (e) {
        event = std::move(*e);
        return Next::Event;
      }
    }
    // No event came out of these bytes, so the start of an unfinished packet is now in the parser
    // and the buffer can be reused.
    pending_.clear();
    pendingAt_ = 0;
    // A server that never stops sending ('+', console output, notices)
    // leaves bytes to read at every receive, which then never waits: the
    // deadline is kept here, or such a stream would hold regview for ever.
    if (Clock::now() >= deadline) return Next::Timeout;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    switch (transport_->receive(buffer, got, deadline, interruptible)) {
      case Transport::Status::Ok: pending_.assign(buffer.data(), got); break;
      case Transport::Status::Timeout: return Next::Timeout;
      case Transport::Status::Interrupted: return Next::Interrupted;
      case Transport::Status::Closed:
        failure = fail("the server closed the connection");
        return Next::Failed;
      case Transport::Status::Failed:
        failure = fail(std::string("cannot receive: ") + std::strerror(transport_->error()));
        return Next::Failed;
    }
  }
}

Reply Channel::exchange(std::string_view payload, bool stopReply, bool ackOnly) {
  if (!usable_) return fail("the connection is no longer usable");
  Exchange x{encodePacket(payload), Clock::now() + timeout_, stopReply, ackOnly};
  // In no-ack mode nothing will acknowledge the packet, so it counts as acknowledged at once and
  // post() returns right after sending.
  x.acknowledged = !acknowledging_;
  if (std::string e = send(x.packet, x.deadline); !e.empty()) return fail(std::move(e));
  for (;;) {
    if (ackOnly && x.acknowledged) return {Reply::Status::Ok, {}, {}};
    Event event;
    Reply failure;
    switch (nextEvent(event, x.deadline, false, failure)) {
      case Next::Event: break;
      case Next::Timeout:
        // A timeout here ends the use of the connection: a reply that came late would otherwise be
        // taken for the answer to the next request.
        return fail((x.acknowledged ? "no reply within " : "no acknowledgement within ") +
                    seconds(timeout_));
      case Next::Interrupted:
      case Next::Failed: return failure;
    }
    if (std::optional<Reply> end = take(std::move(event), x)) return std::move(*end);
  }
}

// Returning nothing keeps exchange() waiting under the same deadline; returning a Reply, good or
// failed, ends the request.
std::optional<Reply> Channel::take(Event event, Exchange& x) {
  switch (event.kind) {
    case Event::Kind::Ack: x.acknowledged = true; return std::nullopt;
    case Event::Kind::Nak:
      if (x.acknowledged) return std::nullopt;  // a stray one: the packet got through
      // With maxRetries at 3 the packet is sent again three times, and the fourth '-' fails the
      // request.
      if (++x.resent > maxRetries) {
        return fail("the server asked for the request again " + std::to_string(x.resent) +
                    " times");
      }
      if (std::string e = send(x.packet, x.deadline); !e.empty()) return fail(std::move(e));
      return std::nullopt;
    case Event::Kind::BadChecksum:
      // Without acknowledgements there is no '-' to ask for the reply again.
      if (!acknowledging_) return fail("a reply with a bad checksum");
      if (++x.badReplies > maxRetries) {
        return fail(std::to_string(x.badReplies) + " replies in a row with a bad checksum");
      }
      if (std::string e = send("-", x.deadline); !e.empty()) return fail(std::move(e));
      return std::nullopt;
    case Event::Kind::TooLong:
      return fail("a reply longer than " + std::to_string(maxReply) + " bytes");
    case Event::Kind::Malformed:
    case Event::Kind::Packet: break;
  }
  x.acknowledged = true;  // a reply means the request got there
  // Comes before the payload is looked at, because console output and notices that are passed over
  // need their acknowledgement as well.
  acknowledge(x.deadline);
  if (event.kind == Event::Kind::Malformed) return fail(event.error);
  if (isConsoleOutput(event.payload)) return std::nullopt;
  if (x.ackOnly) {
    // The packet also marked the request as acknowledged, so exchange() returns Ok on its next
    // pass and at most one packet is kept per post().
    early_ = std::move(event);
    return std::nullopt;
  }
  if (!x.stopReply && isStopReply(event.payload)) return std::nullopt;  // a notice, not the reply
  return Reply{Reply::Status::Ok, std::move(event.payload), {}};
}

Reply Channel::request(std::string_view payload, bool stopReply) {
  return exchange(payload, stopReply, false);
}

Reply Channel::post(std::string_view payload) { return exchange(payload, false, true); }

Reply Channel::interrupt() {
  if (!usable_) return fail("the connection is no longer usable");
  if (std::string e = send("\x03", Clock::now() + timeout_); !e.empty()) return fail(std::move(e));
  return {Reply::Status::Ok, {}, {}};
}

Reply Channel::waitForStop(Clock::time_point deadline, bool interruptible) {
  if (!usable_) return fail("the connection is no longer usable");
  unsigned badReplies = 0;
  for (;;) {
    Event event;
    // Taken before anything is read, or a target that stopped at once after post() would seem to
    // be still running.
    if (early_) {
      event = std::move(*early_);
      early_.reset();
    } else {
      Reply failure;
      switch (nextEvent(event, deadline, interruptible, failure)) {
        case Next::Event: break;
        // Unlike in exchange(), running out of time is no failure here: the target is simply still
        // running, and the connection stays usable for interrupt() or another wait.
        case Next::Timeout: return {Reply::Status::Ok, {}, {}};
        case Next::Interrupted: return {Reply::Status::Interrupted, {}, {}};
        case Next::Failed: return failure;
      }
    }
    switch (event.kind) {
      case Event::Kind::Ack:
      case Event::Kind::Nak: break;
      case Event::Kind::BadChecksum:
        if (!acknowledging_) return fail("a stop reply with a bad checksum");
        if (++badReplies > maxRetries) {
          return fail(std::to_string(badReplies) + " replies in a row with a bad checksum");
        }
        // Sending gets a fresh timeout, since the deadline of the wait itself may be almost over.
        if (std::string e = send("-", Clock::now() + timeout_); !e.empty()) {
          return fail(std::move(e));
        }
        break;
      case Event::Kind::TooLong:
        return fail("a reply longer than " + std::to_string(maxReply) + " bytes");
      case Event::Kind::Malformed:
      case Event::Kind::Packet:
        acknowledge(Clock::now() + timeout_);
        if (event.kind == Event::Kind::Malformed) return fail(event.error);
        if (isStopReply(event.payload)) return {Reply::Status::Ok, std::move(event.payload), {}};
        break;  // console output, or a reply no request awaits
    }
  }
}

}  // namespace regview::gdb
