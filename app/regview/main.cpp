// regview: decodes, composes and compares register values: of the
// configuration register, or, with --svd FILE, of any register of a device
// that an SVD file describes (see map_mode.hpp).
//
//   regview [WORD] [NAME=VALUE]...   the report of WORD after the writes
//   regview --diff WORD WORD         the views that differ
//   regview --fields                 the register map
//   regview [WORD] [NAME=VALUE]... --svg   the value drawn, as SVG
//   regview                          one report per line of standard input
//
// Exit status: 0 on success; 1 when an input line is bad or reading or
// writing fails, or --check finds an error; 2 for a bad command line or a
// file that does not load. --diff exits as cmp does: 0 the same, 1
// different, 2 trouble (a bad command line or a write error).
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli.hpp"
#include "input.hpp"
#include "json.hpp"
#include "line_reader.hpp"
#include "live_mode.hpp"
#include "map_mode.hpp"
#include "operands.hpp"
#include "output.hpp"
#include "register/register_breakdown.hpp"
#include "svg.hpp"
#include "views.hpp"

namespace {

using regview::finish;
using regview::kUsage;
using regview::OperandSet;
using regview::Output;
using regview::Reg;
using regview::usageError;

constexpr int kDiffer = 1;
constexpr int kDiffTrouble = 2;

constexpr std::string_view kHelp =
    "Usage: regview [WORD] [NAME=VALUE]...\n"
    "  or:  regview --diff WORD WORD\n"
    "  or:  regview --fields\n"
    "  or:  regview [WORD] [NAME=VALUE]... --svg\n"
    "  or:  regview --svd FILE PATH|ADDRESS [WORD] [NAME=VALUE]...\n"
    "  or:  regview --svd FILE --diff PATH WORD WORD\n"
    "  or:  regview --svd FILE --fields PATH\n"
    "  or:  regview --svd FILE --list [PATTERN]\n"
    "  or:  regview --svd FILE --check\n"
    "  or:  regview --svd FILE --emit-cpp [--split DIR] [PERIPHERAL]...\n"
    "  or:  regview --svd FILE PATH [WORD] [NAME=VALUE]... --svg\n"
    "  or:  regview --svd FILE --html [PERIPHERAL]...\n"
    "  or:  regview --svd FILE --gdb HOST:PORT [--dump|--watch[=SECONDS]]\n"
    "                [PATH|PERIPHERAL|GLOB]...\n"
    "  or:  regview --svd FILE --gdb HOST:PORT --write PATH NAME=VALUE...\n"
    "Show a register value as its word, its bytes and its fields: a value of the\n"
    "configuration register, or with --svd of any register of a device.\n"
    "\n"
    "Start from WORD (default 0), apply each NAME=VALUE write in order and print\n"
    "the breakdown report of the result. NAME is word, byte1 to byte4, or a field\n"
    "name as the report prints it (see --fields); a value must fit its view. An\n"
    "unknown NAME gets a suggestion: the nearest name, or of equally near ones\n"
    "the first in the report's order.\n"
    "With no operands, read standard input: each line holds the same operands and\n"
    "gets its own report; a # starts a comment that runs to the end of its line,\n"
    "and lines with nothing else are skipped.\n"
    "Numbers are decimal, 0x hexadecimal or 0b binary.\n"
    "\n"
    "With --svd, FILE is the device's CMSIS-SVD file and PATH a register's path in\n"
    "it, as --list shows (GPIOA.MODER, DMA.CH[2].CTRL). WORD defaults to the\n"
    "register's reset value, NAME is word, byte1 to byteN or one of its fields,\n"
    "and a field's VALUE may be the name of one of its values (MODE0=Output).\n"
    "An ADDRESS with a WORD decodes every register at that address. Standard\n"
    "input takes lines of PATH [WORD] [NAME=VALUE]... or ADDRESS WORD, a dump,\n"
    "and memory as gdb's x/Nwx or OpenOCD's mdw print it.\n"
    "\n"
    "With --gdb, regview reads the registers from a running device through a GDB\n"
    "server (QEMU's -gdb, OpenOCD, pyOCD...): those of each PATH, each peripheral\n"
    "or cluster, each GLOB, or all; it then detaches and the target runs on. It\n"
    "writes nothing but with --write. Write-only registers, and those that reading\n"
    "would change (SVD's readAction), are not read; their reports say why.\n"
    "\n"
    "      --diff      list the views that differ between two words, as\n"
    "                  'name: old -> new'; exit 0 if none differ, 1 if any\n"
    "                  do, 2 for trouble\n"
    "      --fields    list every field: bits, width, mask and bytes (with\n"
    "                  --svd: its access, its values and its description too)\n"
    "      --json      print JSON Lines, one object per line: each report, and\n"
    "                  with --list a register, with --fields a field, with\n"
    "                  --diff a view that differs, with --check a flaw\n"
    "      --describe  with --svd, after each report: the descriptions of the\n"
    "                  register and its fields\n"
    "      --svd FILE  the registers of the device that FILE describes\n"
    "      --list      with --svd: each register whose path matches PATTERN\n"
    "                  (* any run, ? any character, letters in either case;\n"
    "                  default all) or that is in the peripheral or cluster\n"
    "                  it names: path, address, size, access and reset value;\n"
    "                  exit 1 if none matches\n"
    "      --check     with --svd: list the file's flaws, as FILE:LINE: warning:,\n"
    "                  note: or error:; exit 1 if there is an error\n"
    "      --emit-cpp  with --svd: write a C++20 header of the registers of the\n"
    "                  PERIPHERALs (default all) for the register library\n"
    "      --split DIR with --emit-cpp: write one header per peripheral into\n"
    "                  DIR, and one for the device that includes them all\n"
    "      --svg       draw the value as an SVG picture: the bits in boxes, one\n"
    "                  per field, with the fields' values and their names\n"
    "      --html      with --svd: write one HTML page of the registers of the\n"
    "                  PERIPHERALs (default all), self-contained and offline:\n"
    "                  a list to search, each register drawn and decoded for\n"
    "                  a value that can be typed, clicked bit by bit or\n"
    "                  composed from value names; #PATH=WORD in its address\n"
    "                  shows that register and value\n"
    "      --gdb HOST:PORT  with --svd: read the registers from the GDB server there\n"
    "      --dump      with --gdb: print ADDRESS WORD lines, which regview --svd\n"
    "                  FILE decodes later\n"
    "      --watch[=SECONDS]  with --gdb: read again every SECONDS (0.5) and\n"
    "                  print what changed, until Ctrl-C\n"
    "      --write     with --gdb: read the register at PATH, write the NAME=VALUE\n"
    "                  changes to it, read it back and print it\n"
    "      --one-by-one  with --gdb: one register per read, not a block of them\n"
    "      --read-effects  with --gdb: read even registers that reading changes\n"
    "      --timeout SECONDS  with --gdb: the most a request may take (2)\n"
    "      --help      display this help and exit\n"
    "      --version   output version information and exit\n"
    "      --          end the options: what follows are operands\n"
    "\n"
    "Exit status: 0 on success; 1 if an input line was bad, reading or writing\n"
    "failed, or --check found an error; 2 for a bad command line or a FILE that\n"
    "does not load. With --gdb: 1 if a field reads back other than written or the\n"
    "watched target stops; 2 for trouble with the server.\n";

constexpr std::size_t kReportSize = cfgreg::reportCapacity<Reg>;

// Writes the report of `reg` at the front of `room`, which holds one.
std::size_t writeReport(std::span<char> room, Reg reg) {
  return cfgreg::writeRegisterBreakdown(reg, room.first<kReportSize>());
}

// The report of `reg`, as text or as one JSON object on a line.
void writeReport(Output& out, Reg reg, bool json) {
  if (!json) {
    out.commit(writeReport(out.reserve(kReportSize), reg));
    return;
  }
  std::string text;
  regview::json::appendReport(
      text, {Reg::registerName, std::nullopt, Reg::storageBits, reg.word()}, Reg::rows.size(),
      [reg](std::size_t i) {
        const auto& row = Reg::rows[i];
        return regview::json::Field{row.name, row.lsb, row.width, reg.get(row.field), {}};
      });
  out.write(text);
}

// The fast path: the commonest lines at the front of what `reader` holds,
// their reports written straight into the output buffer; the general path
// would give the same bytes with more work. The places in the input and
// the output are locals, which the report's char stores cannot alias, so
// they stay in registers. It stops at a failed write, which out.error()
// then tells.
template <typename Reader>
void decodeQuickLines(Reader& reader, Output& out) {
  std::string_view rest = reader.pending();
  std::span<char> room = out.room();
  std::size_t used = 0;
  std::size_t lines = 0;
  for (std::optional<regview::QuickLine> quick; (quick = regview::quickLine(rest)); ++lines) {
    if (room.size() - used < kReportSize) {
      out.commit(used);
      if (!out.flush()) return;
      room = out.room();
      used = 0;
    }
    rest.remove_prefix(quick->size + 1);
    used += writeReport(room.subspan(used), quick->reg);
  }
  out.commit(used);
  reader.take(rest, lines);
}

// Applies the operands of a line of input; false, with nothing written, if
// one is bad, and false with no error if the line has none (blank, or only
// a comment).
bool applyLine(std::string_view line, OperandSet& set) {
  bool any = false;
  for (std::string_view operand; !(operand = regview::nextOperand(line)).empty(); any = true) {
    if (!set.add(operand)) return false;
  }
  return any;
}

// One report per line of standard input.
int decodeLines(Output& out, bool json) {
  return regview::decodeInput(
      out,
      [&out, json](std::string_view text) -> std::string {
        OperandSet set;
        if (applyLine(text, set)) {
          writeReport(out, set.value(), json);
        } else if (set.error().kind != regview::OperandError::Kind::None) {
          return regview::describe(set.error());
        }
        return {};
      },
      [&out, json](auto& reader) {
        if (!json) decodeQuickLines(reader, out);
      });
}

// A hint for an operand that cannot be a WORD on the command line but
// means something elsewhere: "-" for standard input, or a file's name.
std::string commandLineHint(const regview::OperandError& error) {
  using Kind = regview::OperandError::Kind;
  if (error.kind != Kind::BadWord && error.kind != Kind::SecondWord) return {};
  if (regview::targetByName(error.operand)) return {};
  if (error.operand == "-") return "; with no operands, regview reads standard input";
  struct stat info {};
  const std::string path(error.operand);
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {};
  return "; to read the file, give it as standard input: regview < " +
         regview::quoted(error.operand);
}

int compose(Output& out, std::span<char*> operands, bool json) {
  OperandSet set;
  for (const char* operand : operands) {
    if (!set.add(operand)) {
      return usageError(regview::describe(set.error()) + commandLineHint(set.error()));
    }
  }
  writeReport(out, set.value(), json);
  return finish(out, 0);
}

int diff(Output& out, std::span<char*> operands, bool json) {
  if (operands.size() != 2) return usageError("--diff needs two WORDs");
  std::array<Reg, 2> words{};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view operand = operands[i];
    if (operand.find('=') != std::string_view::npos) {
      return usageError(regview::quoted(operand) + ": --diff takes two WORDs, not NAME=VALUE");
    }
    OperandSet set;
    if (regview::targetByName(operand)) {
      return usageError(regview::quoted(operand) + ": --diff takes two WORDs, not a NAME");
    }
    if (!set.add(operand)) return usageError(regview::describe(set.error()));
    words[i] = set.value();
  }
  const std::string text =
      json ? regview::differencesJson(regview::ConfigViews{}, words[0], words[1])
           : regview::differences(words[0], words[1]);
  out.write(text);
  return finish(out, text.empty() ? 0 : kDiffer, kDiffTrouble);
}

