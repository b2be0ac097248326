// regview on a live target: the project's own firmware under QEMU's
// mps2-an385 board, in the build that waits at its end with UART0 set up,
// QEMU's GDB server on a port of 127.0.0.1. Run by live_target.cmake,
// which builds the firmware, with QEMU and FIRMWARE in the environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_gdb_server.hpp"
#include "program_runner.hpp"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::RunResult;
using testing_support::Stdout;

// The firmware's UARTs.
std::string uartSvd() { return SOURCE_DIR "/firmware/cmsdk_uart.svd"; }

// A missing variable throws with its name in the message, because building the returned string
// from a null pointer would be undefined behaviour. A variable that is set but empty is returned
// as it is.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

// Binary mode keeps the text's length equal to the file's size in bytes, which the wait in Qemu's
// constructor compares with what stat reports. A file that cannot be opened gives an empty string,
// not an error.
std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// QEMU with the firmware, started for one test and killed after it. Its
// GDB server listens on a socket that the test binds first, on a port the
// kernel picks, so that no other program can take the port in between.
class Qemu {
 public:
  Qemu() {
    std::uint16_t port = 0;
    // The port goes in as 0 and comes back as the one picked, so server_ can only be built after
    // this call.
    listener_ = testing_support::listenOnLoopback(port, true);  // QEMU's, across exec
    server_ = "127.0.0.1:" + std::to_string(port);
    // mkdtemp writes the final name over the six X's in place, so it needs a writable buffer: 24
    // characters and the terminator fit in the 32.
    std::array<char, 32> dir{"/tmp/regview-qemu-XXXXXX"};
    if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = dir.data();
    // UART0's output goes to a file so that the constructor can follow the firmware's progress by
    // the file's size. The GDB server takes over the bound socket by its descriptor number, and
    // wait=off lets the firmware run before any client connects.
    const std::vector<std::string> args = {
        environment("QEMU"),
        "-M",
        "mps2-an385",
        "-nographic",
        "-monitor",
        "none",
        "-serial",
        "file:" + dir_ + "/uart0.txt",
        "-chardev",
        "socket,id=gdb,fd=" + std::to_string(listener_) + ",server=on,wait=off,nodelay=on",
        "-gdb",
        "chardev:gdb",
        "-kernel",
        environment("FIRMWARE")};
    // posix_spawn wants writable, null-terminated arrays. The pointers in argv point into the
    // strings of store, so store must neither change nor go away before the spawn.
    std::vector<std::string> store = args;
    std::vector<char*> argv;
    argv.reserve(store.size() + 1);
    for (std::string& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = dir_ + "/qemu.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
    // This has to follow the open of descriptor 1: file actions run in the order they were added,
    // and an earlier dup2 would send stderr to the test's own stdout instead of the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn does not search PATH, so QEMU has to hold a path to the program. It returns the
    // error number itself, 0 for success.
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(listener_);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
    // Ready when UART0 has sent the whole transcript: the firmware then waits.
    const auto transcript = fileText(SOURCE_DIR "/tests/fixtures/transcript.txt").size();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds{30};
    struct stat info {};
    // The file does not exist until QEMU creates it, and info is only looked at once stat has
    // succeeded. The size alone is compared here, not the content.
    while (::stat((dir_ + "/uart0.txt").c_str(), &info) != 0 ||
           static_cast<std::size_t>(info.st_size) < transcript) {
      if (std::chrono::steady_clock::now() > until) {
        // The log is read before clear(), which deletes it.
        const std::string said = fileText(log);
        clear();  // no destructor runs after a constructor that throws
        throw std::runtime_error("the firmware did not send its transcript; QEMU said: " + said);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds{20});
    }
  }
  // One object owns the process and the directory; a copy would kill and delete them a second time
  // from its own destructor.
  Qemu(const Qemu&) = delete;
  Qemu& operator=(const Qemu&) = delete;
  Qemu(Qemu&&) = delete;
  Qemu& operator=(Qemu&&) = delete;
  ~Qemu() { clear(); }

  [[nodiscard]] const std::string& server() const noexcept { return server_; }
  [[nodiscard]] bool running() const {
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the child is still running; its pid or -1 both
    // count as not running.
    return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
  }
  void kill() {
    // A kill of pid -1 would signal every process the user may signal, so this guard matters. It
    // also makes a second call do nothing, as when a test has killed QEMU and the destructor then
    // runs.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  // QEMU killed, its files removed.
  void clear() {
    // QEMU must be gone before its files are removed, and rmdir only removes an empty directory:
    // any further file that QEMU is told to write there needs its name in the list below.
    kill();
    for (const char* name : {"/uart0.txt", "/qemu.log"}) ::unlink((dir_ + name).c_str());
    ::rmdir(dir_.c_str());
  }

  // Just a number after the constructor: the test's copy of the socket is closed as soon as QEMU
  // has been spawned with its own.
  int listener_ = -1;
  pid_t pid_ = -1;
  std::string server_;
  std::string dir_;
};

RunResult regview(const std::vector<std::string>& args, const RunOptions& options = {}) {
  return runProgram(REGVIEW_PATH, Stdout::Pipe, args, options);
}

// The report that regview gives offline for `word` in UART0's register at `path`.
std::string offline(const std::string& path, std::uint64_t word,
                    const std::string& svd = uartSvd()) {
  // The live tests compare against this output, so they check which words were read from the
  // target and leave the decoding to the same program. EXPECT is used because ASSERT cannot return
  // from a function that gives a value.
  const RunResult run = regview({"--svd", svd, path, std::to_string(word)});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Integer division drops the remainder: 25,000,000 / 115,200 is 217.01, so 217, or 0xD9.
constexpr std::uint64_t kBaudDivider =
    25'000'000 / 115'200;  // the UART's clock, the firmware's rate

TEST(LiveTarget, UartZeroIsAsTheFirmwareSetItUp) {
  const Qemu qemu;
  const RunResult run =
      regview({"--svd", uartSvd(), "--gdb", qemu.server(), "UART0.CTRL", "UART0.BAUDDIV"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(kBaudDivider, 217U);
  EXPECT_EQ(run.out, offline("UART0.CTRL", 1) + offline("UART0.BAUDDIV", kBaudDivider));
  // Literal lines as well, since the comparison above would still hold if the live and offline
  // reports were wrong in the same way.
  EXPECT_NE(run.out.find("  TXEN [0:0]: 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  BAUDDIV [19:0]: 0x000D9\n"), std::string::npos) << run.out;
  EXPECT_TRUE(qemu.running());
}

TEST(LiveTarget, AllOfUartZeroButWhatReadingWouldChange) {
  const Qemu qemu;
  const RunResult run = regview({"--svd", uartSvd(), "--gdb", qemu.server(), "UART0"});
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.status, 0);
  // The CMSDK UART's identification registers, as the board's UART has them.
  std::string expected =
      "UART0.DATA at 0x40004000\nNot read: reading it changes it (readAction modifyExternal); "
      "--read-effects reads it\n\n" +
      offline("UART0.STATE", 0) + offline("UART0.CTRL", 1) + offline("UART0.INTSTATUS", 0) +
      "UART0.INTCLEAR at 0x4000400C\nNot read: the register is write-only\n\n" +
      offline("UART0.BAUDDIV", kBaudDivider);
  // A vector of pairs keeps this order, with PID4 to PID7 ahead of PID0, which the reports must
  // follow as the whole output is compared.
  const std::vector<std::pair<std::string, std::uint64_t>> ids = {
      {"PID4", 0x04}, {"PID5", 0x00}, {"PID6", 0x00}, {"PID7", 0x00},
      {"PID0", 0x21}, {"PID1", 0xB8}, {"PID2", 0x1B}, {"PID3", 0x00},
      {"CID0", 0x0D}, {"CID1", 0xF0}, {"CID2", 0x05}, {"CID3", 0xB1}};
  for (const auto& [name, value] : ids) expected += offline("UART0." + name, value);
  EXPECT_EQ(run.out, expected);
}

TEST(LiveTarget, ADumpDecodesOfflineToTheSameReports) {
  const Qemu qemu;
  const std::vector<std::string> selection = {"UART0.STATE", "UART0.CTRL", "UART0.BAUDDIV",
                                              "UART0.?ID*", "UART1.CTRL"};
  std::vector<std::string> args = {"--svd", uartSvd(), "--gdb", qemu.server()};
  args.insert(args.end(), selection.begin(), selection.end());
  const RunResult live = regview(args);
  // Position 4 is just after the two options and their values, so --dump stands before the
  // register names.
  args.insert(args.begin() + 4, "--dump");
  const RunResult dump = regview(args);
  ASSERT_EQ(live.status, 0) << live.err;
  ASSERT_EQ(dump.status, 0) << dump.err;
  RunOptions input;
  input.input = dump.out;
  // No register is named here: the dump on standard input alone must lead to the same reports in
  // the same order.
  const RunResult decoded = regview({"--svd", uartSvd()}, input);
  EXPECT_EQ(decoded.err, "");
  EXPECT_EQ(decoded.out, live.out);
}

TEST(LiveTarget, AFieldWrittenReadsBack) {
  const Qemu qemu;
  const std::string svd = SVD_DIR "/scratch.svd";
  const auto write = [&](std::vector<std::string> fields) {
    std::vector<std::string> args = {"--svd",       svd,       "--gdb",
                                     qemu.server(), "--write", "SCRATCH.CTRL"};
    args.insert(args.end(), fields.begin(), fields.end());
    return regview(args);
  };
  const RunResult first = write({"MODE=Fast", "DONE=1"});
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.status, 0);
  // 0x0C is bits 2 and 3, from MODE and DONE. The second write expects 0x5A05: COUNT 0x5A in the
  // high byte, MODE's bit 2 kept, EN in bit 0, and DONE's bit 3 written as 0.
  EXPECT_EQ(first.out, offline("SCRATCH.CTRL", 0x0C, svd));
  // From what the first left, DONE (one-to-clear) written as 0 this time.
  const RunResult second = write({"EN=1", "COUNT=0x5A"});
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out, offline("SCRATCH.CTRL", 0x5A05, svd));
  // A separate run with its own connection, so the value must come from the target and not from
  // anything the writing run remembered.
  const RunResult read = regview({"--svd", svd, "--gdb", qemu.server(), "SCRATCH.CTRL"});
  EXPECT_EQ(read.out, second.out);
}

TEST(LiveTarget, QemusDeviceRegistersKeepTheirValueAgainstADebuggersWrite) {
  const Qemu qemu;
  const RunResult run =
      regview({"--svd", uartSvd(), "--gdb", qemu.server(), "--write", "UART0.CTRL", "RXEN=1"});
  // The report shows the value read back, still 1, not the one asked for; the mismatch goes to
  // stderr and makes the status 1.
  EXPECT_EQ(run.out, offline("UART0.CTRL", 1));
  EXPECT_EQ(run.err,
            "regview: " + qemu.server() + ": UART0.CTRL: RXEN reads back 0, not the 1 written\n");
  EXPECT_EQ(run.status, 1);
}

TEST(LiveTarget, AWatchEndsOnCtrlCAndTheTargetRunsOn) {
  const Qemu qemu;
  RunOptions options;
  options.whileRunning = [](int pid) {
    // Long enough for the first reading to be printed and, at 0.05 s each, for up to about 12
    // intervals to pass before the interrupt.
    std::this_thread::sleep_for(std::chrono::milliseconds{600});
    ::kill(pid, SIGINT);
  };
  const RunResult run =
      regview({"--svd", uartSvd(), "--gdb", qemu.server(), "--watch=0.05", "UART0.CTRL"}, options);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, offline("UART0.CTRL", 1));  // the first reading; nothing changes after it
  // Detached: the server takes the next client.
  const RunResult again = regview({"--svd", uartSvd(), "--gdb", qemu.server(), "UART0.CTRL"});
  EXPECT_EQ(again.status, 0) << again.err;
}

TEST(LiveTarget, AWatchEndsWhenTheServerGoesAway) {
  // Not const, as the callback below kills it while regview is still watching.
  Qemu qemu;
  RunOptions options;
  options.whileRunning = [&qemu](int /*pid*/) {
    std::this_thread::sleep_for(std::chrono::milliseconds{400});
    qemu.kill();
  };
  const RunResult run =
      regview({"--svd", uartSvd(), "--gdb", qemu.server(), "--watch=0.05", "UART0.CTRL"}, options);
  EXPECT_EQ(run.out, offline("UART0.CTRL", 1));
  // Whatever the watch was doing when QEMU went: one line, and status 2.
  EXPECT_TRUE(run.err.starts_with("regview: " + qemu.server() + ": ")) << run.err;
  EXPECT_TRUE(run.err.ends_with(": the server closed the connection\n")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.status, 2);
}

// The README's section "A live target": each "$ COMMAND" of its
// ```shell-session blocks, run with the board's server in place of
// 127.0.0.1:1234 (in what it prints too), prints what the README shows.
TEST(LiveTarget, TheReadmesSessionPrintsWhatItShows) {
  const std::string readme = fileText(SOURCE_DIR "/README.md");
  const std::size_t section = readme.find("\n## A live target\n");
  ASSERT_NE(section, std::string::npos) << "README.md has no section 'A live target'";
  // The search starts one past the section's own newline so that it does not find this heading
  // again. When no section follows, npos minus section is still longer than the rest, and substr
  // stops at the end of the text.
  const std::string text = readme.substr(section, readme.find("\n## ", section + 1) - section);
  const Qemu qemu;
  constexpr std::string_view open = "\n```shell-session\n";
  std::size_t commands = 0;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    // Searching from start - 1 lets the opening fence's newline also be the one before the closing
    // fence, so an empty block gives length 0. The + 1 keeps the newline of the last line.
    std::istringstream block(text.substr(start, text.find("\n```\n", start - 1) + 1 - start));
    std::vector<std::pair<std::string, std::string>> session;
    for (std::string line; std::getline(block, line);) {
      if (line.starts_with("$ ")) {
        session.emplace_back(line.substr(2), "");
      } else if (!session.empty()) {
        // Output belongs to the latest command; lines before the first "$ " are dropped.
        session.back().second += line + "\n";
      }
    }
    const auto onTheBoard = [&qemu](std::string text) {
      constexpr std::string_view readmes = "127.0.0.1:1234";
      for (std::size_t p = 0; (p = text.find(readmes)) != std::string::npos;) {
        text.replace(p, readmes.size(), qemu.server());
      }
      return text;
    };
    for (const auto& [readmeCommand, readmeExpected] : session) {
      const std::string command = onTheBoard(readmeCommand);
      const std::string expected = onTheBoard(readmeExpected);
      RunOptions options;
      // The README shows a command's errors among its output, as a terminal would.
      options.stderrToStdout = true;
      // The build's directory comes first in PATH, so a plain "regview" in the README means the
      // program under test. The braces keep a command with pipes or semicolons together behind the
      // cd.
      const RunResult run = runProgram(
          "/bin/sh", Stdout::Pipe,
          {"-c", "cd '" SOURCE_DIR "' && PATH='" REGVIEW_DIR "':\"$PATH\" && { " + command + "; }"},
          options);
      EXPECT_EQ(run.out, expected) << "$ " << command;
      ++commands;
    }
  }
  // Without this the test would pass having run nothing, for example if the fences in the README
  // changed their form.
  EXPECT_GE(commands, 2U);
}

}  // namespace
