// The balance report: many headless matches of bots of a few skills against
// simulated opponents over the season's range of difficulty, and what they
// say about how tense a match is: the win rates, the good-kick rate by
// distance, and the kicks each side gets in a match. The last line is one
// JSON line of the figures the scene is tuned by (docs/balance.md).
//
//   balance_report [--matches N] [--distance-matches N] [--skills LIST]
//                  [--workers N] [--seed N] [--try-gravity G] [--try-mass M]
//                  [--try-drag D] [--try-angular-drag A]
//
// Every figure comes from fixed seeds: the same flags print the same report
// on any machine and with any number of workers. Jobs are chunks of ten
// matches with a seed of their own, made from the cell's own values, so a
// longer run extends a shorter one rather than replacing it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/balance/balance_match.h"
#include "bench/balance/lean.h"
#include "bench/balance/workers.h"
#include "engine/text.h"
#include "sim/ball_physics.h"

namespace kv::balance {
namespace {

// The season's range: week 1 against another division to the final.
constexpr float kWeek1 = 0.025f;
constexpr float kFinal = 0.475f;
constexpr int kDifficultySteps = 7;
constexpr int kNearest = 15, kFarthest = 50, kYardStep = 5;
constexpr int kChunk = 10;
// The figures of the JSON line.
constexpr float kGoodSkill = 0.9f, kMedianSkill = 0.5f;

float DifficultyAt(int step) {
  return kWeek1 + (kFinal - kWeek1) * static_cast<float>(step) / (kDifficultySteps - 1);
}

std::vector<int> Distances() {
  std::vector<int> out;
  for (int y = kNearest; y <= kFarthest; y += kYardStep) out.push_back(y);
  return out;
}

struct Options {
  int matches = 200;
  int distanceMatches = 40;
  std::vector<float> skills = {0.3f, 0.5f, 0.7f, 0.9f};
  int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::uint64_t seed = 1;
  TrySettings tried;
};

// A job: a chunk of matches of one cell, a skill against a difficulty, or
// a skill from a held kicking spot.
struct Job {
  enum class Kind { Win, Distance } kind;
  float skill;
  int step;   // Win: the difficulty's step
  int yards;  // Distance
  int chunk;
  int matches;
};

std::vector<Job> MakeJobs(const Options& o) {
  std::vector<Job> jobs;
  auto chunks = [&](Job job, int matches) {
    for (job.chunk = 0; job.chunk * kChunk < matches; ++job.chunk) {
      job.matches = std::min(kChunk, matches - job.chunk * kChunk);
      jobs.push_back(job);
    }
  };
  for (float skill : o.skills) {
    for (int step = 0; step < kDifficultySteps; ++step) chunks({Job::Kind::Win, skill, step, 0, 0, 0}, o.matches);
    for (int yards : Distances()) chunks({Job::Kind::Distance, skill, 0, yards, 0, 0}, o.distanceMatches);
  }
  return jobs;
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// From the cell's values, not its place in the table.
std::uint64_t JobSeed(std::uint64_t base, const Job& job) {
  auto thousandths = [](float v) { return static_cast<std::uint64_t>(std::lround(v * 1000)); };
  bool win = job.kind == Job::Kind::Win;
  std::uint64_t s = Mix(base);
  s = Mix(s ^ (win ? 1u : 2u));
  s = Mix(s ^ thousandths(job.skill));
  s = Mix(s ^ (win ? thousandths(DifficultyAt(job.step)) : static_cast<std::uint64_t>(job.yards)));
  s = Mix(s ^ static_cast<std::uint64_t>(job.chunk));
  return s == 0 ? 1 : s;
}

// A job's text: one line per match ("M you opp kicks oppKicks makes
// oppMakes overtimes finished") or per kick from the held spot ("K yards
// good wide").
std::string RunJob(const Job& job, std::uint64_t seed, const TrySettings& tried) {
  BalanceGame game(job.skill, seed, tried);
  std::string out;
  for (int i = 0; i < job.matches; ++i) {
    if (job.kind == Job::Kind::Win) {
      MatchOutcome m = game.Play(DifficultyAt(job.step));
      out += fmt::format("M {} {} {} {} {} {} {} {}\n", m.you, m.opp, m.kicks, m.oppKicks, m.makes, m.oppMakes,
                         m.overtimes, m.finished ? 1 : 0);
    } else {
      MatchOutcome m = game.Play(kWeek1, job.yards);
      for (const KickOutcome& k : m.yourKicks) {
        out += fmt::format("K {} {} {}\n", k.yards, k.good ? 1 : 0, k.wide ? 1 : 0);
      }
    }
  }
  return out;
}

// --- Adding up -------------------------------------------------------------

struct Rate {
  long long hits = 0, count = 0;
  void Add(bool hit) { hits += hit ? 1 : 0, ++count; }
  void Add(long long h, long long c) { hits += h, count += c; }
  double Value() const { return count ? static_cast<double>(hits) / static_cast<double>(count) : 0; }
};

struct Mean {
  double sum = 0;
  long long count = 0;
  void Add(double v) { sum += v, ++count; }
  double Value() const { return count ? sum / static_cast<double>(count) : 0; }
};

// What the jobs of one skill add up to.
struct SkillFigures {
  std::map<int, Rate> win;  // by difficulty step
  std::map<int, Rate> made, wide, shortOfBar;  // by yards, of all kicks
  Mean yourKicks, oppKicks;
  Rate matchMakes;
  int unfinished = 0;
};

struct Figures {
  std::map<float, SkillFigures> bySkill;
  std::map<int, Rate> oppMade;  // by difficulty step, all skills
  Mean kicksPerSide;
};

Figures Tally(const std::vector<Job>& jobs, const std::vector<std::string>& results) {
  Figures all;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    SkillFigures& f = all.bySkill[job.skill];
    std::istringstream in(results[i]);
    for (std::string tag; in >> tag;) {
      if (tag == "M") {
        int you, opp, kicks, oppKicks, makes, oppMakes, overtimes, finished;
        in >> you >> opp >> kicks >> oppKicks >> makes >> oppMakes >> overtimes >> finished;
        if (!finished) {
          ++f.unfinished;
          continue;
        }
        f.win[job.step].Add(you > opp);
        f.yourKicks.Add(kicks);
        f.oppKicks.Add(oppKicks);
        f.matchMakes.Add(makes, kicks);
        all.oppMade[job.step].Add(oppMakes, oppKicks);
        all.kicksPerSide.Add((kicks + oppKicks) / 2.0);
      } else if (tag == "K") {
        int yards, good, wide;
        in >> yards >> good >> wide;
        f.made[yards].Add(good != 0);
        f.wide[yards].Add(wide != 0);
        f.shortOfBar[yards].Add(!good && !wide);
      }
    }
  }
  return all;
}

// --- Printing --------------------------------------------------------------

std::string Percent(const Rate& r) { return r.count ? fmt::format("{:5.1f}%", 100 * r.Value()) : "    - "; }

double Rounded(double v) { return std::round(v * 1000) / 1000; }

void PrintWinRates(Figures& all) {
  std::cout << "Win rate against the simulated opponent, by its difficulty\n  skill";
  for (int s = 0; s < kDifficultySteps; ++s) std::cout << fmt::format("  {:>6.3f}", DifficultyAt(s));
  std::cout << "\n";
  for (auto& [skill, f] : all.bySkill) {
    std::cout << fmt::format("  {:5.2f}", skill);
    for (int s = 0; s < kDifficultySteps; ++s) std::cout << "  " << Percent(f.win[s]);
    std::cout << "\n";
  }
  std::cout << "  opponent's good kicks";
  for (int s = 0; s < kDifficultySteps; ++s) std::cout << " " << Percent(all.oppMade[s]);
  std::cout << "\n\n";
}

void PrintByDistance(Figures& all, const char* title, std::map<int, Rate> SkillFigures::*table) {
  std::cout << title << "\n  skill";
  for (int y : Distances()) std::cout << fmt::format("  {:>6}", y);
  std::cout << "   kicks\n";
  for (auto& [skill, f] : all.bySkill) {
    std::cout << fmt::format("  {:5.2f}", skill);
    long long fewest = -1;
    for (int y : Distances()) {
      const Rate& r = (f.*table)[y];
      std::cout << "  " << Percent(r);
      fewest = fewest < 0 ? r.count : std::min(fewest, r.count);
    }
    std::cout << fmt::format("   >= {}\n", fewest);
  }
}

void PrintKicks(Figures& all) {
  std::cout << "\nKicks per side per match (overtime included)\n  skill     bot  opponent  bot's good kicks\n";
  for (auto& [skill, f] : all.bySkill) {
    std::cout << fmt::format("  {:5.2f}  {:6.1f}  {:8.1f}  {}", skill, f.yourKicks.Value(), f.oppKicks.Value(),
                             Percent(f.matchMakes));
    if (f.unfinished) std::cout << fmt::format("   ({} matches unfinished at the frame limit)", f.unfinished);
    std::cout << "\n";
  }
  std::cout << fmt::format("  mean over both sides: {:.2f}\n\n", all.kicksPerSide.Value());
}

void PrintLean(const TrySettings& tried) {
  std::vector<LeanOffset> leans =
      LeanOffsets(tried.Ball(BallPhysics::BallBody()), tried.Gravity(), {15, 20, 25, 30, 35, 40});
  std::cout << "The simulated kicker in the strongest side wind: where its kick crosses the goal line,\n"
               "minus where it crosses in calm air (units; the uprights are 2.294 either side)\n  yards        ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:>6}", l.yards);
  std::cout << "\n  leaning      ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:6.2f}", l.leaning);
  std::cout << "\n  not leaning  ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:6.2f}", l.unleaning);
  std::cout << "\n\n";
}