// getopt_long's own messages would name the program by the path it was
// started as; these always say regview.
int badOption(std::span<char*> args) {
  const std::string_view given = args[static_cast<std::size_t>(optind) - 1];
  if (optopt == 0) return usageError("unrecognized option " + regview::quoted(given));
  const std::size_t eq = given.find('=');
  if (given.starts_with("--") && eq != std::string_view::npos) {
    return usageError("option " + regview::quoted(given.substr(0, eq)) +
                      " doesn't allow an argument");
  }
  const char option = static_cast<char>(optopt);
  const std::string text = "invalid option -- " + regview::quoted({&option, 1});
  if (option >= '0' && option <= '9') return usageError(text + "; numbers are never negative");
  return usageError(text);
}

// The value that the operands make, drawn; with none, 0.
int svg(Output& out, std::span<char*> operands) {
  OperandSet set;
  for (const char* operand : operands) {
    if (!set.add(operand)) {
      return usageError(regview::describe(set.error()) + commandLineHint(set.error()));
    }
  }
  out.write(regview::configDiagram(set.value()));
  return finish(out, 0);
}

int fields(Output& out, std::span<char*> operands, bool json) {
  if (!operands.empty()) return usageError("--fields takes no operands");
  out.write(json ? regview::fieldsJson(regview::ConfigViews{}) : regview::fieldsListing());
  return finish(out, 0);
}

