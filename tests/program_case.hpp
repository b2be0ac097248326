// A run of a program as a row of a table: its arguments and standard
// input, and the exact standard output, standard error and exit status
// that it must give.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace testing_support {

struct ProgramCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

// For test names and messages; the default would dump the bytes of the
// struct, its padding too.
inline void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

// The name of a row's test.
inline std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info) {
  return info.param.name;
}

// Runs `program` as `c` says, its output to a pipe, and checks all three.
inline void expectRun(const std::string& program, const ProgramCase& c) {
  RunOptions options;
  options.input = c.input;
  const RunResult run = runProgram(program, Stdout::Pipe, c.args, options);
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
}

}  // namespace testing_support
