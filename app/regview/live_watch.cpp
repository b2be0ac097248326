/*
 * Polls a running target and prints how its registers differ from one read to the next.
 * watchReadings() loops through resume, wait, halt, read and compare, with the latest readings as
 * the baseline for the next round. Each register goes through describeChange(), which gives text
 * or a JSON line, or nothing if the value is the same. Every way out of the loop closes the
 * session, so the target is not left attached.
 */
#include "live_watch.hpp"

#include <array>
#include <ctime>

#include "cli.hpp"
#include "json.hpp"
#include "map_views.hpp"
#include "views.hpp"

namespace regview {

namespace {

// A field's value in a change: as the report shows it, and its name.
std::string shownField(const MapViews& views, const regmap::RegisterReport& report, std::size_t i,
                       std::uint64_t word) {
  const regmap::Field& f = *report.fields()[i];
  std::string text =
      shownValue(views, {Target::Kind::Field, static_cast<unsigned>(i)}, f.extract(word));
  if (const std::string_view name = report.valueName(i, word); !name.empty()) {
    text += " (" + std::string(name) + ")";
  }
  return text;
}

void appendJsonName(std::string& text, std::string_view name) {
  if (name.empty()) {
    text += "null";
  } else {
    json::appendString(text, name);
  }
}

}  // namespace

std::string timeStamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  std::array<char, 32> text{};
  const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
  // Adding 1000 and cutting off the leading 1 keeps the zeros: 7 ms becomes 1007, then 007.
  const std::string millis = std::to_string(1000 + ms.count() % 1000).substr(1);
  return std::string(text.data(), size) + "." + millis;
}

std::string describeChange(Map& map, const regmap::Register& reg, std::uint64_t from,
                           std::uint64_t to, const std::string& time, bool json) {
  if (from == to) return {};
  const regmap::RegisterReport& report = map.report(reg);
  const std::string command = map.fieldsCommand(reg);
  const MapViews views(report, command);
  const auto fields = report.fields();
  std::string text;
  if (json) {
    text = "{\"time\": ";
    json::appendString(text, time);
    text += ", \"register\": ";
    json::appendString(text, reg.path);
    text += ", \"address\": " + std::to_string(reg.address) +
            ", \"size\": " + std::to_string(reg.size) + ", \"old\": " + std::to_string(from) +
            ", \"new\": " + std::to_string(to) + ", \"fields\": [";
    const char* separator = "";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const regmap::Field& f = *fields[i];
      // Unchanged fields are left out, so the array is empty when only bits outside the fields
      // changed; old and new of the whole word still show that.
      if (f.extract(from) == f.extract(to)) continue;
      text += separator;
      separator = ", ";
      text += "{\"name\": ";
      json::appendString(text, f.name);
      text += ", \"old\": " + std::to_string(f.extract(from)) +
              ", \"new\": " + std::to_string(f.extract(to)) + ", \"old_enum\": ";
      appendJsonName(text, report.valueName(i, from));
      text += ", \"new_enum\": ";
      appendJsonName(text, report.valueName(i, to));
      text += "}";
    }
    return text + "]}\n";
  }
  text = time + " " + std::string(reg.path) + ": " + shownValue(views, {}, from) + " -> " +
         shownValue(views, {}, to) + "\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const regmap::Field& f = *fields[i];
    if (f.extract(from) == f.extract(to)) continue;
    text += "  " + std::string(f.name) + " [" + std::to_string(f.msb()) + ":" +
            std::to_string(f.lsb) + "]: " + shownField(views, report, i, from) + " -> " +
            shownField(views, report, i, to) + "\n";
  }
  // The register's bits that no field covers. With 32 bits and one field in bits 3:0 this is
  // 0xFFFFFFF0; a change from 0x10 to 0x31 then prints 0x10 to 0x30 here, since bit 0 belongs to
  // the field.
  const std::uint64_t uncovered =
      cfgreg::BitRange<std::uint64_t>{0, reg.size}.mask() & ~reg.fieldBits();
  if (((from ^ to) & uncovered) != 0) {
    text += "  (bits of no field): " + hexWord(from & uncovered, reg.size / 4) + " -> " +
            hexWord(to & uncovered, reg.size / 4) + "\n";
  }
  return text;
}

int watchReadings(Session& session, Map& map, std::vector<Reading>& readings,
                  const LiveRequest& request, Output& out) {
  gdb::Client& client = session.client();
  // Ctrl-C ends a watch as it should: that signal is taken, not held.
  const auto stopped = [&](int status) {
    // A signal left pending would end the program once the old mask is back, in place of the exit
    // status returned here.
    HeldSignals::take();
    return finish(out, session.close(status));
  };
  for (const Reading& r : readings) writeReading(out, map, r, request.json);
  while (out.flush()) {
    // Catches a signal that came during the reading or printing, before the target is set running
    // again.
    if (HeldSignals::arrived()) return stopped(0);
    if (std::string e = client.resume(); !e.empty()) {
      session.fail("letting the target run", e);
      return stopped(kTrouble);
    }
    std::optional<gdb::Stop> stop;
    // request.watch must hold a value here: it is dereferenced unchecked.
    const gdb::Reply waited = client.watch(gdb::Clock::now() + *request.watch, stop);
    if (waited.status == gdb::Reply::Status::Failed) {
      session.fail("watching", waited.error);
      return stopped(kTrouble);
    }
    if (stop) {
      session.fail({}, gdb::describe(*stop) + "; the watch ends");
      return stopped(kFailed);
    }
    gdb::Stop halted;
    if (std::string e = client.halt(halted); !e.empty()) {
      session.fail("stopping the target", e);
      return stopped(kTrouble);
    }
    // The target can stop by itself between the end of the wait and the halt, so the reason for
    // the stop is checked again.
    if (!gdb::byInterrupt(halted)) {  // it stopped, or exited, on its own first
      session.fail({}, gdb::describe(halted) + "; the watch ends");
      return stopped(kFailed);
    }
    // Looked at only after the halt, so that an interrupted watch also detaches from a stopped
    // target.
    if (waited.status == gdb::Reply::Status::Interrupted || HeldSignals::arrived()) {
      return stopped(0);
    }
    // The copy carries over the registers and the reasons for those not read, while the old values
    // stay for comparing.
    std::vector<Reading> now = readings;
    if (!session.read(now, request.oneByOne)) return stopped(kTrouble);
    const std::string time = timeStamp(std::chrono::system_clock::now());
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (!now[i].notRead.empty()) continue;
      out.write(
          describeChange(map, *now[i].reg, readings[i].value, now[i].value, time, request.json));
    }
    // Changes are told against the previous read, not the first: 0 to 1 and back to 0 prints twice
    // if a read falls between, and not at all if none does.
    readings = std::move(now);
  }
  return stopped(kFailed);  // the output failed: finish() tells how
}

}  // namespace regview
