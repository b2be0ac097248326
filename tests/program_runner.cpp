/*
 * Starts a child with posix_spawn, its standard streams wired to descriptors prepared beforehand,
 * and gathers what it wrote and how it ended. A single run goes in a fixed order: prepare input
 * and output, spawn, drain a pipe or terminal, wait for the child, then read back the temporary
 * files. A conversation instead keeps both pipes and the process id between calls until it is
 * finished. Descriptors are opened close-on-exec, so the child keeps just the copies made for its
 * streams. Failed system calls that are checked become exceptions.
 */
#include "program_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace testing_support {

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Owns one file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&&) = delete;
  Fd& operator=(Fd&&) = delete;
  ~Fd() { reset(); }
  [[nodiscard]] int get() const { return fd_; }
  // Closes the descriptor held so far before taking the new one; without an argument it leaves -1,
  // which the destructor skips. Copy and move are deleted so that no two objects close the same
  // number.
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Reads until end of file or an error other than EINTR, so on a pipe it blocks as long as a write
// end is open anywhere.
std::string readAll(int fd) {
  std::string data;
  std::array<char, 4096> buf{};
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n > 0) {
      data.append(buf.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return data;  // end of file, or EIO once a terminal's other side is closed
    }
  }
}

// An anonymous temporary file, removed from the file system at once.
int openTempFile() {
  // mkostemp overwrites the six X characters in place, so the name must be a writable string.
  std::string name = "/tmp/bit-manip-test-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  check(fd >= 0, "mkostemp");
  ::unlink(name.c_str());
  return fd;
}

// The child wrote through a duplicate of this descriptor, and duplicates share one file offset, so
// the offset stands after the last byte written until it is moved back.
std::string rewindAndRead(int fd) {
  check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  return readAll(fd);
}

// A temporary file holding `text`, positioned at its start.
int fileWith(const std::string& text) {
  const int fd = openTempFile();
  for (std::size_t done = 0; done < text.size();) {
    const std::string_view rest = std::string_view(text).substr(done);
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    check(n > 0 || errno == EINTR, "write");
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // The child inherits this offset; left at the end, it would read an empty input.
  check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  return fd;
}

// The child's standard input as the options ask; for holdInputOpen, also
// the runner's end of the pipe in `writer`.
void openInput(const RunOptions& options, Fd& in, Fd& writer) {
  if (!options.inputPath.empty()) {
    in.reset(::open(options.inputPath.c_str(), O_RDONLY | O_CLOEXEC));
    check(in.get() >= 0, "open input");
  } else if (options.holdInputOpen) {
    std::array<int, 2> fds{};
    check(::pipe2(fds.data(), O_CLOEXEC) == 0, "pipe2");
    in.reset(fds[0]);
    writer.reset(fds[1]);
    // Nothing reads the pipe before the child starts, so the input must fit its buffer or the
    // write below would block. 4095 bytes pass, 4096 are refused.
    check(options.input.size() < 4096, "held input fits the pipe");
    check(::write(writer.get(), options.input.data(), options.input.size()) ==
              static_cast<ssize_t>(options.input.size()),
          "write input");
  } else {
    in.reset(fileWith(options.input));
  }
}

// Waits up to 5 s for the child to end by itself; true if it did.
bool endsWithin5s(pid_t pid, int& status) {
  // 500 polls with a 10 ms sleep after each make the 5 s. With WNOHANG, waitpid gives 0 while the
  // child runs; once it gives the pid the child is reaped and `status` is final, so it must not be
  // waited for again.
  for (int waited = 0; waited < 500; ++waited) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    check(done >= 0 || errno == EINTR, "waitpid");
    if (done == pid) return true;
    ::usleep(10000);
  }
  return false;
}

}  // namespace

std::string_view name(Stdout kind) {
  switch (kind) {
    case Stdout::Pipe: return "Pipe";
    case Stdout::File: return "File";
    case Stdout::Terminal: return "Terminal";
    case Stdout::Closed: return "Closed";
    case Stdout::Full: return "Full";
    case Stdout::BrokenPipe: return "BrokenPipe";
  }
  return "Unknown";
}

void PrintTo(Stdout kind, std::ostream* os) { *os << name(kind); }

