#include "map_mode.hpp"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "cli.hpp"
#include "device_map.hpp"
#include "html.hpp"
#include "input.hpp"
#include "json.hpp"
#include "map_views.hpp"
#include "memory_lines.hpp"
#include "number.hpp"
#include "operands.hpp"
#include "regmap/diagram.hpp"
#include "regmap/display.hpp"
#include "regmap/emit_cpp.hpp"
#include "regmap/load.hpp"
#include "regmap/report.hpp"
#include "views.hpp"

namespace regview {

namespace {

constexpr int kDiffer = 1;
constexpr int kDiffTrouble = 2;

// One request to decode: a register and a word for each report, or what
// was wrong.
struct Decoded {
  std::vector<std::pair<const regmap::Register*, std::uint64_t>> reports;
  std::string error;
};

// The operands of a command line or of a line of input:
// PATH [WORD] [NAME=VALUE]..., or ADDRESS WORD for each register there.
// next() gives the operands after the first, then nothing.
template <typename Next>
Decoded decode(Map& map, std::string_view first, Next next) {
  Decoded result;
  const Number address = parseNumber(first);
  if (address.error == NumberError::None) {
    const std::optional<std::string_view> word = next();
    if (!word) {
      result.error = quoted(first) + ": give an ADDRESS a WORD, or use the register's PATH";
      return result;
    }
    // NAME=VALUE in place of the WORD, or after it.
    const std::optional<std::string_view> write =
        word->find('=') != std::string_view::npos ? word : next();
    if (write) {
      result.error =
          quoted(*write) + ": an ADDRESS takes a WORD alone; to write fields, use the PATH";
      return result;
    }
    const auto registers = map.device().at(address.value);
    if (registers.empty()) {
      result.error = quoted(first) + ": " + printable(map.file()) +
                     " has no register at that address; regview --svd FILE --list gives them";
      return result;
    }
    for (const regmap::Register* reg : registers) {
      const std::string command = map.fieldsCommand(*reg);
      const MapViews views(map.report(*reg), command);
      // A view's name: not the hint to give NAME=VALUE, which an ADDRESS refuses.
      if (views.byName(*word)) {
        return {{}, quoted(*word) + ": an ADDRESS takes a WORD, not a NAME; use the PATH"};
      }
      BasicOperandSet<MapViews> set(views);
      if (!set.add(*word)) {  // no report for the registers before it either
        return {{}, std::string(reg->path) + ": " + describe(set.error(), views)};
      }
      result.reports.emplace_back(reg, set.value());
    }
    return result;
  }
  const regmap::Register* reg = map.find(first, result.error);
  if (reg == nullptr) return result;
  const std::string command = map.fieldsCommand(*reg);
  const MapViews views(map.report(*reg), command);
  BasicOperandSet<MapViews> set(views);
  for (std::optional<std::string_view> operand; (operand = next());) {
    if (!set.add(*operand)) {
      result.error = describe(set.error(), views);
      return result;
    }
  }
  result.reports.emplace_back(reg, set.value());
  return result;
}

// The operands of a command line, one after another.
struct Arguments {
  std::span<char*> rest;
  std::optional<std::string_view> operator()() {
    if (rest.empty()) return std::nullopt;
    const std::string_view operand = rest.front();
    rest = rest.subspan(1);
    return operand;
  }
};

int compose(Map& map, Output& out, std::span<char*> operands, bool json) {
  Arguments next{operands.subspan(1)};
  const Decoded decoded = decode(map, operands.front(), next);
  if (!decoded.error.empty()) return usageError(decoded.error);
  for (const auto& [reg, word] : decoded.reports) writeReport(out, map, *reg, word, json);
  return finish(out, 0);
}

// A line of a register dump, ADDRESS WORD, with a register there that the
// WORD fits: its reports, written without the views that operands and
// their errors need. False for any other line, which decode() then takes,
// with the same reports or the error.
bool quickAddressLine(Map& map, Output& out, std::string_view text, bool json) {
  const Number address = parseNumber(nextOperand(text));
  const Number word = parseNumber(nextOperand(text));
  if (address.error != NumberError::None || word.error != NumberError::None ||
      !nextOperand(text).empty()) {
    return false;
  }
  const auto registers = map.device().at(address.value);
  if (registers.empty()) return false;
  for (const regmap::Register* reg : registers) {
    if (word.value > cfgreg::BitRange<std::uint64_t>{0, reg->size}.maxValue()) return false;
  }
  for (const regmap::Register* reg : registers) writeReport(out, map, *reg, word.value, json);
  return true;
}

// The fast path of a register dump: lines of "0x" and up to sixteen hex
// digits, a blank, and the same again, read straight from what `reader`
// holds. It stops at any other line, which the general path then takes.
template <typename Reader>
void decodeQuickAddressLines(Reader& reader, Map& map, Output& out) {
  std::string_view rest = reader.pending();
  std::size_t lines = 0;
  for (;; ++lines) {
    const std::optional<WideHex> address = wideHexThen(rest, ' ');
    if (!address) break;
    const std::optional<WideHex> word = wideHexThen(rest.substr(address->size + 1), '\n');
    if (!word) break;
    const auto registers = map.device().at(address->value);
    const auto fits = [w = word->value](const regmap::Register* r) {
      return w <= cfgreg::BitRange<std::uint64_t>{0, r->size}.maxValue();
    };
    if (registers.empty() || !std::ranges::all_of(registers, fits)) break;
    for (const regmap::Register* reg : registers) writeReport(out, map, *reg, word->value, false);
    if (out.error() != 0) break;
    rest.remove_prefix(address->size + 1 + word->size + 1);
  }
  reader.take(rest, lines);
}

// One report per line of standard input, or one per register at an
// ADDRESS.
int decodeLines(Map& map, Output& out, bool json) {
  return decodeInput(
      out,
      [&](std::string_view text) -> std::string {
        if (quickAddressLine(map, out, text, json)) return {};
        if (const std::optional<MemoryLine> memory = memoryLine(text)) {  // a debugger's dump
          return memory->error.empty() ? decodeMemory(map, out, *memory, json) : memory->error;
        }
        const std::string_view first = nextOperand(text);
        if (first.empty()) return {};  // blank, or a comment
        const Decoded decoded = decode(map, first, [&text]() -> std::optional<std::string_view> {
          const std::string_view operand = nextOperand(text);
          if (operand.empty()) return std::nullopt;
          return operand;
        });
        for (const auto& [reg, word] : decoded.reports) writeReport(out, map, *reg, word, json);
        return decoded.error;
      },
      [&](auto& reader) {
        if (!json) decodeQuickAddressLines(reader, map, out);
      });
}

int diff(Map& map, Output& out, std::span<char*> operands, bool json) {
  if (operands.size() != 3) return usageError("--diff needs a PATH and two WORDs");
  std::string error;
  const regmap::Register* reg = map.find(operands[0], error);
  if (reg == nullptr) return usageError(error);
  const std::string command = map.fieldsCommand(*reg);
  const MapViews views(map.report(*reg), command);
  std::array<std::uint64_t, 2> words{};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view operand = operands[i + 1];
    if (operand.find('=') != std::string_view::npos) {
      return usageError(quoted(operand) + ": --diff takes two WORDs, not NAME=VALUE");
    }
    if (views.byName(operand)) {
      return usageError(quoted(operand) + ": --diff takes two WORDs, not a NAME");
    }
    BasicOperandSet<MapViews> set(views);
    if (!set.add(operand)) return usageError(describe(set.error(), views));
    words[i] = set.value();
  }
  const std::string text =
      json ? differencesJson(views, words[0], words[1]) : differences(views, words[0], words[1]);
  out.write(text);
  return finish(out, text.empty() ? 0 : kDiffer, kDiffTrouble);
}

int fields(Map& map, Output& out, std::span<char*> operands, bool json) {
  if (operands.empty()) return usageError("--fields needs the PATH of one register");
  if (operands.size() > 1) {
    return usageError(quoted(operands[1]) +
                      ": --fields takes the PATH of one register and nothing after it");
  }
  std::string error;
  const regmap::Register* reg = map.find(operands[0], error);
  if (reg == nullptr) return usageError(error);
  const std::string command = map.fieldsCommand(*reg);
  const MapViews views(map.report(*reg), command);
  out.write(json ? fieldsJson(views) : fieldsListing(views));
  return finish(out, 0);
}

// Each register whose path matches, or that is in the peripheral or
// cluster the pattern names: path, address, size, access, reset value.
// None is an error.
int list(const Map& map, Output& out, std::span<char*> operands, bool json) {
  if (operands.size() > 1) return usageError("--list takes one PATTERN at most");
  const std::string_view pattern = operands.empty() ? "*" : operands[0];
  const std::string inside = std::string(pattern) + ".*";
  std::vector<const regmap::Register*> shown;
  // A path as a terminal shows it: most are the file's.
  std::string escaped;
  const auto shownPath = [&escaped](std::string_view path) -> std::string_view {
    if (regmap::displaysAsIs(path)) return path;
    escaped = regmap::displayed(path);
    return escaped;
  };
  std::size_t pathWidth = 0;
  std::size_t addressWidth = 0;  // digits: 16 for all if one needs them
  for (const regmap::Register& reg : map.device().registers()) {
    if (!listed(map.device(), reg, pattern, inside)) continue;
    shown.push_back(&reg);
    pathWidth = std::max(pathWidth, shownPath(reg.path).size());
    addressWidth = std::max(addressWidth, addressText(reg.address).size() - 2);
  }
  if (shown.empty()) {
    warn(quoted(pattern) + ": no register of " + printable(map.file()) +
         " matches; regview --svd FILE --list gives them all");
    return finish(out, kFailed);
  }
  std::string line;
  for (const regmap::Register* reg : shown) {
    if (json) {
      line = "{\"register\": ";
      json::appendString(line, reg->path);
      line += ", \"address\": " + std::to_string(reg->address) +
              ", \"size\": " + std::to_string(reg->size) + ", \"access\": ";
      json::appendString(line, regmap::accessName(reg->access));
      line += ", \"reset\": " + std::to_string(reg->resetValue) + "}\n";
      out.write(line);
      continue;
    }
    const std::string_view path = shownPath(reg->path);
    line.assign(path);
    line.append(pathWidth - path.size() + 2, ' ');
    line += hexWord(reg->address, static_cast<unsigned>(addressWidth)) + "  " +
            std::to_string(reg->size) + (reg->size < 10 ? "   " : "  ");
    const std::string_view access = regmap::accessName(reg->access);
    line += access;
    line.append(16 - std::min<std::size_t>(access.size(), 14), ' ');
    line += hexWord(reg->resetValue, reg->size / 4) + "\n";
    out.write(line);
  }
  return finish(out, 0);
}

// Every flaw, as a compiler lists its findings; 1 if any is an error.
int check(const Map& map, Output& out, std::span<char*> operands, bool json) {
  if (!operands.empty()) return usageError("--check takes no operands");
  bool error = false;
  for (const regmap::Diagnostic& d : map.device().diagnostics()) {
    using Severity = regmap::Diagnostic::Severity;
    error = error || d.severity == Severity::Error;
    const std::string_view kind = d.severity == Severity::Error  ? "error"
                                  : d.severity == Severity::Note ? "note"
                                                                 : "warning";
    if (json) {
      std::string line = "{\"file\": ";
      json::appendString(line, map.file());
      line += ", \"line\": " + std::to_string(d.line) + ", \"severity\": ";
      json::appendString(line, kind);
      line += ", \"message\": ";
      json::appendString(line, d.message);
      out.write(line + "}\n");
      continue;
    }
    out.write(printable(map.file()) + ":" + std::to_string(d.line) + ": " + std::string(kind) +
              ": " + d.message + "\n");
  }
  return finish(out, error ? kFailed : 0);
}

// Writes `text` to the file `path`; false, having said why, if it cannot.
bool writeFile(const std::string& path, std::string_view text) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen(path.c_str(), "wb"),
                                                       &std::fclose};
  // Closed here when written, as closing writes what is buffered and can fail.
  const bool written = file &&
                       std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                       std::fclose(file.release()) == 0;
  if (!written) {
    warn(printable(path) + ": cannot write: " + std::strerror(errno));
    return false;
  }
  return true;
}