// The options given, as main() reads them.
struct Options {
  std::optional<std::string> svd;
  // --diff, --fields, --list, --check, --emit-cpp, --svg, --html
  std::optional<regview::MapMode> mode;
  std::string_view modeName;
  bool json = false;
  bool describe = false;
  std::optional<std::string> split;
  std::optional<std::string> gdb;
  regview::LiveRequest live;    // --gdb's options
  std::string_view liveOption;  // the first of them given
};

// --svd FILE or --split DIR (option `c`, its argument `arg`): 0, or a bad
// command line's status.
int pathOption(int c, const char* arg, Options& options) {
  std::optional<std::string>& path = c == 's' ? options.svd : options.split;
  const std::string_view name = c == 's' ? "--svd" : "--split";
  if (path) return usageError(std::string(name) + " is given twice");
  if (c == 'S' && *arg == '\0') return usageError("--split needs a DIR");
  path = arg;
  return 0;
}

// --gdb and the options that go with it (option `c`, its argument `arg`):
// 0, or a bad command line's status. The first of those others given is
// named if --gdb is not.
int liveOption(int c, const char* arg, Options& options) {
  regview::LiveRequest& live = options.live;
  const auto given = [&options](bool& flag, std::string_view name) {
    flag = true;
    if (options.liveOption.empty()) options.liveOption = name;
    return 0;
  };
  std::string error;
  bool seconds = false;
  switch (c) {
    case 'G':
      if (options.gdb) return usageError("--gdb is given twice");
      options.gdb = arg;
      return 0;
    case 'u': return given(live.dump, "--dump");
    case 'W': return given(live.write, "--write");
    case '1': return given(live.oneByOne, "--one-by-one");
    case 'r': return given(live.readEffects, "--read-effects");
    case 'w':
      live.watch = arg == nullptr ? std::optional(std::chrono::milliseconds{500})
                                  : regview::parseSeconds("--watch", arg, 86400, error);
      if (!live.watch) return usageError(error);
      return given(seconds, "--watch");
    default: break;
  }
  const auto timeout = regview::parseSeconds("--timeout", arg, 3600, error);
  if (!timeout) return usageError(error);
  live.timeout = *timeout;
  return given(seconds, "--timeout");
}

