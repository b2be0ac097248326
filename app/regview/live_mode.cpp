#include "live_mode.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "cli.hpp"
#include "device_map.hpp"
#include "live_select.hpp"
#include "live_session.hpp"
#include "live_watch.hpp"
#include "map_views.hpp"
#include "operands.hpp"

namespace regview {

namespace {

// A register's views whose value starts from a word read from the device
// rather than from the register's reset value.
class ViewsFrom : public MapViews {
 public:
  ViewsFrom(const MapViews& views, Value start) noexcept : MapViews{views}, start_{start} {}
  [[nodiscard]] Value initial() const noexcept { return start_; }

 private:
  Value start_;
};

// `word` made safe to write back, as RegisterAt::modify() makes it: a
// field that a written 1 clears, sets or toggles holds 0, one that a
// written 0 does holds 1.
std::uint64_t neutralToWrite(const regmap::Register& reg, std::uint64_t word) noexcept {
  using cfgreg::WriteEffect;
  for (const regmap::Field& f : reg.fields) {
    const std::uint64_t mask = cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask();
    switch (f.modifiedWriteValues) {
      case WriteEffect::OneToClear:
      case WriteEffect::OneToSet:
      case WriteEffect::OneToToggle: word &= ~mask; break;
      case WriteEffect::ZeroToClear:
      case WriteEffect::ZeroToSet:
      case WriteEffect::ZeroToToggle: word |= mask; break;
      case WriteEffect::Store:
      case WriteEffect::Clear:
      case WriteEffect::Set: break;
    }
  }
  return word & cfgreg::BitRange<std::uint64_t>{0, reg.size}.mask();
}

// The bits that a NAME=VALUE operand writes.
std::uint64_t bitsOf(const MapViews& views, std::string_view operand) {
  const std::optional<Target> t = views.byName(operand.substr(0, operand.find('=')));
  if (!t) return 0;
  return cfgreg::BitRange<std::uint64_t>{views.lsb(*t), views.bits(*t)}.mask();
}

// Each field among `written` bits that should read back as written (it
// can be read and written, stores what is written, and reading leaves it)
// but does not: one line for each. True if all do. A register without
// fields is one value, which reads back whole.
bool checkReadBack(const Session& session, const regmap::Register& reg, std::uint64_t written,
                   std::uint64_t wrote, std::uint64_t back) {
  if (reg.fields.empty()) {
    const bool stores =
        (reg.access == regmap::Access::ReadWrite || reg.access == regmap::Access::ReadWriteOnce) &&
        reg.readAction == regmap::ReadAction::None;
    if (!stores || ((wrote ^ back) & written) == 0) return true;
    session.fail(std::string(reg.path), "the register reads back " + hexWord(back, reg.size / 4) +
                                            ", not the " + hexWord(wrote, reg.size / 4) +
                                            " written");
    return false;
  }
  bool same = true;
  for (const regmap::Field& f : reg.fields) {
    const bool stores =
        (f.access == regmap::Access::ReadWrite || f.access == regmap::Access::ReadWriteOnce) &&
        f.modifiedWriteValues == cfgreg::WriteEffect::Store &&
        f.readAction == regmap::ReadAction::None;
    const std::uint64_t mask = cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask();
    if (!stores || (mask & written) == 0 || f.extract(wrote) == f.extract(back)) continue;
    session.fail(std::string(reg.path), std::string(f.name) + " reads back " +
                                            std::to_string(f.extract(back)) + ", not the " +
                                            std::to_string(f.extract(wrote)) + " written");
    same = false;
  }
  return same;
}

// What --write is asked to do, checked before anything is sent.
struct WriteRequest {
  const regmap::Register* reg = nullptr;
  std::span<char*> writes;    // NAME=VALUE...
  std::uint64_t written = 0;  // the bits they write
  bool readable = false;      // so read first, and read back after
};

// The PATH and NAME=VALUE operands of --write, checked against the
// register; an empty error if they can be written.
std::string checkWrite(Map& map, const LiveRequest& request, WriteRequest& w) {
  const std::span<char*> operands = request.operands;
  if (operands.empty()) return "--write needs a register's PATH and NAME=VALUE writes";
  std::string error;
  w.reg = map.find(operands[0], error);
  if (w.reg == nullptr) return error;
  const regmap::Register& reg = *w.reg;
  const std::string path = quoted(reg.path);
  if (operands.size() < 2) return path + ": --write needs NAME=VALUE after the PATH";
  if (reg.access == regmap::Access::ReadOnly) {
    return path + ": the register is read-only; nothing was sent";
  }
  const std::string command = map.fieldsCommand(reg);
  const MapViews views(map.report(reg), command);
  w.writes = operands.subspan(1);
  BasicOperandSet<MapViews> check(views);
  for (const std::string_view operand : w.writes) {
    if (operand.find('=') == std::string_view::npos) {
      return quoted(operand) + ": --write takes NAME=VALUE after the PATH";
    }
    if (!check.add(operand)) return describe(check.error(), views);
    const std::optional<Target> t = views.byName(operand.substr(0, operand.find('=')));
    if (t && t->kind == Target::Kind::Field &&
        map.report(reg).fields()[t->index]->access == regmap::Access::ReadOnly) {
      return quoted(operand) + ": " + std::string(views.name(*t)) +
             " is read-only; nothing was sent";
    }
    w.written |= bitsOf(views, operand);
  }
  w.readable = reg.access != regmap::Access::WriteOnly && reg.access != regmap::Access::WriteOnce;
  if (w.readable && !request.readEffects) {
    if (const std::string effect = ReadPolicy(map.device(), false).readEffect(reg);
        !effect.empty()) {
      return path + ": " + effect + "; --read-effects lets --write read it first; nothing was sent";
    }
  }
  return {};
}

int write(Map& map, const LiveRequest& request, const gdb::Endpoint& endpoint, Output& out) {
  WriteRequest w;
  if (const std::string error = checkWrite(map, request, w); !error.empty()) {
    return usageError(error);
  }
  const regmap::Register& reg = *w.reg;
  const std::string command = map.fieldsCommand(reg);
  const MapViews views(map.report(reg), command);

  const HeldSignals held;
  Session session(request.server, request.timeout);
  if (!session.open(endpoint)) return session.close(kTrouble);
  std::uint64_t start = reg.resetValue;  // a register that cannot be read: its reset value
  if (w.readable && !session.readOne(reg, start)) return session.close(kTrouble);
  BasicOperandSet<ViewsFrom> set(ViewsFrom{views, neutralToWrite(reg, start)});
  for (const std::string_view operand : w.writes) set.add(operand);
  const std::uint64_t value = set.value();
  if (!session.writeOne(reg, value)) return session.close(kTrouble);
  std::uint64_t back = value;
  if (w.readable && !session.readOne(reg, back)) return session.close(kTrouble);
  int status = session.close(0);
  if (w.readable) {
    writeReport(out, map, reg, back, request.json);
    out.flush();  // the report, then what in it is not as written
    if (!checkReadBack(session, reg, w.written, value, back) && status == 0) status = kFailed;
  } else {
    const std::string wrote = hexWord(value, reg.size / 4);
    writeReading(out, map, {&reg, "the register is write-only; " + wrote + " was written", 0},
                 request.json);
  }
  return finish(out, status);
}

// The selection as ADDRESS WORD lines, which regview --svd FILE decodes;
// a register not read as a comment. Registers at one place share a line.
void writeDump(Output& out, const std::vector<Reading>& readings) {
  std::set<std::pair<std::uint64_t, unsigned>> done;
  for (const Reading& r : readings) {
    const regmap::Register& reg = *r.reg;
    if (!r.notRead.empty()) {
      out.write("# " + printable(reg.path) + " at " + addressText(reg.address) +
                " not read: " + r.notRead + "\n");
    } else if (done.insert({reg.address, reg.size}).second) {
      out.write(addressText(reg.address) + " " + hexWord(r.value, reg.size / 4) + "\n");
    }
  }
}

// Reads the selection and prints it, as reports or as a dump, or watches it.
int read(Map& map, const LiveRequest& request, const gdb::Endpoint& endpoint, Output& out) {
  std::string error;
  std::vector<const regmap::Register*> selected;
  if (!selectRegisters(map, request.operands, selected, error)) return usageError(error);
  const ReadPolicy policy(map.device(), request.readEffects);
  std::vector<Reading> readings;
  readings.reserve(selected.size());
  for (const regmap::Register* reg : selected)
    readings.push_back({reg, policy.whyNotRead(*reg), 0});

  const HeldSignals held;
  Session session(request.server, request.timeout);
  if (!session.open(endpoint) || !session.read(readings, request.oneByOne)) {
    return session.close(kTrouble);
  }
  if (request.watch) return watchReadings(session, map, readings, request, out);
  const int status = session.close(0);  // the target runs on before the reports are written
  if (request.dump) {
    writeDump(out, readings);
  } else {
    for (const Reading& r : readings) writeReading(out, map, r, request.json);
  }
  return finish(out, status);
}

}  // namespace

std::optional<std::chrono::milliseconds> parseSeconds(std::string_view option,
                                                      std::string_view text, double most,
                                                      std::string& error) {
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0.001 || value > most) {
    error = quoted(text) + ": " + std::string(option) + " takes SECONDS, a number from 0.001 to " +
            std::to_string(static_cast<long>(most));
    return std::nullopt;
  }
  return std::chrono::milliseconds{std::lround(value * 1000)};
}

