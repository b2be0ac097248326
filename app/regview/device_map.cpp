/*
 * Finds registers by path or pattern in a device loaded from an SVD file and writes their reports.
 * loadDevice() gives the device that a Map then owns; find() turns a typed path into a pointer
 * into that device, and writeReport() takes the register to its cached report and sends the result
 * to the Output. A register handed to Map::report() must be an element of the Map's own device,
 * since its place in the cache comes from pointer arithmetic.
 */
#include "device_map.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

#include "cli.hpp"
#include "json.hpp"
#include "operands.hpp"
#include "regmap/display.hpp"
#include "regmap/load.hpp"

namespace regview {

namespace {

constexpr char lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The descriptions of a register and its fields, after its report.
std::string descriptions(const regmap::RegisterReport& report) {
  // The text stays empty when there is nothing to describe, so not even the closing blank line is
  // written then.
  std::string text;
  const regmap::Register& reg = report.reg();
  if (!reg.description.empty()) {
    text += "Description: ";
    regmap::appendDisplayed(text, reg.description);
    text += '\n';
  }
  for (std::size_t i = 0; i < report.fields().size(); ++i) {
    const std::string_view about = report.fields()[i]->description;
    if (about.empty()) continue;
    text += "  ";
    text += report.fieldName(i);
    text += ": ";
    regmap::appendDisplayed(text, about);
    text += '\n';
  }
  if (!text.empty()) text += '\n';  // as a report ends
  return text;
}

}  // namespace

std::string hexWord(std::uint64_t value, unsigned digits) {
  std::array<char, 20> text{};
  // `digits` is a minimum width: 0x1F with 8 digits gives 0x0000001F, and a larger value takes the
  // digits it needs. 0x, 16 digits and the terminator come to 19 of the 20 chars.
  std::snprintf(text.data(), text.size(), "0x%0*" PRIX64, static_cast<int>(digits), value);
  return text.data();
}

std::string addressText(std::uint64_t address) {
  return hexWord(address, address > 0xFFFFFFFF ? 16 : 8);
}

// Walks both strings once and goes back only to the latest '*', letting it take one more character
// at each mismatch. With a*bc and abbc, the star first takes nothing, c fails against the second
// b, the star then takes one b, and bc matches the rest.
bool globMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;  // the last '*' seen, and where it began to match
  std::size_t from = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(text[t]))) {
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

bool listed(const regmap::Device& device, const regmap::Register& reg, std::string_view pattern,
            std::string_view inside) {
  if (globMatch(pattern, reg.path) || globMatch(inside, reg.path)) return true;
  if (reg.alternateGroup.empty()) return false;
  const std::string grouped = std::string(reg.path) + "_" + std::string(reg.alternateGroup);
  // The joined name counts only if the lookup gives this very register, since the same spelling
  // may lead to another one.
  return globMatch(pattern, grouped) && device.find(grouped) == &reg;
}

const regmap::RegisterReport& Map::report(const regmap::Register& reg) {
  // The cache has one slot per register, in the device's order. Reports are held by pointer and
  // slots are not refilled, so a returned reference stays good for as long as the Map does.
  auto& slot = reports_[static_cast<std::size_t>(&reg - device_.registers().data())];
  if (!slot) slot = std::make_unique<regmap::RegisterReport>(reg);
  return *slot;
}

std::string Map::fieldsCommand(const regmap::Register& reg) const {
  return "regview --svd " + printable(file_) + " --fields " + std::string(reg.path);
}

const regmap::Register* Map::find(std::string_view path, std::string& error) {
  if (const regmap::Register* reg = device_.find(path)) return reg;
  // The same path in another case; or, without its brackets, an
  // element's (PIN_CNF13 for PIN_CNF[13]), which is suggested.
  const std::string key = folded(path);
  if (folded_.empty()) {
    for (const regmap::Register& r : device_.registers()) folded_.emplace_back(folded(r.path), &r);
    // Stable, so that registers with equal keys keep the device's order and the first of them is
    // the one suggested.
    std::ranges::stable_sort(folded_, {}, &std::pair<std::string, const regmap::Register*>::first);
  }
  auto same = std::ranges::lower_bound(folded_, key, {},
                                       &std::pair<std::string, const regmap::Register*>::first);
  const regmap::Register* alike = nullptr;
  std::size_t equalIgnoringCase = 0;
  for (auto it = same; it != folded_.end() && it->first == key; ++it) {
    if (alike == nullptr) alike = it->second;
    // Equal length and a matching start together mean equal but for case. pin_cnf[13] thus finds
    // PIN_CNF[13], while PIN_CNF13 has the same key but is two characters shorter and is only
    // offered as a suggestion.
    if (it->second->path.size() == path.size() && startsWithIgnoringCase(it->second->path, path)) {
      ++equalIgnoringCase;
      if (equalIgnoringCase == 1) alike = it->second;
    }
  }
  // Two paths that differ only in case leave the choice open, so neither is taken and the first
  // becomes the suggestion.
  if (equalIgnoringCase == 1) return alike;
  const auto registers = device_.registers();
  const std::string_view near =
      alike != nullptr ? alike->path
                       : nearestAmong(path, registers.size(),
                                      [&registers](std::size_t i) { return registers[i].path; });
  error = quoted(path) + ": " + printable(file_) + " has no register of that path";
  // A peripheral's or a cluster's path, in any case: the pattern that lists
  // what it holds.
  const std::string inside = std::string(path) + ".";
  if (!path.empty() && std::ranges::any_of(registers, [&inside](const regmap::Register& r) {
        return startsWithIgnoringCase(r.path, inside);
      })) {
    error += "; regview --svd FILE --list '" + printable(inside) + "*' gives those in it";
    return nullptr;
  }
  error += near.empty() ? "; regview --svd FILE --list gives them"
                        : "; did you mean '" + printable(near) + "'?";
  return nullptr;
}

std::string Map::folded(std::string_view path) {
  std::string key;
  for (const char c : path) {
    if (c != '[' && c != ']') key += lower(c);
  }
  return key;
}

std::optional<regmap::Device> loadDevice(const std::string& file, bool descriptions) {
  regmap::Loaded loaded = regmap::loadSvdFile(file, {.descriptions = descriptions});
  if (!loaded) {
    const regmap::LoadError& e = loaded.error();
    const std::string line =
        e.line == 0 ? std::string() : std::string(":") + std::to_string(e.line);
    warn(printable(file) + line + ": " + e.message);
    return std::nullopt;
  }
  return std::move(loaded).device();
}

void writeReport(Output& out, Map& map, const regmap::Register& reg, std::uint64_t word,
                 bool json) {
  const regmap::RegisterReport& report = map.report(reg);
  if (json) {
    std::string text;
    std::string name;  // the one json::Field points to, while it is written
    json::appendReport(text, {reg.path, reg.address, reg.size, word}, report.fields().size(),
                       [&](std::size_t i) {
                         const regmap::Field& f = *report.fields()[i];
                         name = report.fileValueName(i, word);
                         return json::Field{f.name, f.lsb, f.width, f.extract(word), name};
                       });
    out.write(text);
  } else if (report.capacity() <= Output::capacity) {
    // Written straight into the output's buffer: the report's full capacity is reserved, then only
    // the length that write() returns is committed.
    out.commit(report.write(word, out.reserve(report.capacity())));
  } else {  // a report larger than the whole buffer: names can be that long
    std::vector<char> text(report.capacity());
    out.write({text.data(), report.write(word, text)});
  }
  if (map.describe() && !json) out.write(descriptions(report));
}

}  // namespace regview
