// One connection of regview --gdb to a server: connect, attach, read and
// write registers, detach. Every failure is one line on standard error,
// "regview: HOST:PORT: what was being done: what went wrong".
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdb_channel.hpp"
#include "gdb_client.hpp"
#include "gdb_transport.hpp"
#include "output.hpp"
#include "regmap/device.hpp"

namespace regview {

// The status of trouble with the server: the connection, the protocol, or
// an error it gave.
inline constexpr int kTrouble = 2;

// A register of the selection: its value once read, or why it is not.
struct Reading {
  const regmap::Register* reg = nullptr;
  std::string notRead;  // empty: it is read
  std::uint64_t value = 0;
};

class Map;

// The report of a reading, as text or JSON; for one not read, its path,
// address and why:
//   UART0.INTCLEAR at 0x4000400C
//   Not read: the register is write-only
void writeReading(Output& out, Map& map, const Reading& reading, bool json);

class Session {
 public:
  // `name` is the server as given (HOST:PORT), for the messages.
  Session(std::string name, std::chrono::milliseconds timeout)
      : name_{std::move(name)}, timeout_{timeout} {}

  // Connects and attaches.
  bool open(const gdb::Endpoint& endpoint);
  // Reads every register of `readings` that is to be read, in as few reads
  // as their places allow (or one each, `oneByOne`).
  bool read(std::vector<Reading>& readings, bool oneByOne);
  // One register, with one read or one write of its size.
  bool readOne(const regmap::Register& reg, std::uint64_t& value);
  bool writeOne(const regmap::Register& reg, std::uint64_t value);
  // Detaches, if the connection still allows it, and closes it: `status`,
  // or kTrouble if the detach fails.
  int close(int status);

  // Writes the line about a failure of `doing` (empty: of nothing in particular).
  void fail(std::string_view doing, const std::string& error) const;
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] gdb::Client& client() noexcept { return *client_; }

 private:
  std::string name_;
  std::chrono::milliseconds timeout_;
  std::unique_ptr<gdb::Transport> transport_;
  std::unique_ptr<gdb::Channel> channel_;
  std::optional<gdb::Client> client_;
};

// While one lives, SIGINT and SIGTERM do not end the program: they are
// held until a wait that allows them (the pauses of --watch), which they
// end, so that regview can still stop the target's run and detach.
// SIGPIPE is held too: a write to a reader that has gone away fails, and
// the session still detaches. When it goes, a signal still held ends the
// program as it would have.
class HeldSignals {
 public:
  HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  HeldSignals(HeldSignals&&) = delete;
  HeldSignals& operator=(HeldSignals&&) = delete;
  ~HeldSignals();

  // Whether one has come, held or taken.
  [[nodiscard]] static bool arrived() noexcept;
  // Takes SIGINT and SIGTERM if they are held: they have done their work.
  static void take() noexcept;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  sigset_t oldMask_{};
};

}  // namespace regview