// The peripherals that the operands name, all known to the file; false,
// with the error reported, if one is not.
bool selectPeripherals(const Map& map, std::span<char*> operands,
                       std::vector<std::string_view>& selected) {
  const auto peripherals = map.device().peripherals();
  for (const char* operand : operands) {
    const std::string_view name = operand;
    const bool known =
        std::ranges::any_of(peripherals, [name](const auto& p) { return p.name == name; });
    if (!known) {
      const std::string_view near = nearestAmong(
          name, peripherals.size(), [&peripherals](std::size_t i) { return peripherals[i].name; });
      usageError(quoted(name) + ": " + printable(map.file()) + " has no peripheral of that name" +
                 (near.empty() ? "" : "; did you mean '" + std::string(near) + "'?"));
      return false;
    }
    selected.push_back(name);
  }
  return true;
}

// The file's name without its folders.
std::string baseName(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

int emitCpp(const Map& map, Output& out, std::span<char*> operands, const std::string& split) {
  std::vector<std::string_view> selected;
  if (!selectPeripherals(map, operands, selected)) return kUsage;
  const auto warnAll = [&map](const std::vector<regmap::Generated::Warning>& warnings) {
    for (const regmap::Generated::Warning& w : warnings) {
      warn(printable(map.file()) + ":" + std::to_string(w.line) + ": warning: " + w.message);
    }
  };
  if (!split.empty()) {
    const regmap::GeneratedFiles files =
        regmap::emitCppFiles(map.device(), baseName(map.file()), selected);
    warnAll(files.warnings);
    for (const regmap::GeneratedFiles::File& f : files.files) {
      if (!writeFile(split + "/" + f.name, f.text)) return kFailed;
    }
    return finish(out, 0);
  }
  const regmap::Generated generated = regmap::emitCpp(map.device(), baseName(map.file()), selected);
  warnAll(generated.warnings);
  out.write(generated.header);
  return finish(out, 0);
}

// The drawing of one register, holding the word that the operands make.
int svg(Map& map, Output& out, std::span<char*> operands) {
  if (operands.empty()) return usageError("--svg needs the PATH of a register");
  Arguments next{operands.subspan(1)};
  const Decoded decoded = decode(map, operands.front(), next);
  if (!decoded.error.empty()) return usageError(decoded.error);
  if (decoded.reports.size() != 1) {
    return usageError(quoted(operands.front()) + ": " + std::to_string(decoded.reports.size()) +
                      " registers are at that address; --svg draws one: give its PATH");
  }
  const auto& [reg, word] = decoded.reports.front();
  std::string text;
  regmap::appendDiagram(text, map.report(*reg), word);
  out.write(text);
  return finish(out, 0);
}

int html(const Map& map, Output& out, std::span<char*> operands) {
  std::vector<std::string_view> selected;
  if (!selectPeripherals(map, operands, selected)) return kUsage;
  writePage(map.device(), baseName(map.file()), selected,
            [&out](std::string_view piece) { out.write(piece); });
  return finish(out, 0);
}

}  // namespace

