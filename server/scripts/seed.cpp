/*
 * Fills the match pool by running the game as child processes and storing what they record. Seed
 * keeps a list of running games, tops it up to the parallel limit and polls it; a game that exits
 * with status 0 has its record file parsed by StoreRecord and handed to Scripts::Report. Every
 * match that is begun ends in exactly one of the three counts of SeedResult. Each run has its own
 * scratch folder, which is removed once its outcome is known.
 */
#include "server/scripts/seed.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/files.h"
#include "engine/text.h"
#include "sim/match_response.h"
#include "sim/record.h"

extern char** environ;

namespace kv::server {

namespace {

// A game in progress. `player` is an index into the list from SeedPlayers, and `started` is on the
// steady clock, so changes of the system time do not affect the time limit.
struct Run {
  pid_t pid = -1;
  int player = 0;
  std::int64_t seed = 0;
  std::filesystem::path directory;
  std::chrono::steady_clock::time_point started;
};

std::string FormatSkill(float skill) { return FormatFloat(skill); }

// A scratch folder for one run: the record file and the game's own data.
std::filesystem::path MakeScratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kickvale-seed-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards. An empty path
  // tells Seed that no folder could be made.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

pid_t StartGame(const SeedOptions& options, const SeedPlayer& player, std::int64_t seed,
                const std::filesystem::path& directory) {
  std::vector<std::string> args = {options.game.string(),
                                   "--headless",
                                   "--play",
                                   "-1",
                                   "--bot",
                                   FormatSkill(player.skill),
                                   "--seed",
                                   FormatInt(seed),
                                   "--matches",
                                   "1",
                                   "--data-dir",
                                   (directory / "data").string(),
                                   "--record-out",
                                   (directory / "record.txt").string()};
  // These pointers refer to the strings in `args`, which must not change until the spawn is done.
  // The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's event lines and log are not the seed command's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number, 0 for success, and takes argv[0] as a path without
  // searching PATH.
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

enum class Outcome { kStored, kRefused, kFailed };

Outcome StoreRecord(const Scripts& scripts, const SeedPlayer& player, const std::filesystem::path& file,
                    std::string* why) {
  FileText read = ReadFileUpTo(file, kMaxRecordBytes);
  if (!read.text) {
    *why = read.tooLarge ? "the record is too large" : "no record: " + read.error;
    return Outcome::kFailed;
  }
  std::string error;
  auto response = ParseRetrieveResponse(*read.text, &error);
  // A record can parse and still carry no action log; without one there is no match to report.
  if (!response || !response->actionLog) {
    *why = "the record does not read: " + error;
    return Outcome::kRefused;
  }
  // A log of exactly 100 is still too short; 101 is the least that passes.
  if (response->actionLog->size() <= kMinActionForReporting) {
    *why = "the match is too short to report";
    return Outcome::kRefused;
  }
  std::string prefix;
  for (const std::string& field : response->header) prefix += (prefix.empty() ? "" : std::string(kHeaderSeparator)) + field;
  ReportFields report;
  report.deviceId = player.deviceId;
  report.name = player.name;
  // The level is the fourth header field; a shorter header or a field that is no number gives 1.
  report.level = response->header.size() > 3 ? ParseInt(response->header[3]).value_or(1) : 1;
  report.mode = response->mode;
  report.seed = response->seed;
  report.prefix = prefix;
  report.action = *response->actionLog;
  Answer refusal;
  auto id = scripts.Report(report, &refusal);
  if (!id) {
    *why = refusal.body;
    // A 503 means the store failed, which says nothing about the record, so it counts as failed
    // and not as refused.
    return refusal.status == 503 ? Outcome::kFailed : Outcome::kRefused;
  }
  *why = "record " + FormatInt(*id);
  return Outcome::kStored;
}

}  // namespace

std::vector<SeedPlayer> SeedPlayers() {
  static const char* const kFirst[] = {"Lofty", "Swift", "Steady", "Curly", "Brave", "Lucky", "Nimble", "Quiet"};
  static const char* const kSecond[] = {"Boot", "Toe", "Arc", "Post", "Spin", "Hook", "Lace", "Volley"};
  static const float kSkills[] = {0.3f, 0.45f, 0.6f, 0.75f, 0.85f, 0.95f};
  std::vector<SeedPlayer> players;
  // A small linear congruential stream with a fixed start: the same
  // players every time.
  std::uint32_t state = 20261226;
  // Unsigned arithmetic wraps at 32 bits by definition. The upper half of the state is used
  // because the low bits of such a stream repeat after short periods.
  auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 16) % bound;
  };
  // One player per skill, so the ids run from seedbot.1 to seedbot.6.
  for (int i = 0; i < static_cast<int>(std::size(kSkills)); ++i) {
    SeedPlayer player;
    player.deviceId = "seedbot." + FormatInt(i + 1);
    player.name = std::string(kFirst[next(8)]) + " " + kSecond[next(8)];
    player.skill = kSkills[i];
    players.push_back(std::move(player));
  }
  return players;
}

