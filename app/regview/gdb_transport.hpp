// The byte stream to a GDB server: a TCP connection to the one host and
// port given, with a deadline on every wait, so that a server that says
// nothing cannot hold regview up. The framing above it (gdb_channel.hpp)
// sees only this interface, which tests give bytes of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace regview::gdb {

using Clock = std::chrono::steady_clock;

class Transport {
 public:
  enum class Status : unsigned char {
    Ok,
    Timeout,      // the deadline passed first
    Closed,       // the server closed the connection
    Interrupted,  // a signal came while an interruptible wait waited
    Failed,       // the system said no: error() tells why
  };

  Transport() = default;
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;
  Transport(Transport&&) = delete;
  Transport& operator=(Transport&&) = delete;
  virtual ~Transport() = default;

  // Sends all of `bytes` by `deadline`.
  virtual Status send(std::string_view bytes, Clock::time_point deadline) = 0;
  // Waits until bytes come or `deadline` passes, and puts up to
  // into.size() of them at its front, their number in `got`. An
  // interruptible wait lets SIGINT and SIGTERM through, if they are
  // blocked, and ends early when a signal comes; any other wait goes on
  // after it.
  virtual Status receive(std::span<char> into, std::size_t& got, Clock::time_point deadline,
                         bool interruptible) = 0;
  // The errno of the last Failed status.
  [[nodiscard]] virtual int error() const noexcept = 0;
};

// HOST:PORT as given on the command line: a name or address, then a port
// of 1 to 65535; an IPv6 address in brackets, [::1]:1234.
struct Endpoint {
  std::string host;
  std::string port;
};
// The endpoint, or an error that says what is wrong with `text`.
bool parseEndpoint(std::string_view text, Endpoint& endpoint, std::string& error);

// Connects to `endpoint` by `deadline`: each of the addresses its host has,
// in turn. Nothing, and an error, if none answers.
std::unique_ptr<Transport> connectTcp(const Endpoint& endpoint, Clock::time_point deadline,
                                      std::string& error);

}  // namespace regview::gdb