// What the options ask for, or a bad command line's status.
int run(const Options& options, Output& out, std::span<char*> operands) {
  using regview::MapMode;
  if (options.json && (options.mode == MapMode::EmitCpp || options.mode == MapMode::Svg ||
                       options.mode == MapMode::Html)) {
    return usageError("--json goes with reports, --list, --fields, --diff and --check, not with " +
                      std::string(options.modeName));
  }
  if (options.describe && (!options.svd || options.mode)) {
    return usageError("--describe goes with the reports of --svd FILE");
  }
  if (options.split && options.mode != MapMode::EmitCpp) {
    return usageError("--split goes with --emit-cpp");
  }
  if (options.gdb) {
    if (!options.svd) return usageError("--gdb needs --svd FILE");
    if (options.mode) {
      return usageError("--gdb goes with reports, not with " + std::string(options.modeName));
    }
    regview::LiveRequest live = options.live;
    live.file = *options.svd;
    live.server = *options.gdb;
    live.json = options.json;
    live.describe = options.describe;
    live.operands = operands;
    return regview::runLive(live, out);
  }
  if (!options.liveOption.empty()) {
    return usageError(std::string(options.liveOption) + " needs --gdb HOST:PORT");
  }
  if (options.svd) {
    return regview::runMap({*options.svd, options.mode.value_or(MapMode::Decode), options.json,
                            options.describe, operands, options.split.value_or("")},
                           out);
  }
  if (options.mode == MapMode::Diff) return diff(out, operands, options.json);
  if (options.mode == MapMode::Fields) return fields(out, operands, options.json);
  if (options.mode == MapMode::Svg) return svg(out, operands);
  if (options.mode) return usageError(std::string(options.modeName) + " needs --svd FILE");
  return operands.empty() ? decodeLines(out, options.json) : compose(out, operands, options.json);
}

}  // namespace