int runMap(const MapRequest& request, Output& out) {
  // Only the header, --fields, --describe and the page show descriptions.
  const bool descriptions = request.mode == MapMode::EmitCpp || request.mode == MapMode::Fields ||
                            request.mode == MapMode::Html || request.describe;
  std::optional<regmap::Device> device = loadDevice(request.file, descriptions);
  if (!device) return kUsage;
  // A register's report can take much memory (its fields' value names):
  // memory that cannot be had ends the run with a message, not an abort.
  try {
    Map map(request.file, std::move(*device), request.describe);
    switch (request.mode) {
      case MapMode::Decode:
        return request.operands.empty() ? decodeLines(map, out, request.json)
                                        : compose(map, out, request.operands, request.json);
      case MapMode::Diff: return diff(map, out, request.operands, request.json);
      case MapMode::Fields: return fields(map, out, request.operands, request.json);
      case MapMode::List: return list(map, out, request.operands, request.json);
      case MapMode::Check: return check(map, out, request.operands, request.json);
      case MapMode::EmitCpp: return emitCpp(map, out, request.operands, request.split);
      case MapMode::Svg: return svg(map, out, request.operands);
      case MapMode::Html: return html(map, out, request.operands);
    }
  } catch (const std::bad_alloc&) {
    out.flush();
    warn(printable(request.file) + ": out of memory");
  }
  return kUsage;
}

}  // namespace regview
