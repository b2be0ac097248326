/*
 * Serves one client at a time on a loopback socket, from a thread that lives as long as the server
 * object. A Connection gathers received bytes, cuts them into packets, checks and acknowledges
 * each, records it and answers from the options or the memory map. Memory, recorded requests and
 * the halt count are shared with the test's thread under mutex_; the options do not change once
 * the thread runs, so they are read without it. A byte in the wake_ pipe ends both the accept loop
 * and a conversation waiting in poll.
 */
#include "fake_gdb_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr std::string_view kHex = "0123456789abcdef";

std::string hexOf(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // The cast comes first because char may be signed: a byte such as 0xAB would otherwise give a
    // negative index.
    text += kHex[static_cast<unsigned char>(c) >> 4U];
    text += kHex[static_cast<unsigned char>(c) & 0xFU];
  }
  return text;
}

// The protocol's checksum, the sum of the bytes modulo 256: "OK" gives 0x4F + 0x4B = 0x9A.
unsigned sumOf(std::string_view body) {
  unsigned sum = 0;
  for (const char c : body) sum += static_cast<unsigned char>(c);
  return sum & 0xFFU;
}

// Runs of four or more of a byte as the byte, '*' and the count plus 29;
// a count that would be '#' or '$' is made shorter.
std::string runLengthEncoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = 1;
    while (i + run < text.size() && text[i + run] == text[i]) ++run;
    out += text[i];
    std::size_t more = run - 1;
    while (more >= 3) {
      // 97 is the most one count can say, as 97 + 29 is '~', the last printable character. Eight
      // '0's leave 7 to repeat; 7 + 29 is '$', so 5 are taken, written as '"', and the last 2
      // follow as they are: 0*"00.
      std::size_t take = std::min<std::size_t>(more, 97);
      if (take + 29 == '#' || take + 29 == '$') take = 5;
      out += '*';
      out += static_cast<char>(take + 29);
      more -= take;
    }
    out.append(more, text[i]);
    i += run;
  }
  return out;
}

// False once the client has gone.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::uint64_t hexValue(std::string_view digits) {
  return std::strtoull(std::string(digits).c_str(), nullptr, 16);
}

}  // namespace

int listenOnLoopback(std::uint16_t& port, bool inherited) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | (inherited ? 0 : SOCK_CLOEXEC), 0);
  sockaddr_in address{};
  // The port stays 0, which asks the kernel for a free one; getsockname then puts the chosen port
  // into address.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  port = ntohs(address.sin_port);
  return fd;
}

FakeGdbServer::FakeGdbServer(FakeGdbOptions options) : options_{std::move(options)} {
  // The socket and the pipe must exist before the thread starts, since serve() polls both. A
  // client can connect as soon as the constructor returns.
  listener_ = listenOnLoopback(port_);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("fake GDB server: pipe2");
  thread_ = std::thread([this] { serve(); });
}

