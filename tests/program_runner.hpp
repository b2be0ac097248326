// Runs a program as a child process with a chosen kind of standard output,
// standard input from a file, and standard error captured.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

enum class Stdout {
  Pipe,        // a pipe read by the test
  File,        // a regular file
  Terminal,    // a pseudo-terminal in raw mode, so bytes arrive untranslated
  Closed,      // file descriptor 1 closed
  Full,        // /dev/full: every write fails with ENOSPC
  BrokenPipe,  // a pipe whose read end is already closed
};

std::string_view name(Stdout kind);
void PrintTo(Stdout kind, std::ostream* os);  // for test names and messages

struct RunResult {
  bool exited = false;              // false when the child ended by a signal
  int status = -1;                  // exit status, or the signal number
  std::string out;                  // what reached standard output (Pipe, File, Terminal)
  std::string err;                  // what reached standard error
  bool endedWithInputOpen = false;  // holdInputOpen: it exited before its input was closed
};

struct RunOptions {
  std::string input;            // standard input; empty: an empty file
  std::string argv0;            // the name the program is started by; empty: its path
  bool sigpipeIgnored = false;  // start the child with SIGPIPE ignored
  bool stderrToStdout = false;  // one stream for both, as 2>&1 does
  std::string inputPath;        // standard input opened from this path instead of `input`
  // Standard input is a pipe holding `input` whose write end stays open
  // until the child exits or 5 s pass, as at a terminal where nothing more
  // has been typed.
  bool holdInputOpen = false;
  // Called with the child's process id once it has started, before its
  // output is read: to signal it while it runs.
  std::function<void(int pid)> whileRunning;
};

// Unless told otherwise, SIGPIPE is reset to its default in the child,
// whatever the test runner's disposition is, so a broken pipe behaves as it
// does from a shell.
RunResult runProgram(const std::string& path, Stdout kind,
                     const std::vector<std::string>& args = {}, const RunOptions& options = {});

// A child whose standard input and output are pipes held by the test, so
// that it can be fed a line at a time and its answers read as they come.
class Conversation {
 public:
  explicit Conversation(const std::string& path);
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  Conversation(Conversation&&) = delete;
  Conversation& operator=(Conversation&&) = delete;
  ~Conversation();

  void send(std::string_view text) const;
  // What arrives on the child's standard output, up to `size` bytes or
  // until nothing more comes for `quiet`.
  [[nodiscard]] std::string receive(std::size_t size, std::chrono::milliseconds quiet) const;
  // Closes the child's input and returns its exit status (-1 if killed).
  int finish() noexcept;

 private:
  int pid_ = -1;
  int in_ = -1;   // the child's standard input
  int out_ = -1;  // the child's standard output
};

}  // namespace testing_support
