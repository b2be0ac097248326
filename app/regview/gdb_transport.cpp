/*
 * Opens a TCP connection to a parsed HOST:PORT and moves bytes over it with a deadline on each
 * wait for the socket. The socket is non-blocking: sending and receiving try the system call
 * first, and wait in ppoll only when it would block, then try again. Signals are let through only
 * in waits that the caller marks as interruptible. System failures come back as a status with
 * errno kept beside it, or as an error text while connecting.
 */
#include "gdb_transport.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "number.hpp"
#include "operands.hpp"

namespace regview::gdb {

namespace {

// The time left until `deadline`, for ppoll: none once it has passed.
timespec timeLeft(Clock::time_point deadline) noexcept {
  // A deadline already passed gives zero, not a negative time, which ppoll would refuse; the wait
  // then just looks once at the descriptor.
  const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

enum class Wait : unsigned char { Ready, Timeout, Interrupted, Failed };

// Waits until `fd` is ready for `events` or `deadline` passes. A signal
// ends an interruptible wait; other waits go on.
Wait waitFor(int fd, short events, Clock::time_point deadline, bool interruptible) {
  for (;;) {
    pollfd p{fd, events, 0};
    // Worked out anew on each pass, so that signals which restart the wait cannot stretch the
    // deadline.
    const timespec left = timeLeft(deadline);
    // SIGINT and SIGTERM, which a live session holds (see HeldSignals),
    // are let through only here: one that came before the wait ends it too.
    sigset_t during;
    ::sigprocmask(SIG_BLOCK, nullptr, &during);
    sigdelset(&during, SIGINT);
    sigdelset(&during, SIGTERM);
    // ppoll swaps the signal mask and starts to wait in one step, so a signal cannot slip in
    // between the two and be missed.
    const int n = ::ppoll(&p, 1, &left, interruptible ? &during : nullptr);
    // Ready also covers an error or a hang-up on the descriptor; the caller's next call on the
    // socket finds out which.
    if (n > 0) return Wait::Ready;
    if (n == 0) return Wait::Timeout;
    if (errno != EINTR) return Wait::Failed;
    if (interruptible) return Wait::Interrupted;
  }
}

// Whether SIGINT or SIGTERM is held, waiting: an interruptible receive
// ends for one even while bytes keep coming, when it never gets to wait.
bool stopSignalHeld() noexcept {
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
}

// Owns the descriptor and closes it, hence no copies or moves. The descriptor must be
// non-blocking, or send and recv could block past the deadline.
class TcpTransport final : public Transport {
 public:
  explicit TcpTransport(int fd) noexcept : fd_{fd} {}
  TcpTransport(const TcpTransport&) = delete;
  TcpTransport& operator=(const TcpTransport&) = delete;
  TcpTransport(TcpTransport&&) = delete;
  TcpTransport& operator=(TcpTransport&&) = delete;
  ~TcpTransport() override { ::close(fd_); }

  Status send(std::string_view bytes, Clock::time_point deadline) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL makes a connection closed by the peer an EPIPE error here, where SIGPIPE
      // would by default end the process.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) {
        // The system may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Not interruptible: a signal does not cut a packet off halfway.
        const Wait w = waitFor(fd_, POLLOUT, deadline, false);
        if (w == Wait::Timeout) return Status::Timeout;
        if (w == Wait::Failed) return failed();
        continue;
      }
      if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return Status::Closed;
      return failed();
    }
    return Status::Ok;
  }

