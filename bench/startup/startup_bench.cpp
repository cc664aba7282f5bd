// The start: the whole kickvale program run from nothing to its first
// frame, as a player (or a test, a bot, the server's seeding) starts it.
//
//   Headless       kickvale --headless --frames 1
//   Window/Cold    kickvale --frames 1 in an offscreen window
//                  (SDL_VIDEODRIVER=offscreen), an empty picture cache
//   Window/Warm    the same with the cache a start before it left
//
// Each figure is a whole process: from starting it to the end of its first
// frame, seen as the moment its exit line (printed once the frame loop is
// done, before anything is torn down) arrives on its standard output; the
// counter "exit_ms" is the time until the process has ended. Every run is
// repeated (5 repetitions of a few runs) and the medians are the figures.
//
//   build/release/bench/startup/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temporary_directory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstFrame = 0;  // seconds to the exit line
  double exit = 0;        // seconds to the end of the process
  bool ok = false;
};

// Starts the program with `args` (its standard error thrown away) and
// times it.
Run Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> all{KICKVALE_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Clock::time_point start = Clock::now();
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  Run run;
  if (spawned != 0) {
    ::close(out[0]);
    return run;
  }
  std::string text;
  char buffer[4096];
  bool seen = false;
  for (;;) {
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (!seen && text.find("\"event\":\"exit\"") != std::string::npos) {
      run.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
      seen = true;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit = std::chrono::duration<double>(Clock::now() - start).count();
  run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void Report(benchmark::State& state, const Run& run, double& exitTotal) {
  if (!run.ok) {
    state.SkipWithError("the program did not reach its first frame");
    return;
  }
  state.SetIterationTime(run.firstFrame);
  exitTotal += run.exit;
}

const std::vector<std::string> kWindowEnv{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

void BM_StartHeadless(benchmark::State& state) {
  kv::TemporaryDirectory dir;
  double exitTotal = 0;
  for (auto _ : state) {
    Report(state, Start({"--headless", "--frames", "1", "--data-dir", (dir.Path() / "data").string()}, {}), exitTotal);
  }
  state.counters["exit_ms"] = benchmark::Counter(exitTotal * 1000, benchmark::Counter::kAvgIterations);
}

void BM_StartWindow(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  kv::TemporaryDirectory dir;
  std::filesystem::path cache = dir.Path() / "cache";
  std::vector<std::string> args{"--frames", "1", "--data-dir", (dir.Path() / "data").string(), "--cache-dir",
                                cache.string()};
  // A warm start finds what a start before it left.
  if (warm) Start(args, kWindowEnv);
  double exitTotal = 0;
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      std::filesystem::remove_all(cache);
      state.ResumeTiming();
    }
    Report(state, Start(args, kWindowEnv), exitTotal);
  }
  state.counters["exit_ms"] = benchmark::Counter(exitTotal * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_StartHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartWindow)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