int runLive(const LiveRequest& request, Output& out) {
  gdb::Endpoint endpoint;
  std::string error;
  if (!gdb::parseEndpoint(request.server, endpoint, error)) return usageError(error);
  const std::array<std::pair<bool, std::string_view>, 3> options = {
      {{request.write, "--write"},
       {request.dump, "--dump"},
       {request.watch.has_value(), "--watch"}}};
  std::string_view chosen;
  for (const auto& [given, name] : options) {
    if (!given) continue;
    if (!chosen.empty()) {
      return usageError(std::string(chosen) + " and " + std::string(name) +
                        " cannot be used together");
    }
    chosen = name;
  }
  if (request.json && request.dump) return usageError("--json and --dump cannot be used together");
  if (!request.write) {
    for (const std::string_view operand : request.operands) {
      if (operand.find('=') != std::string_view::npos) {
        return usageError(quoted(operand) +
                          ": NAME=VALUE writes to the device only after --write PATH");
      }
    }
  }

  std::optional<regmap::Device> device = loadDevice(request.file, request.describe);
  if (!device) return kUsage;
  // A register's report can take much memory (its fields' value names):
  // memory that cannot be had ends the run with a message, not an abort.
  try {
    Map map(request.file, std::move(*device), request.describe);
    return request.write ? write(map, request, endpoint, out) : read(map, request, endpoint, out);
  } catch (const std::bad_alloc&) {
    out.flush();
    warn(printable(request.file) + ": out of memory");
  }
  return kUsage;
}

}  // namespace regview