  Status receive(std::span<char> into, std::size_t& got, Clock::time_point deadline,
                 bool interruptible) override {
    got = 0;
    for (;;) {
      // Asked before recv, so that bytes already waiting stay in the socket for the next receive.
      if (interruptible && stopSignalHeld()) return Status::Interrupted;
      const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
      if (n > 0) {
        got = static_cast<std::size_t>(n);
        return Status::Ok;
      }
      // Zero means that the peer closed its side, which holds only if `into` has room for at least
      // one byte.
      if (n == 0) return Status::Closed;
      if (errno == EINTR) continue;
      if (errno == ECONNRESET) return Status::Closed;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return failed();
      switch (waitFor(fd_, POLLIN, deadline, interruptible)) {
        // Leaves the switch only; the loop then tries recv again, which may still find nothing and
        // wait once more.
        case Wait::Ready: break;
        case Wait::Timeout: return Status::Timeout;
        case Wait::Interrupted: return Status::Interrupted;
        case Wait::Failed: return failed();
      }
    }
  }

  [[nodiscard]] int error() const noexcept override { return error_; }

 private:
  Status failed() noexcept {
    // Call this right after the failing call, before anything else can change errno.
    error_ = errno;
    return Status::Failed;
  }

  int fd_;
  int error_ = 0;
};

// A non-blocking socket connected to `address` by `deadline`, or -1 with
// errno set (ETIMEDOUT when the deadline passed).
int connectTo(const addrinfo& address, Clock::time_point deadline) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) return -1;
  const auto fail = [fd](int error) {
    ::close(fd);
    // Set after close, which may change errno itself; the caller's error came in by value.
    errno = error;
    return -1;
  };
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    // A non-blocking connect usually ends here, still under way; the socket turns writable once it
    // is settled.
    if (errno != EINPROGRESS) return fail(errno);
    const Wait w = waitFor(fd, POLLOUT, deadline, false);
    if (w == Wait::Timeout) return fail(ETIMEDOUT);
    if (w == Wait::Failed) return fail(errno);
    int error = 0;
    socklen_t size = sizeof error;
    // Writable means only that the attempt is over: SO_ERROR tells whether it succeeded.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return fail(errno);
    if (error != 0) return fail(error);
  }
  // Each request is a small packet that waits for its reply: send it at once.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

// `endpoint` is written only on success, and `error` only on failure.
bool parseEndpoint(std::string_view text, Endpoint& endpoint, std::string& error) {
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      error = quoted(text) + ": give an IPv6 address as [ADDRESS]:PORT";
      return false;
    }
    // In "[::1]:1234" the ']' is at 4: the host is the 3 characters from 1, "::1", and the port
    // starts at 6.
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // The last colon splits the text, so any earlier ones stay in the host.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
      error = quoted(text) + ": give the server as HOST:PORT";
      return false;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.empty()) {
    error = quoted(text) + ": no HOST before the ':PORT'";
    return false;
  }
  // Checked apart from parseNumber, which also reads "0x" numbers: a port is one to five decimal
  // digits. Five digits still allow 99999, so the range is tested below.
  const bool digits = !port.empty() && port.size() <= 5 &&
                      std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; });
  const Number number = parseNumber(port);
  if (!digits || number.error != NumberError::None || number.value == 0 || number.value > 65535) {
    error = quoted(text) + ": the PORT must be a number from 1 to 65535";
    return false;
  }
  endpoint = {std::string(host), std::to_string(number.value)};
  return true;
}

std::unique_ptr<Transport> connectTcp(const Endpoint& endpoint, Clock::time_point deadline,
                                      std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The port is already a number, so no service name is looked up.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int rc = ::getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &found);
      rc != 0) {
    error = "cannot find the host " + quoted(endpoint.host) + ": " + ::gai_strerror(rc);
    return nullptr;
  }
  int lastError = ECONNREFUSED;
  int fd = -1;
  // Stops at the first address that connects. All of them share the one deadline, and if none
  // connects the last one's error is reported.
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = connectTo(*a, deadline);
    // Kept at once, as freeaddrinfo below may change errno.
    if (fd < 0) lastError = errno;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    error = lastError == ETIMEDOUT ? std::string("cannot connect: no answer in time")
                                   : std::string("cannot connect: ") + std::strerror(lastError);
    return nullptr;
  }
  return std::make_unique<TcpTransport>(fd);
}

}  // namespace regview::gdb