FakeGdbServer::~FakeGdbServer() {
  const char byte = 0;
  // The byte is never read, so the pipe stays readable for the conversation's poll and then for
  // serve()'s. Without it join() could wait forever, hence the abort. The descriptors are closed
  // only after the thread has ended.
  if (::write(wake_[1], &byte, 1) != 1) std::abort();
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string FakeGdbServer::endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

void FakeGdbServer::setMemory(std::uint64_t address, std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  for (const char c : bytes) memory_[address++] = static_cast<unsigned char>(c);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void FakeGdbServer::setWord(std::uint64_t address, std::uint32_t value) {
  std::string bytes;
  // Lowest byte first: 0x0A0B0C0D is stored as 0D 0C 0B 0A. setMemory takes the mutex itself, so
  // it must not be held here.
  for (unsigned i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
  setMemory(address, bytes);
}

std::uint32_t FakeGdbServer::word(std::uint64_t address) const {
  const std::lock_guard lock(mutex_);
  std::uint32_t value = 0;
  // From the highest address down, so that the byte at address ends lowest; an unmapped byte
  // counts as 0.
  for (unsigned i = 4; i-- > 0;) {
    const auto at = memory_.find(address + i);
    value = value << 8U | (at == memory_.end() ? 0U : at->second);
  }
  return value;
}

std::vector<std::string> FakeGdbServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeGdbServer::memoryRequests() const {
  std::vector<std::string> memory;
  for (const std::string& r : requests()) {
    if (r.starts_with('m') || r.starts_with('M')) memory.push_back(r);
  }
  return memory;
}

bool FakeGdbServer::waitForHalts(unsigned count, std::chrono::milliseconds most) const {
  std::unique_lock lock(mutex_);
  // False if the time runs out first. Halts before the call count too, over all connections, and
  // the mutex is free during the wait so that halted() can take it.
  return changed_.wait_for(lock, most, [&] { return halts_ >= count; });
}

void FakeGdbServer::serve() {
  for (;;) {
    std::array<pollfd, 2> fds{{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[1].revents != 0) return;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Each reply at once, as a debug server sends it, not held back until
    // the client acknowledges the '+' before it.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    converse(fd);
    ::close(fd);
  }
}

// One client's conversation, until it detaches or goes, or the test ends.
class FakeGdbServer::Connection {
 public:
  // The counters start afresh for each client. The descriptor stays serve()'s, which closes it
  // after the conversation.
  Connection(FakeGdbServer& server, int fd)
      : server_{server},
        options_{server.options_},
        fd_{fd},
        nakLeft_{options_.nakFirst},
        badLeft_{options_.badChecksums} {}

  void run() {
    if (!options_.attachNotice.empty()) sendAll(fd_, frame(options_.attachNotice));
    for (;;) {
      // Console output 256 packets ahead of the client's acknowledgements:
      // never a pause in what it receives, and little for it to read after.
      const bool talking =
          running_ && options_.consoleWhileRunning && consoleSent_ < consoleAcked_ + 256;
      // POLLOUT is asked for only with console output to send; a socket is nearly always writable,
      // so poll would otherwise return at once, over and over.
      const auto events = static_cast<short>(talking ? POLLIN | POLLOUT : POLLIN);
      std::array<pollfd, 2> fds{{{fd_, events, 0}, {server_.wake_[0], POLLIN, 0}}};
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[1].revents != 0) return;
      if (talking && (fds[0].revents & POLLOUT) != 0 && !sendConsole()) return;
      // A hang-up or error bit is not skipped here: it goes on to recv, which reports the end.
      if ((fds[0].revents & POLLOUT) == fds[0].revents) continue;  // nothing to read
      std::array<char, 4096> buffer{};
      const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (n <= 0) return;
      in_.append(buffer.data(), static_cast<std::size_t>(n));
      if (!takeInput()) return;
    }
  }

 private:
  // Takes what has come; false when the connection is to end.
  bool takeInput() {
    while (!in_.empty()) {
      const char first = in_.front();
      if (first != '$') {
        in_.erase(0, 1);
        if (first == '+' && running_) ++consoleAcked_;
        // The resend goes through sendFramed too, so it uses up badChecksums like a first send.
        if (first == '-' && !lastReply_.empty()) sendFramed(lastReply_);
        if (first == '\x03') interrupt();
        continue;  // '+', and noise
      }
      const std::size_t hash = in_.find('#');
      // Two checksum digits must follow the '#': in "$m0,4#fd" it is at 5, so 8 bytes are needed.
      // An incomplete packet stays in in_ for the next receive.
      if (hash == std::string::npos || in_.size() < hash + 3) return true;  // not all here yet
      const std::string body = in_.substr(1, hash - 1);
      const bool sound = hexValue(in_.substr(hash + 1, 2)) == sumOf(body);
      in_.erase(0, hash + 3);
      if (!take(body, sound)) return false;
    }
    return true;
  }

  // A packet received, its checksum `sound` or not; false when the
  // connection is to end.
  bool take(const std::string& body, bool sound) {
    // A refused packet is neither recorded nor counted, so its repeat gets the index it would have
    // had. With acknowledgements off, a bad checksum is dropped without a word.
    if (!sound || (acking_ && nakLeft_ > 0)) {
      if (sound) --nakLeft_;
      if (acking_) sendAll(fd_, "-");
      return true;
    }
    if (acking_) sendAll(fd_, "+");
    const unsigned index = packets_++;
    server_.record(body);
    // Both checks come after the acknowledgement and the record, so a packet left unanswered still
    // shows in requests().
    if (options_.closeAt && index == *options_.closeAt) return false;
    if (options_.silentFrom && index >= *options_.silentFrom) return true;
    return answer(body);
  }

  void interrupt() {
    server_.record("^C");
    if (!running_ || options_.ignoresInterrupts) return;
    // The word is raised and the halt counted before the stop reply goes out, so whoever sees the
    // stop, by either way, finds the new value.
    running_ = false;
    if (options_.tickAt) server_.setWord(*options_.tickAt, server_.word(*options_.tickAt) + 1);
    server_.halted();
    reply("T02thread:01;");
  }

  // Answers a request; false when the connection is to end.
  bool answer(const std::string& body) {
    // A reply set by letter replaces the whole request: with one for 'c' the target does not start
    // running, and with one for 'D' the connection stays open.
    if (const auto given = options_.replyTo.find(body.front()); given != options_.replyTo.end()) {
      reply(given->second);
    } else if (body.starts_with("qSupported")) {
      reply(options_.supported);
    } else if (body == "QStartNoAckMode") {
      const bool offered = options_.supported.find("QStartNoAckMode+") != std::string::npos;
      reply(offered ? "OK" : "");
      // Takes effect from the next packet; this one had its '+' in take().
      acking_ = !offered;
    } else if (body == "?") {
      reply(options_.stopReply);
    } else if (body.starts_with('m') || body.starts_with('M')) {
      memory(body);
    } else if (body == "c") {
      running_ = true;
      // A stop made here does not go through halted(), so waitForHalts does not count it.
      if (options_.stopOnRun && ++runs_ == options_.stopOnRun->first) {
        running_ = false;
        reply(options_.stopOnRun->second);
      }
    } else if (body == "D" && options_.multiprocess) {
      reply("E22");
    } else if (body == "D" || (body == "D;1" && options_.multiprocess)) {
      reply("OK");
      return false;
    } else {
      reply("");
    }
    return true;
  }

  // m ADDRESS,LENGTH or M ADDRESS,LENGTH:BYTES.
  void memory(const std::string& body) {
    const std::size_t comma = body.find(',');
    const std::size_t colon = body.find(':');
    const std::uint64_t address = hexValue(body.substr(1, comma - 1));
    // Without a colon, as in a read, the count is still huge, so substr goes to the end. In
    // "M20000000,2:ab12" the comma is at 9 and the colon at 11, which gives the length 2.
    const std::uint64_t length = hexValue(body.substr(comma + 1, colon - comma - 1));
    const bool read = body.front() == 'm';
    // Only the request's first address is looked up, and before the mapping check, so an error can
    // be set on unmapped memory.
    if (const auto e = options_.errorAt.find(address); e != options_.errorAt.end()) {
      reply(e->second);
    } else if (options_.endless && read) {
      // No '#' follows and the connection stays open, so the client must give up by itself.
      sendAll(fd_, "$" + std::string(20000, 'a'));
    } else if (!options_.flood.empty() && read) {
      flood();
    } else if (!server_.mapped(address, length)) {
      reply("E14");
    } else if (read) {
      reply(hexOf(server_.bytes(address, length)));
    } else {
      if (!options_.ignoreWritesAt.contains(address)) {  // as QEMU ignores a device's registers
        std::string bytes;
        for (std::uint64_t i = 0; i < length; ++i) {
          bytes += static_cast<char>(hexValue(body.substr(colon + 1 + 2 * i, 2)));
        }
        server_.setMemory(address, bytes);
      }
      reply("OK");
    }
  }

  // One packet of console output; false once the client has gone or 3 s
  // have passed since the first.
  bool sendConsole() {
    // Built once per connection, at the first send, which also starts the 3 s; a later 'c' does
    // not restart them.
    if (console_.empty()) {
      // Appended rather than "O" + ..., which GCC 12 at -O3 takes for an
      // overlapping copy (-Wrestrict, an error under -Werror).
      std::string payload = "O";
      payload += hexOf(std::string(256, 'A'));
      console_ = frame(payload);
      consoleEnd_ = std::chrono::steady_clock::now() + std::chrono::seconds{3};
    }
    ++consoleSent_;
    return std::chrono::steady_clock::now() < consoleEnd_ && sendAll(fd_, console_);
  }

  // As fast as the client takes them, until it goes or 3 s pass.
  void flood() {
    // options_.flood must not be empty, or this loop would not end; memory() checks that. After
    // the shutdown below, recv in run() finds the end and the conversation stops.
    std::string bytes;
    while (bytes.size() < 65536) bytes += options_.flood;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds{3};
    while (std::chrono::steady_clock::now() < end && sendAll(fd_, bytes)) {
    }
    ::shutdown(fd_, SHUT_RDWR);
  }

  [[nodiscard]] std::string frame(std::string_view payload) const {
    std::string body;
    if (options_.escapeEvery) {
      // Escaping wins over run-length encoding: "OK" becomes "}o}k".
      for (const char c : payload) {
        body += '}';
        body += static_cast<char>(static_cast<unsigned char>(c) ^ 0x20U);
      }
    } else {
      body = options_.runLength ? runLengthEncoded(payload) : std::string(payload);
    }
    // The checksum covers the body as sent, after escaping or encoding: "OK" unchanged is framed
    // as $OK#9a.
    const unsigned sum = sumOf(body);
    return "$" + body + "#" + kHex[sum >> 4U] + kHex[sum & 0xFU];
  }

  void sendFramed(std::string packet) {
    if (badLeft_ > 0) {
      --badLeft_;
      // Changes the last digit only, #9a to #90, in a copy, so lastReply_ keeps the right checksum
      // for a resend.
      packet.back() = packet.back() == '0' ? '1' : '0';  // a checksum one off
    }
    sendAll(fd_, packet);
  }

  void reply(std::string_view payload) {
    // Noise and console packets bypass sendFramed and lastReply_: they use up no bad checksum and
    // are not repeated on a '-'.
    sendAll(fd_, options_.noise);
    if (options_.console) {
      std::string console = "O";
      console += hexOf("console text\n");
      sendAll(fd_, frame(console));
    }
    lastReply_ = frame(payload);
    sendFramed(lastReply_);
  }

  FakeGdbServer& server_;
  const FakeGdbOptions& options_;
  int fd_;
  bool acking_ = true;
  bool running_ = false;
  unsigned packets_ = 0;
  unsigned runs_ = 0;
  unsigned nakLeft_;
  unsigned badLeft_;
  std::string lastReply_;  // sent again on a '-'
  std::string console_;    // consoleWhileRunning's packet
  std::uint64_t consoleSent_ = 0;
  std::uint64_t consoleAcked_ = 0;  // the '+'s received while it runs
  std::chrono::steady_clock::time_point consoleEnd_;
  std::string in_;
};

void FakeGdbServer::converse(int fd) { Connection(*this, fd).run(); }

void FakeGdbServer::record(std::string request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

void FakeGdbServer::halted() {
  {
    // The lock ends before the notification, so a woken waiter can take the mutex at once.
    const std::lock_guard lock(mutex_);
    ++halts_;
  }
  changed_.notify_all();
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool FakeGdbServer::mapped(std::uint64_t address, std::uint64_t length) const {
  const std::lock_guard lock(mutex_);
  // A length of 0 counts as mapped.
  for (std::uint64_t i = 0; i < length; ++i) {
    if (!memory_.contains(address + i)) return false;
  }
  return true;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string FakeGdbServer::bytes(std::uint64_t address, std::uint64_t length) const {
  const std::lock_guard lock(mutex_);
  std::string bytes;
  // at() finds each byte because the caller has checked mapped() and nothing removes bytes from
  // memory_, even though the lock was released in between.
  for (std::uint64_t i = 0; i < length; ++i) bytes += static_cast<char>(memory_.at(address + i));
  return bytes;
}

}  // namespace testing_support