RunResult runProgram(const std::string& path, Stdout kind, const std::vector<std::string>& args,
                     const RunOptions& options) {
  Fd in;
  Fd inWriter;  // holdInputOpen: the runner's end of the input pipe
  openInput(options, in, inWriter);
  // A file, not a pipe: the child can write much to standard error without blocking while the
  // runner is reading only standard output.
  Fd err{openTempFile()};
  Fd childOut;   // the child's end of standard output
  Fd parentOut;  // the test's end, for Pipe and Terminal

  switch (kind) {
    case Stdout::Pipe:
    case Stdout::BrokenPipe: {
      std::array<int, 2> fds{};
      check(::pipe2(fds.data(), O_CLOEXEC) == 0, "pipe2");
      parentOut.reset(fds[0]);
      childOut.reset(fds[1]);
      // With no reader left, a write by the child raises SIGPIPE, or fails with EPIPE if that
      // signal is ignored.
      if (kind == Stdout::BrokenPipe) parentOut.reset();
      break;
    }
    case Stdout::File: childOut.reset(openTempFile()); break;
    case Stdout::Terminal: {
      parentOut.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
      check(parentOut.get() >= 0, "posix_openpt");
      // The terminal's other side can be opened only after these two calls.
      check(::grantpt(parentOut.get()) == 0 && ::unlockpt(parentOut.get()) == 0, "unlockpt");
      childOut.reset(::open(::ptsname(parentOut.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
      check(childOut.get() >= 0, "open pty");
      // Set before the child starts; otherwise the terminal would turn each "\n" written into
      // "\r\n".
      termios mode{};
      check(::tcgetattr(childOut.get(), &mode) == 0, "tcgetattr");
      ::cfmakeraw(&mode);
      check(::tcsetattr(childOut.get(), TCSANOW, &mode) == 0, "tcsetattr");
      break;
    }
    case Stdout::Closed: break;
    case Stdout::Full:
      childOut.reset(::open("/dev/full", O_WRONLY | O_CLOEXEC));
      check(childOut.get() >= 0, "open /dev/full");
      break;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not inherit close-on-exec, so 0, 1 and 2 survive the exec while the
  // originals close. That includes the input pipe's write end, which would otherwise keep the
  // child from seeing the end of its own input.
  posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
  if (kind == Stdout::Closed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_adddup2(&actions, childOut.get(), 1);
  }
  posix_spawn_file_actions_adddup2(&actions, options.stderrToStdout ? childOut.get() : err.get(),
                                   2);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // This set has an effect only with the POSIX_SPAWN_SETSIGDEF flag, which is left out when
  // SIGPIPE is to stay ignored.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // An ignored signal stays ignored across exec, so the runner ignores it
  // for as long as it takes to start the child.
  struct sigaction previous {};
  if (options.sigpipeIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
  } else {
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  }

  std::vector<std::string> argvStore{options.argv0.empty() ? path : options.argv0};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  // These pointers refer into argvStore, which must not change until the spawn is done; the null
  // entry ends the list.
  std::vector<char*> argv;
  argv.reserve(argvStore.size() + 1);
  for (std::string& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // Restored before the result is checked, so that a failed spawn does not leave the test runner
  // ignoring SIGPIPE.
  if (options.sigpipeIgnored) ::sigaction(SIGPIPE, &previous, nullptr);
  check(spawned == 0, "posix_spawn");

  RunResult result;
  int status = 0;
  if (options.whileRunning) options.whileRunning(pid);
  if (options.holdInputOpen) {
    result.endedWithInputOpen = endsWithin5s(pid, status);
    // A child still reading now sees the end of its input; otherwise the reads and the wait below
    // might never finish.
    inWriter.reset();
  }
  if (kind == Stdout::Pipe || kind == Stdout::Terminal) {
    childOut.reset();  // so the read sees the end once the child is done
    result.out = readAll(parentOut.get());
  }
  // endsWithin5s has already reaped a child that ended in time, and a second waitpid would fail.
  if (!result.endedWithInputOpen) {
    while (::waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
  }
  if (kind == Stdout::File) result.out = rewindAndRead(childOut.get());
  result.err = rewindAndRead(err.get());
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

Conversation::Conversation(const std::string& path) {
  std::array<int, 2> input{};
  std::array<int, 2> output{};
  check(::pipe2(input.data(), O_CLOEXEC) == 0 && ::pipe2(output.data(), O_CLOEXEC) == 0, "pipe2");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  std::string argv0 = path;
  std::array<char*, 2> argv{argv0.data(), nullptr};
  const int spawned = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  in_ = input[1];
  out_ = output[0];
  check(spawned == 0, "posix_spawn");
}

Conversation::~Conversation() { finish(); }

void Conversation::send(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t n = ::write(in_, text.data(), text.size());
    check(n > 0 || errno == EINTR, "write");
    if (n > 0) text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// `quiet` limits each wait, not the whole call. Reads never go beyond `size`: for 5000 bytes,
// after a first read of 4096 the next asks for at most 904, and later output stays in the pipe.
std::string Conversation::receive(std::size_t size, std::chrono::milliseconds quiet) const {
  std::string data;
  std::array<char, 4096> buf{};
  while (data.size() < size) {
    pollfd ready{out_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(quiet.count())) <= 0) break;
    const ssize_t n = ::read(out_, buf.data(), std::min(buf.size(), size - data.size()));
    if (n <= 0) break;
    data.append(buf.data(), static_cast<std::size_t>(n));
  }
  return data;
}

// The input is closed first, so that a child reading to the end can exit, and the output only
// after the wait, so that its last writes still have a reader. Resetting pid_ makes a second call,
// such as the destructor's, return -1 at once.
int Conversation::finish() noexcept {
  if (pid_ < 0) return -1;
  ::close(in_);
  int status = 0;
  pid_t done = -1;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  ::close(out_);
  pid_ = -1;
  return done >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