int main(int argc, char** argv) {
  using regview::MapMode;
  static constexpr std::array<option, 21> longOptions{{
      {"diff", no_argument, nullptr, 'd'},
      {"fields", no_argument, nullptr, 'f'},
      {"list", no_argument, nullptr, 'l'},
      {"check", no_argument, nullptr, 'c'},
      {"emit-cpp", no_argument, nullptr, 'e'},
      {"svg", no_argument, nullptr, 'g'},
      {"html", no_argument, nullptr, 'H'},
      {"json", no_argument, nullptr, 'j'},
      {"describe", no_argument, nullptr, 'D'},
      {"svd", required_argument, nullptr, 's'},
      {"gdb", required_argument, nullptr, 'G'},
      {"dump", no_argument, nullptr, 'u'},
      {"watch", optional_argument, nullptr, 'w'},
      {"write", no_argument, nullptr, 'W'},
      {"one-by-one", no_argument, nullptr, '1'},
      {"read-effects", no_argument, nullptr, 'r'},
      {"timeout", required_argument, nullptr, 't'},
      {"split", required_argument, nullptr, 'S'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  }};
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  Output out(STDOUT_FILENO);
  Options options;
  const auto mode = [&options](MapMode m, std::string_view name) {
    if (options.mode && options.mode != m) {
      return usageError(std::string(options.modeName) + " and " + std::string(name) +
                        " cannot be used together");
    }
    options.mode = m;
    options.modeName = name;
    return 0;
  };
  opterr = 0;
  // A leading ':' tells a missing argument (':') from an unknown option ('?').
  for (int c = 0; (c = getopt_long(argc, argv, ":", longOptions.data(), nullptr)) != -1;) {
    int status = 0;
    switch (c) {
      case 'd': status = mode(MapMode::Diff, "--diff"); break;
      case 'f': status = mode(MapMode::Fields, "--fields"); break;
      case 'l': status = mode(MapMode::List, "--list"); break;
      case 'c': status = mode(MapMode::Check, "--check"); break;
      case 'e': status = mode(MapMode::EmitCpp, "--emit-cpp"); break;
      case 'g': status = mode(MapMode::Svg, "--svg"); break;
      case 'H': status = mode(MapMode::Html, "--html"); break;
      case 'j': options.json = true; break;
      case 'D': options.describe = true; break;
      case 's':
      case 'S': status = pathOption(c, optarg, options); break;
      case 'G':
      case 'u':
      case 'W':
      case '1':
      case 'r':
      case 'w':
      case 't': status = liveOption(c, optarg, options); break;
      case 'h': out.write(kHelp); return finish(out, 0);
      case 'V': out.write("regview (bit-manip) " BIT_MANIP_VERSION "\n"); return finish(out, 0);
      case ':':
        if (optopt == 'G') return usageError("option '--gdb' needs HOST:PORT");
        if (optopt == 't') return usageError("option '--timeout' needs SECONDS");
        if (optopt == 'S') return usageError("option '--split' needs a DIR");
        return usageError("option '--svd' needs a FILE");
      default: return badOption(args);
    }
    if (status != 0) return status;
  }
  return run(options, out, args.subspan(static_cast<std::size_t>(optind)));
}