SeedResult Seed(const Scripts& scripts, const SeedOptions& options,
                const std::function<void(const std::string&)>& log) {
  SeedResult result;
  const std::vector<SeedPlayer> players = SeedPlayers();
  std::vector<Run> running;
  int started = 0;
  auto say = [&](const std::string& line) {
    if (log) log(line);
  };
  // `ended`: the game ended by itself; `ok`: with status 0.
  auto finish = [&](Run& run, bool ended, bool ok) {
    std::string why;
    // The record is read only after a clean exit, since a stopped or failed game may have left
    // half a file. It must also happen before the folder is removed below.
    Outcome outcome = ok ? StoreRecord(scripts, players[run.player], run.directory / "record.txt", &why)
                         : Outcome::kFailed;
    if (!ended) why = "the game did not finish the match in time";
    if (ended && !ok) why = "the game failed";
    if (outcome == Outcome::kStored) ++result.stored;
    if (outcome == Outcome::kRefused) ++result.refused;
    if (outcome == Outcome::kFailed) ++result.failed;
    say("match " + FormatInt(run.seed) + " by " + players[run.player].deviceId + ": " + why);
    // With an error code the removal does not throw, so a leftover folder cannot end the seeding.
    std::error_code ignored;
    std::filesystem::remove_all(run.directory, ignored);
  };

  // Goes on after the last start until the games still running have ended too.
  while (started < options.matches || !running.empty()) {
    // At least one game may run: with a limit of 0 nothing would ever start and the outer loop
    // would not end.
    while (started < options.matches && static_cast<int>(running.size()) < std::max(1, options.parallel)) {
      Run run;
      // Players take turns: with six players and firstSeed 1, the seventh match has started == 6,
      // so player 0 plays again, with seed 7.
      run.player = started % static_cast<int>(players.size());
      run.seed = options.firstSeed + started;
      run.directory = MakeScratch();
      // Counted before anything can fail, so a match that cannot start is used up and not tried
      // forever.
      ++started;
      if (run.directory.empty()) {
        ++result.failed;
        say("no scratch folder for a match");
        continue;
      }
      run.pid = StartGame(options, players[run.player], run.seed, run.directory);
      if (run.pid < 0) {
        ++result.failed;
        say("the game " + options.game.string() + " could not be started");
        std::error_code ignored;
        std::filesystem::remove_all(run.directory, ignored);
        continue;
      }
      run.started = std::chrono::steady_clock::now();
      running.push_back(std::move(run));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (std::size_t i = 0; i < running.size();) {
      Run& run = running[i];
      int status = 0;
      // WNOHANG returns at once: 0 while the game runs, its pid once it has ended, -1 on an error.
      pid_t done = ::waitpid(run.pid, &status, WNOHANG);
      bool late = std::chrono::steady_clock::now() - run.started > std::chrono::seconds(options.matchSeconds);
      // Being late matters only while the game still runs; one that ended just past the limit is
      // judged by its exit status.
      if (done == 0 && late) {
        // Only the game this command started is stopped.
        ::kill(run.pid, SIGKILL);
        ::waitpid(run.pid, &status, 0);
        // The killed game has been waited for by now, so it no longer writes into the folder that
        // `finish` removes.
        finish(run, false, false);
      } else if (done == run.pid || done < 0) {
        // A failed wait ends the run as failed, or it would stay in the list for good. A game
        // killed by a signal has not exited normally and fails as well.
        finish(run, true, done == run.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
      } else {
        ++i;
        continue;
      }
      // Erasing moves the next run to position i, so i stays. `run` refers into the vector and
      // must not be used after this.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return result;
}

}  // namespace kv::server
