// Runs the built bit-manip program and checks its transcript, streams and
// exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "program_runner.hpp"

namespace {

using testing_support::runProgram;
using testing_support::Stdout;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string expectedTranscript() {
  std::ifstream in(BIT_MANIP_TRANSCRIPT, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Guards the other tests: with an empty fixture, a program that prints nothing would match it.
TEST(BitManipTranscript, FixtureIsTheDocumentedSize) {
  const std::string want = expectedTranscript();
  EXPECT_EQ(want.size(), 1610U);
  EXPECT_EQ(std::count(want.begin(), want.end(), '\n'), 45);
}

// Test names must be unique within a suite and made of letters and digits, so each stream supplies
// its own.
std::string streamName(const ::testing::TestParamInfo<Stdout>& info) {
  return std::string(testing_support::name(info.param));
}

class BitManipOutput : public ::testing::TestWithParam<Stdout> {};

TEST_P(BitManipOutput, PrintsTheTranscriptAndNothingElse) {
  const auto run = runProgram(BIT_MANIP_PATH, GetParam());
  // Without a normal exit, status holds a signal number, so it is compared with 0 only after this
  // check.
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expectedTranscript());
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(ToEveryKindOfStream, BitManipOutput,
                         ::testing::Values(Stdout::Pipe, Stdout::File, Stdout::Terminal),
                         streamName);

// Covers option-like arguments, an empty one and one with a space.
TEST(BitManip, IgnoresArguments) {
  const auto run = runProgram(BIT_MANIP_PATH, Stdout::Pipe, {"--help", "-x", "", "extra words"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expectedTranscript());
  EXPECT_EQ(run.err, "");
}

class BitManipUnwritableOutput : public ::testing::TestWithParam<Stdout> {};

// The output is not compared, since these streams cannot take it; what counts is the exit status
// and an empty standard error.
TEST_P(BitManipUnwritableOutput, StillExitsZeroAndSilently) {
  const auto run = runProgram(BIT_MANIP_PATH, GetParam());
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(ClosedFullOrBroken, BitManipUnwritableOutput,
                         ::testing::Values(Stdout::Closed, Stdout::Full, Stdout::BrokenPipe),
                         streamName);

// The same runs with standard output line buffered and unbuffered (set by
// stdbuf), so that writes fail while the program runs, not only at exit.
using Buffering = std::tuple<Stdout, std::string>;
class BitManipStdoutBuffering : public ::testing::TestWithParam<Buffering> {};

TEST_P(BitManipStdoutBuffering, SameTranscriptAndStatusZero) {
  const auto [kind, mode] = GetParam();
  // stdbuf takes its option first, then the program to run, and replaces itself with that program,
  // so the status is that of bit-manip.
  const auto run = runProgram(STDBUF_PATH, kind, {mode, BIT_MANIP_PATH});
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The other streams used here deliver no transcript to compare.
  if (kind == Stdout::Pipe || kind == Stdout::File) {
    EXPECT_EQ(run.out, expectedTranscript());
  }
}

// Five streams with two modes each give ten runs.
INSTANTIATE_TEST_SUITE_P(
    LineBufferedOrUnbuffered, BitManipStdoutBuffering,
    ::testing::Combine(::testing::Values(Stdout::Pipe, Stdout::File, Stdout::Closed, Stdout::Full,
                                         Stdout::BrokenPipe),
                       ::testing::Values(std::string("-oL"), std::string("-o0"))),
    [](const ::testing::TestParamInfo<Buffering>& info) {
      // "-o0" holds a hyphen, which a test name may not, so the mode is spelled out in words.
      const std::string& mode = std::get<1>(info.param);
      return std::string(testing_support::name(std::get<0>(info.param))) +
             (mode == "-o0" ? "Unbuffered" : "LineBuffered");
    });

}  // namespace