// The tuned figures; a rate whose skill was not played is null.
void PrintLine(Figures& all) {
  auto rate = [&](float skill, auto SkillFigures::*table, int key) -> nlohmann::ordered_json {
    auto it = all.bySkill.find(skill);
    if (it == all.bySkill.end()) return nullptr;
    const Rate& r = (it->second.*table)[key];
    return r.count ? nlohmann::ordered_json(Rounded(r.Value())) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json line = {
      {"event", "balance"},
      {"make15", rate(kGoodSkill, &SkillFigures::made, 15)},
      {"make50", rate(kGoodSkill, &SkillFigures::made, 50)},
      {"winWeek1", rate(kMedianSkill, &SkillFigures::win, 0)},
      {"winFinal", rate(kMedianSkill, &SkillFigures::win, kDifficultySteps - 1)},
      {"kicksPerSide", Rounded(all.kicksPerSide.Value())},
  };
  std::cout << line.dump() << std::endl;
}

void PrintReport(const Options& o, Figures& all) {
  const TrySettings& t = o.tried;
  const BodySettings ball = t.Ball(BallPhysics::BallBody());
  std::cout << fmt::format("Balance report: {} matches per skill and difficulty, {} per skill and distance, seed {}\n",
                           o.matches, o.distanceMatches, o.seed);
  std::cout << fmt::format("Scene{}: gravity {}, ball mass {}, drag {}, angular drag {}; the starter ball\n\n",
                           t.Any() ? " (tried, not the scene's own)" : "", FormatFloat(-t.Gravity().y),
                           FormatFloat(ball.mass), FormatFloat(ball.drag), FormatFloat(ball.angularDrag));
  PrintWinRates(all);
  PrintByDistance(all, "Good kicks by distance in yards (kicking spot held there)", &SkillFigures::made);
  PrintByDistance(all, "Misses short or under the bar, of all kicks", &SkillFigures::shortOfBar);
  PrintByDistance(all, "Misses wide, of all kicks", &SkillFigures::wide);
  PrintKicks(all);
  PrintLean(t);
  PrintLine(all);
}

int Main(int argc, char** argv) {
  Options o;
  CLI::App cli{"The balance report: bots against the simulated opponent over the season's range"};
  cli.add_option("--matches", o.matches, "Matches per skill and opponent difficulty")->check(CLI::PositiveNumber);
  cli.add_option("--distance-matches", o.distanceMatches,
                 "Matches per skill and distance, with the kicking spot held there")
      ->check(CLI::PositiveNumber);
  cli.add_option("--skills", o.skills, "The bots' skills (0 to 1)")->check(CLI::Range(0.0f, 1.0f))->delimiter(',');
  cli.add_option("--workers", o.workers, "Worker processes")->check(CLI::Range(1, 64));
  cli.add_option("--seed", o.seed, "Base of every job's seed");
  cli.add_option("--try-gravity", o.tried.gravity, "Try this gravity (downwards) instead of the scene's");
  cli.add_option("--try-mass", o.tried.mass, "Try this ball mass instead of the scene's")->check(CLI::PositiveNumber);
  cli.add_option("--try-drag", o.tried.drag, "Try this ball drag instead of the scene's")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--try-angular-drag", o.tried.angularDrag, "Try this angular drag instead of the scene's")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);
  std::sort(o.skills.begin(), o.skills.end());
  o.skills.erase(std::unique(o.skills.begin(), o.skills.end()), o.skills.end());

  const std::vector<Job> jobs = MakeJobs(o);
  const int total = static_cast<int>(jobs.size());
  auto results = RunJobs(
      total, o.workers,
      [&](int i) {
        const Job& job = jobs[static_cast<std::size_t>(i)];
        return RunJob(job, JobSeed(o.seed, job), o.tried);
      },
      [&](int done) {
        if (done % 10 == 0 || done == total) std::fprintf(stderr, "balance: %d of %d jobs\n", done, total);
      });
  if (!results) {
    std::cerr << "balance: a worker failed; no report\n";
    return 1;
  }
  Figures all = Tally(jobs, *results);
  PrintReport(o, all);
  return 0;
}

}  // namespace
}  // namespace kv::balance

int main(int argc, char** argv) { return kv::balance::Main(argc, argv); }
