// The kickvale program as a user runs it: flags, JSON lines on standard
// output, the exit line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/program_run.h"

namespace {

using kv::testing::ProgramRun;
using kv::testing::RunKickvale;

TEST(ProgramTest, HeadlessRunsTheFramesAndPrintsTheExitLine) {
  ProgramRun run = RunKickvale("--headless --frames 600 --seed 1");
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  for (const std::string& line : run.lines) {
    EXPECT_TRUE(nlohmann::json::accept(line)) << "not a JSON line: " << line;
  }
  auto exit = nlohmann::json::parse(run.lines.back());
  EXPECT_EQ(exit["event"], "exit");
  EXPECT_EQ(exit["frames"], 600);
  EXPECT_NEAR(exit["time"].get<double>(), 10.0, 1e-6);
}

TEST(ProgramTest, BadFlagsAreRefusedWithAnError) {
  EXPECT_NE(RunKickvale("--headless --frames lots").status, 0);
  EXPECT_NE(RunKickvale("--no-such-flag").status, 0);
}

}  // namespace
