#include "device_map.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

#include "cli.hpp"
#include "json.hpp"
#include "operands.hpp"
#include "regmap/load.hpp"

namespace regview {

std::string hexWord(std::uint64_t value, unsigned digits) {
  std::array<char, 20> text{};
  std::snprintf(text.data(), text.size(), "0x%0*" PRIX64, static_cast<int>(digits), value);
  return text.data();
}

std::string addressText(std::uint64_t address) {
  return hexWord(address, address > 0xFFFFFFFF ? 16 : 8);
}

bool globMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;  // the last '*' seen, and where it began to match
  std::size_t from = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      from = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++from;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

const regmap::RegisterReport& Map::report(const regmap::Register& reg) {
  auto& slot = reports_[static_cast<std::size_t>(&reg - device_.registers().data())];
  if (!slot) slot = std::make_unique<regmap::RegisterReport>(reg);
  return *slot;
}

std::string Map::fieldsCommand(const regmap::Register& reg) const {
  return "regview --svd " + printable(file_) + " --fields " + std::string(reg.path);
}

const regmap::Register* Map::find(std::string_view path, std::string& error) const {
  if (const regmap::Register* reg = device_.find(path)) return reg;
  const auto registers = device_.registers();
  const std::string_view near = nearestAmong(
      path, registers.size(), [&registers](std::size_t i) { return registers[i].path; });
  error = quoted(path) + ": " + printable(file_) + " has no register of that path";
  // A peripheral's or a cluster's path: the pattern that lists what it holds.
  const std::string inside = std::string(path) + ".";
  if (!path.empty() && std::ranges::any_of(registers, [&inside](const regmap::Register& r) {
        return r.path.starts_with(inside);
      })) {
    error += "; regview --svd FILE --list '" + printable(inside) + "*' gives those in it";
    return nullptr;
  }
  error += near.empty() ? "; regview --svd FILE --list gives them"
                        : "; did you mean '" + std::string(near) + "'?";
  return nullptr;
}

std::optional<Map> loadMap(const std::string& file, bool descriptions) {
  regmap::Loaded loaded = regmap::loadSvdFile(file, {.descriptions = descriptions});
  if (!loaded) {
    const regmap::LoadError& e = loaded.error();
    const std::string line =
        e.line == 0 ? std::string() : std::string(":") + std::to_string(e.line);
    warn(printable(file) + line + ": " + e.message);
    return std::nullopt;
  }
  return std::optional<Map>(std::in_place, file, std::move(loaded).device());
}

void writeReport(Output& out, Map& map, const regmap::Register& reg, std::uint64_t word,
                 bool json) {
  const regmap::RegisterReport& report = map.report(reg);
  if (json) {
    std::string text;
    json::appendReport(
        text, {reg.path, reg.address, reg.size, word}, report.fields().size(), [&](std::size_t i) {
          const regmap::Field& f = *report.fields()[i];
          return json::Field{f.name, f.lsb, f.width, f.extract(word), report.valueName(i, word)};
        });
    out.write(text);
  } else if (report.capacity() <= Output::capacity) {
    out.commit(report.write(word, out.reserve(report.capacity())));
  } else {  // a report larger than the whole buffer: names can be that long
    std::vector<char> text(report.capacity());
    out.write({text.data(), report.write(word, text)});
  }
}

}  // namespace regview
