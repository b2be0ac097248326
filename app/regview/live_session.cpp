/*
 * Talks to one GDB server for the length of a run, and keeps ending signals from cutting that
 * short. Session::open() connects and attaches, reads and writes then go through the client, and
 * close() detaches and tears the connection down. read() plans blocks from the wanted registers,
 * fetches them, and hands each value back to its Reading. HeldSignals works beside the session
 * through the signal mask and one global flag.
 */
#include "live_session.hpp"

#include <csignal>
#include <map>
#include <utility>

#include "cli.hpp"
#include "device_map.hpp"
#include "json.hpp"
#include "little_endian.hpp"
#include "read_plan.hpp"

namespace regview {

namespace {

// What a read was for, in its error: "reading 0x40004008 (UART0.CTRL)",
// or for a block "reading 0x40004004 to 0x40004013 (UART0.STATE to
// UART0.BAUDDIV)".
std::string readingWhat(const Block& block, const std::vector<Reading>& readings) {
  std::vector<const regmap::Register*> in;
  for (const Reading& r : readings) {
    // The subtraction is unsigned, so a register below the block wraps to a huge offset; the
    // address test beside it rules that out too. In a 16-byte block from 0x40004004, a register at
    // 0x40004008 has offset 4 and is named if its width is the block's.
    const std::uint64_t offset = r.reg->address - block.address;
    if (r.notRead.empty() && r.reg->address >= block.address && offset < block.size() &&
        r.reg->size / 8 == block.bytes) {
      in.push_back(r.reg);
    }
  }
  std::string text = "reading " + addressText(block.address);
  if (block.count > 1) text += " to " + addressText(block.address + block.size() - 1);
  if (in.empty()) return text;
  text += " (" + std::string(in.front()->path);
  if (in.size() > 1) text += " to " + std::string(in.back()->path);
  return text + ")";
}

// Set by the handler: a signal handler can reach nothing but a global.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t gArrived = 0;
extern "C" void onHeldSignal(int /*signal*/) { gArrived = 1; }

// SIGINT and SIGTERM, and SIGPIPE, so that a reader of the output that
// goes away ends the run only after the detach, as SIGPIPE then would.
sigset_t heldSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGPIPE);
  return set;
}

}  // namespace

void writeReading(Output& out, Map& map, const Reading& reading, bool json) {
  const regmap::Register& reg = *reading.reg;
  if (reading.notRead.empty()) {
    writeReport(out, map, reg, reading.value, json);
  } else if (json) {
    std::string text = R"({"register": )";
    json::appendString(text, reg.path);
    text += R"(, "address": )" + std::to_string(reg.address) + R"(, "size": )" +
            std::to_string(reg.size) + R"(, "value": null, "not_read": )";
    json::appendString(text, reading.notRead);
    out.write(text + "}\n");
  } else {
    out.write(std::string(reg.path) + " at " + addressText(reg.address) +
              "\nNot read: " + reading.notRead + "\n\n");
  }
}

void Session::fail(std::string_view doing, const std::string& error) const {
  warn(name_ + ": " + (doing.empty() ? "" : std::string(doing) + ": ") + error);
}

bool Session::open(const gdb::Endpoint& endpoint) {
  std::string error;
  transport_ = gdb::connectTcp(endpoint, gdb::Clock::now() + timeout_, error);
  if (!transport_) {
    fail({}, error);
    return false;
  }
  // The channel is built on the transport and the client on the channel, so close() must reset
  // them in the reverse order.
  channel_ = std::make_unique<gdb::Channel>(*transport_, timeout_);
  client_.emplace(*channel_);
  const std::string e = client_->attach();
  if (!e.empty()) fail("attaching", e);
  return e.empty();
}

bool Session::read(std::vector<Reading>& readings, bool oneByOne) {
  std::vector<Place> places;
  for (const Reading& r : readings) {
    if (r.notRead.empty()) places.push_back({r.reg->address, r.reg->size / 8});
  }
  // Keyed by address and width, since registers of different sizes can share an address. The
  // readings get their values only after the last block has arrived, so a failed read leaves them
  // as they were.
  std::map<std::pair<std::uint64_t, unsigned>, std::uint64_t> values;
  for (const Block& block : planReads(places, client_->readLimit(), oneByOne)) {
    std::string bytes;
    if (std::string e = client_->read(block.address, block.size(), bytes); !e.empty()) {
      fail(readingWhat(block, readings), e);
      return false;
    }
    for (std::size_t i = 0; i < block.count; ++i) {
      // With 4-byte units, i = 2 takes bytes 8 to 11 of the block, the register at its address
      // plus 8.
      const std::string_view word = std::string_view(bytes).substr(i * block.bytes, block.bytes);
      values[{block.address + i * block.bytes, block.bytes}] = fromLittleEndian(word);
    }
  }
  for (Reading& r : readings) {
    if (r.notRead.empty()) r.value = values.at({r.reg->address, r.reg->size / 8});
  }
  return true;
}

bool Session::readOne(const regmap::Register& reg, std::uint64_t& value) {
  // The empty reason makes read() fetch the register unconditionally: no ReadPolicy is asked here.
  std::vector<Reading> one{{&reg, {}, 0}};
  if (!read(one, true)) return false;
  value = one.front().value;
  return true;
}

bool Session::writeOne(const regmap::Register& reg, std::uint64_t value) {
  const std::string bytes = littleEndian(value, reg.size / 8);
  const std::string e = client_->write(reg.address, bytes);
  if (!e.empty())
    fail("writing " + addressText(reg.address) + " (" + std::string(reg.path) + ")", e);
  return e.empty();
}

int Session::close(int status) {
  // There is no client if connecting failed or close() has already run, and then nothing to
  // detach. A failed detach replaces the status passed in.
  if (client_ && client_->channel().usable() && !client_->targetGone()) {
    if (std::string e = client_->detach(); !e.empty()) {
      fail("detaching", e);
      status = kTrouble;
    }
  }
  client_.reset();
  channel_.reset();
  transport_.reset();
  return status;
}

HeldSignals::HeldSignals() {
  gArrived = 0;
  struct sigaction action {};
  action.sa_handler = onHeldSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait that lets it through ends
  ::sigaction(SIGINT, &action, &oldInt_);
  ::sigaction(SIGTERM, &action, &oldTerm_);
  // Blocked only once the handlers are in place: a SIGINT in between sets the flag, which
  // arrived() sees. SIGPIPE gets no handler, just the mask.
  const sigset_t held = heldSet();
  ::sigprocmask(SIG_BLOCK, &held, &oldMask_);
}

HeldSignals::~HeldSignals() {
  // The old actions first: a signal still held then does what it would have.
  ::sigaction(SIGINT, &oldInt_, nullptr);
  ::sigaction(SIGTERM, &oldTerm_, nullptr);
  ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void HeldSignals::take() noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // A zero timeout makes sigtimedwait() poll: each call removes one pending signal without running
  // its handler, until none is left.
  const timespec now{};
  while (::sigtimedwait(&set, nullptr, &now) > 0) {
  }
}

bool HeldSignals::arrived() noexcept {
  // The flag tells of a signal whose handler has run; one still blocked has not reached the
  // handler and shows only as pending.
  if (gArrived != 0) return true;
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
}

}  // namespace regview
