// regview: decodes, composes and compares configuration register values.
//
//   regview [WORD] [NAME=VALUE]...   the report of WORD after the writes
//   regview --diff WORD WORD         the views that differ
//   regview --fields                 the register map
//   regview                          one report per line of standard input
//
// Exit status: 0 on success; 1 when an input line is bad or reading or
// writing fails; 2 for a bad command line. --diff exits as cmp does: 0 the
// same, 1 different, 2 trouble (a bad command line or a write error).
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

#include "line_reader.hpp"
#include "operands.hpp"
#include "output.hpp"
#include "register/register_breakdown.hpp"
#include "views.hpp"

namespace {

using regview::Line;
using regview::OperandSet;
using regview::Output;
using regview::Reg;

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kDiffer = 1;
constexpr int kDiffTrouble = 2;

constexpr std::string_view kHelp =
    "Usage: regview [WORD] [NAME=VALUE]...\n"
    "  or:  regview --diff WORD WORD\n"
    "  or:  regview --fields\n"
    "Show a configuration register value as its word, its bytes and its fields.\n"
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
    "      --diff     list the views that differ between two words, as\n"
    "                 'name: old -> new'; exit 0 if none differ, 1 if any\n"
    "                 do, 2 for trouble\n"
    "      --fields   list every field: bits, width, mask and bytes\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "      --         end the options: what follows are operands\n"
    "\n"
    "Exit status: 0 on success; 1 if an input line was bad, or reading or writing\n"
    "failed; 2 for a bad command line.\n";

// One line on standard error, always under the program's own name.
void warn(const std::string& message) {
  const std::string line = "regview: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int usageError(const std::string& message) {
  warn(message);
  std::fputs("Try 'regview --help' for more information.\n", stderr);
  return kUsage;
}

// Flushes the output; a failed write becomes status `failed`, reported
// once, except a reader that has gone away, which ends the run quietly.
int finish(Output& out, int status, int failed = kFailed) {
  if (out.flush()) return status;
  if (out.error() != EPIPE) warn(std::string("write error: ") + std::strerror(out.error()));
  return failed;
}

constexpr std::size_t kReportSize = cfgreg::reportCapacity<Reg>;

// Writes the report of `reg` at the front of `room`, which holds one.
std::size_t writeReport(std::span<char> room, Reg reg) {
  return cfgreg::writeRegisterBreakdown(reg, room.first<kReportSize>());
}

void writeReport(Output& out, Reg reg) { out.commit(writeReport(out.reserve(kReportSize), reg)); }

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

// One report per line of standard input. Output is flushed before every
// read, so that a reader at a terminal sees each report at once.
int decodeLines(Output& out) {
  regview::LineReader reader{[&out](char* to, std::size_t most) -> long {
    if (!out.flush()) return 0;  // nothing can be written: stop reading
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, to, most);
      if (n >= 0) return n;
      if (errno != EINTR) return -errno;
    }
  }};
  bool bad = false;
  const auto badLine = [&](std::size_t number, const std::string& why) {
    // Flushed first, to keep the reports before the error in order on a
    // terminal; once a write has failed, nothing more is reported.
    if (!out.flush()) return;
    warn("line " + std::to_string(number) + ": " + why);
    bad = true;
  };
  for (;;) {
    const Line line = reader.next();
    switch (line.status) {
      case Line::Status::End: return finish(out, bad ? kFailed : 0);
      case Line::Status::Error:
        out.flush();
        warn(std::string("read error: ") + std::strerror(line.error));
        return finish(out, kFailed);
      case Line::Status::TooLong:
        badLine(line.number, "longer than " + std::to_string(regview::maxLine) + " bytes");
        break;
      case Line::Status::Text:
        if (OperandSet set; applyLine(line.text, set)) {
          writeReport(out, set.value());
        } else if (set.error().kind != regview::OperandError::Kind::None) {
          badLine(line.number, regview::describe(set.error()));
        }
        break;
    }
    decodeQuickLines(reader, out);
    if (out.error() != 0) return finish(out, kFailed);
  }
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

int compose(Output& out, std::span<char*> operands) {
  OperandSet set;
  for (const char* operand : operands) {
    if (!set.add(operand)) {
      return usageError(regview::describe(set.error()) + commandLineHint(set.error()));
    }
  }
  writeReport(out, set.value());
  return finish(out, 0);
}

int diff(Output& out, std::span<char*> operands) {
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
  const std::string text = regview::differences(words[0], words[1]);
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

int fields(Output& out, std::span<char*> operands) {
  if (!operands.empty()) return usageError("--fields takes no operands");
  out.write(regview::fieldsListing());
  return finish(out, 0);
}

}  // namespace

int main(int argc, char** argv) {
  static constexpr std::array<option, 5> longOptions{{
      {"diff", no_argument, nullptr, 'd'},
      {"fields", no_argument, nullptr, 'f'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  }};
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  Output out(STDOUT_FILENO);
  bool diffGiven = false;
  bool fieldsGiven = false;
  opterr = 0;
  for (int c = 0; (c = getopt_long(argc, argv, "", longOptions.data(), nullptr)) != -1;) {
    switch (c) {
      case 'd': diffGiven = true; break;
      case 'f': fieldsGiven = true; break;
      case 'h': out.write(kHelp); return finish(out, 0);
      case 'V': out.write("regview (bit-manip) " BIT_MANIP_VERSION "\n"); return finish(out, 0);
      default: return badOption(args);
    }
  }
  if (diffGiven && fieldsGiven) return usageError("--diff and --fields cannot be used together");
  const std::span<char*> operands = args.subspan(static_cast<std::size_t>(optind));
  if (diffGiven) return diff(out, operands);
  if (fieldsGiven) return fields(out, operands);
  return operands.empty() ? decodeLines(out) : compose(out, operands);
}
