// The README's sessions, run as shown: each ```console block holds lines
// "$ COMMAND" followed by what the command prints (standard output and
// error together), run by sh from the source tree with regview on PATH.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_runner.hpp"

namespace {

struct Command {
  std::string text;
  std::string expected;
};

// Collects the commands of all blocks in order. Output lines get back the newline that getline
// removed, because the comparison is exact; lines before the first command are dropped.
std::vector<Command> sessionCommands(const std::string& readme) {
  constexpr std::string_view open = "\n```console\n";
  std::vector<Command> commands;
  for (std::size_t at = readme.find(open); at != std::string::npos;
       at = readme.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    // The search starts at the newline ending the opening fence, so an empty block closes there
    // and gives length 0. With no closing fence, end + 1 wraps to 0 and the length becomes huge,
    // so the block runs to the end of the text.
    const std::size_t end = readme.find("\n```\n", start - 1);
    std::istringstream block(readme.substr(start, end + 1 - start));
    for (std::string line; std::getline(block, line);) {
      if (line.starts_with("$ ")) {
        commands.push_back({line.substr(2), ""});
      } else if (!commands.empty()) {
        commands.back().expected += line + "\n";
      }
    }
  }
  return commands;
}

TEST(ReadmeSession, EachCommandPrintsWhatTheReadmeShows) {
  std::ifstream file(SOURCE_DIR "/README.md", std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " SOURCE_DIR "/README.md";
  const std::string readme{std::istreambuf_iterator<char>(file), {}};
  const std::vector<Command> commands = sessionCommands(readme);
  ASSERT_FALSE(commands.empty()) << "README.md has no ```console session";
  for (const Command& c : commands) {
    testing_support::RunOptions options;
    options.stderrToStdout = true;
    // The braces put the whole command line behind the &&, even one with several commands, so
    // nothing runs if cd fails. Only the text printed is compared, not the exit status.
    const std::string script =
        "cd '" SOURCE_DIR "' && PATH='" REGVIEW_DIR "':\"$PATH\" && { " + c.text + "; }";
    const testing_support::RunResult run = testing_support::runProgram(
        "/bin/sh", testing_support::Stdout::Pipe, {"-c", script}, options);
    EXPECT_EQ(run.out, c.expected) << "$ " << c.text;
  }
}

}  // namespace
