// A GDB server in a thread of the test, on a free port of 127.0.0.1: a
// target of plain memory that answers regview's requests as the remote
// protocol says, and makes the faults a test asks for. It frames and
// checks packets with code of its own, not regview's, so that the two do
// not share a mistake.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// A TCP socket listening on 127.0.0.1, on a port the kernel picks, which
// `port` gets; kept across exec when `inherited`. Throws if it cannot.
int listenOnLoopback(std::uint16_t& port, bool inherited = false);

struct FakeGdbOptions {
  std::string supported = "PacketSize=1000";  // the reply to qSupported
  std::string attachNotice;       // a stop reply sent unasked as soon as a client connects
  std::string stopReply = "S05";  // the reply to '?'
  bool multiprocess = false;      // a plain D is an error: only "D;1" detaches, as QEMU after gdb
  unsigned nakFirst = 0;          // the first N packets received are answered '-'
  unsigned badChecksums = 0;      // the first N replies go out with a wrong checksum
  bool runLength = false;         // runs in replies are run-length encoded
  bool escapeEvery = false;       // every byte of a reply is escaped with '}'
  bool console = false;           // console output ('O' packets) before every reply
  std::string noise;              // bytes sent before every reply, outside any packet
  std::map<std::uint64_t, std::string> errorAt;  // a read or write there gets this reply
  std::set<std::uint64_t> ignoreWritesAt;        // a write there is answered OK and changes nothing
  std::map<char, std::string> replyTo;           // the reply to every request of this letter
  std::optional<unsigned> silentFrom;            // from the Nth packet (from 0) on, no reply
  std::optional<unsigned> closeAt;               // the connection closes when the Nth packet comes
  bool endless = false;                          // a read's reply is a packet that never ends
  // A read's reply: these bytes, again and again, for 3 s at most, and
  // then the connection closes.
  std::string flood;
  // After the Nth 'c' (from 1), this stop reply comes while the target runs.
  std::optional<std::pair<unsigned, std::string>> stopOnRun;
  bool ignoresInterrupts = false;  // an interrupt leaves the target running: no stop reply
  // While the target runs, console output ('O' packets) as fast as the
  // client takes it, interrupts still heard; after 3 s the connection closes.
  bool consoleWhileRunning = false;
  // Each time the target is stopped by an interrupt, the word here goes up by 1.
  std::optional<std::uint64_t> tickAt;
};

class FakeGdbServer {
 public:
  explicit FakeGdbServer(FakeGdbOptions options = {});
  FakeGdbServer(const FakeGdbServer&) = delete;
  FakeGdbServer& operator=(const FakeGdbServer&) = delete;
  FakeGdbServer(FakeGdbServer&&) = delete;
  FakeGdbServer& operator=(FakeGdbServer&&) = delete;
  ~FakeGdbServer();

  // "127.0.0.1:PORT", for --gdb.
  [[nodiscard]] std::string endpoint() const;
  // Memory of the target; any other byte is unmapped (a read of it gets E14).
  void setMemory(std::uint64_t address, std::string_view bytes);
  void setWord(std::uint64_t address, std::uint32_t value);  // little-endian
  [[nodiscard]] std::uint32_t word(std::uint64_t address) const;

  // Every packet's payload received, in order; "^C" for an interrupt.
  [[nodiscard]] std::vector<std::string> requests() const;
  // The requests that read or write memory ('m', 'M').
  [[nodiscard]] std::vector<std::string> memoryRequests() const;
  // Waits until the target has been stopped by `count` interrupts.
  bool waitForHalts(unsigned count, std::chrono::milliseconds most) const;

 private:
  class Connection;

  void serve();
  void converse(int fd);
  void record(std::string request);
  void halted();
  [[nodiscard]] bool mapped(std::uint64_t address, std::uint64_t length) const;
  [[nodiscard]] std::string bytes(std::uint64_t address, std::uint64_t length) const;

  FakeGdbOptions options_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // NOLINT(*-avoid-c-arrays): the pipe that ends serve()
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::uint64_t, unsigned char> memory_;
  std::vector<std::string> requests_;
  unsigned halts_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
