// The balance report: many headless matches of bots of a few skills against
// simulated opponents over the season's range of difficulty, and what they
// say about how tense a match is: the win rates, the good-kick rate by
// distance, and the kicks each side gets in a match. The last line is one
// JSON line of the figures the scene is tuned by (docs/balance.md).
//
//   balance_report [--matches N] [--distance-matches N] [--skills LIST]
//                  [--workers N] [--seed N]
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
#include "match/ball_physics.h"

namespace kv::balance {
namespace {

// The season's range: week 1 against another division to the final.
constexpr float kWeek1 = 0.025f;
constexpr float kFinal = 0.475f;
constexpr int kDifficultySteps = 7;
constexpr int kNearest = 15, kFarthest = 50, kYardStep = 5;
constexpr int kChunk = 10;

float DifficultyAt(int step) {
  return kWeek1 + (kFinal - kWeek1) * static_cast<float>(step) / (kDifficultySteps - 1);
}

std::vector<int> Distances() {
  std::vector<int> out;
  for (int y = kNearest; y <= kFarthest; y += kYardStep) out.push_back(y);
  return out;
}

// A job: a chunk of matches of one cell, a skill against a difficulty, or
// a skill from a held kicking spot.
struct Job {
  enum class Kind { Win, Distance } kind;
  float skill;
  float difficulty;  // Win
  int yards;         // Distance
  int chunk;
  int matches;
};

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// From the cell's values, not its place in the table.
std::uint64_t JobSeed(std::uint64_t base, const Job& job) {
  auto thousandths = [](float v) { return static_cast<std::uint64_t>(std::lround(v * 1000)); };
  std::uint64_t s = Mix(base);
  s = Mix(s ^ (job.kind == Job::Kind::Win ? 1u : 2u));
  s = Mix(s ^ thousandths(job.skill));
  s = Mix(s ^ (job.kind == Job::Kind::Win ? thousandths(job.difficulty) : static_cast<std::uint64_t>(job.yards)));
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
      MatchOutcome m = game.Play(job.difficulty);
      out += fmt::format("M {} {} {} {} {} {} {} {}\n", m.you, m.opp, m.kicks, m.oppKicks, m.makes, m.oppMakes,
                         m.overtimes, m.finished ? 1 : 0);
    } else {
      MatchOutcome m = game.Play(kWeek1, job.yards);
      for (const KickOutcome& k : m.yourKicks) out += fmt::format("K {} {} {}\n", k.yards, k.good ? 1 : 0, k.wide ? 1 : 0);
    }
  }
  return out;
}

struct Rate {
  long long hits = 0, count = 0;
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
  std::map<int, Rate> made, shortOfBar;  // by yards
  std::map<int, Rate> wide;
  Mean yourKicks, oppKicks;
  Rate matchMakes;
  int unfinished = 0;
};

std::string Percent(const Rate& r) { return r.count ? fmt::format("{:5.1f}%", 100 * r.Value()) : "    - "; }

double Rounded(double v) { return std::round(v * 1000) / 1000; }

int Main(int argc, char** argv) {
  int matches = 200;
  int distanceMatches = 40;
  std::vector<float> skills = {0.3f, 0.5f, 0.7f, 0.9f};
  int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::uint64_t seed = 1;
  CLI::App cli{"The balance report: bots against the simulated opponent over the season's range"};
  cli.add_option("--matches", matches, "Matches per skill and opponent difficulty")->check(CLI::PositiveNumber);
  cli.add_option("--distance-matches", distanceMatches,
                 "Matches per skill and distance, with the kicking spot held there")
      ->check(CLI::PositiveNumber);
  cli.add_option("--skills", skills, "The bots' skills (0 to 1)")->check(CLI::Range(0.0f, 1.0f))->delimiter(',');
  cli.add_option("--workers", workers, "Worker processes")->check(CLI::Range(1, 64));
  cli.add_option("--seed", seed, "Base of every job's seed");
  TrySettings tried;
  cli.add_option("--try-gravity", tried.gravity, "Try this gravity (downwards) instead of the scene's");
  cli.add_option("--try-mass", tried.mass, "Try this ball mass instead of the scene's")->check(CLI::PositiveNumber);
  cli.add_option("--try-drag", tried.drag, "Try this ball drag instead of the scene's")->check(CLI::NonNegativeNumber);
  cli.add_option("--try-angular-drag", tried.angularDrag, "Try this angular drag instead of the scene's")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);
  std::sort(skills.begin(), skills.end());
  skills.erase(std::unique(skills.begin(), skills.end()), skills.end());

  std::vector<Job> jobs;
  for (float skill : skills) {
    for (int step = 0; step < kDifficultySteps; ++step) {
      for (int c = 0; c * kChunk < matches; ++c) {
        jobs.push_back({Job::Kind::Win, skill, DifficultyAt(step), 0, c, std::min(kChunk, matches - c * kChunk)});
      }
    }
    for (int yards : Distances()) {
      for (int c = 0; c * kChunk < distanceMatches; ++c) {
        jobs.push_back({Job::Kind::Distance, skill, 0, yards, c, std::min(kChunk, distanceMatches - c * kChunk)});
      }
    }
  }

  const int total = static_cast<int>(jobs.size());
  auto results = RunJobs(
      total, workers, [&](int i) {
        const Job& job = jobs[static_cast<std::size_t>(i)];
        return RunJob(job, JobSeed(seed, job), tried);
      },
      [&](int done) {
        if (done % 10 == 0 || done == total) std::fprintf(stderr, "balance: %d of %d jobs\n", done, total);
      });
  if (!results) {
    std::cerr << "balance: a worker failed; no report\n";
    return 1;
  }

  std::map<float, SkillFigures> figures;
  Mean kicksPerSide;
  std::map<int, Rate> oppMade;  // by difficulty step, all skills
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    SkillFigures& f = figures[job.skill];
    int step = static_cast<int>(std::lround((job.difficulty - kWeek1) / (kFinal - kWeek1) * (kDifficultySteps - 1)));
    std::istringstream in((*results)[i]);
    for (std::string tag; in >> tag;) {
      if (tag == "M") {
        int you, opp, kicks, oppKicks, makes, oppMakes, overtimes, finished;
        in >> you >> opp >> kicks >> oppKicks >> makes >> oppMakes >> overtimes >> finished;
        if (!finished) {
          ++f.unfinished;
          continue;
        }
        f.win[step].hits += you > opp ? 1 : 0;
        f.win[step].count += 1;
        f.yourKicks.Add(kicks);
        f.oppKicks.Add(oppKicks);
        f.matchMakes.hits += makes;
        f.matchMakes.count += kicks;
        oppMade[step].hits += oppMakes;
        oppMade[step].count += oppKicks;
        kicksPerSide.Add((kicks + oppKicks) / 2.0);
      } else if (tag == "K") {
        int yards, good, wide;
        in >> yards >> good >> wide;
        f.made[yards].hits += good;
        f.made[yards].count += 1;
        f.wide[yards].hits += wide;
        f.wide[yards].count += 1;
        f.shortOfBar[yards].hits += !good && !wide ? 1 : 0;
        f.shortOfBar[yards].count += 1;
      }
    }
  }

  using P = BallPhysics;
  std::cout << fmt::format("Balance report: {} matches per skill and difficulty, {} per skill and distance, seed {}\n",
                           matches, distanceMatches, seed);
  std::cout << fmt::format("Scene{}: gravity {}, ball mass {}, drag {}, angular drag {}; the starter ball\n\n",
                           tried.Any() ? " (tried, not the scene's own)" : "",
                           FormatFloat(tried.gravity.value_or(-P::kGravity.y)), FormatFloat(tried.mass.value_or(P::kMass)),
                           FormatFloat(tried.drag.value_or(P::kDrag)),
                           FormatFloat(tried.angularDrag.value_or(P::kAngularDrag)));

  std::cout << "Win rate against the simulated opponent, by its difficulty\n  skill";
  for (int s = 0; s < kDifficultySteps; ++s) std::cout << fmt::format("  {:>6.3f}", DifficultyAt(s));
  std::cout << "\n";
  for (auto& [skill, f] : figures) {
    std::cout << fmt::format("  {:5.2f}", skill);
    for (int s = 0; s < kDifficultySteps; ++s) std::cout << "  " << Percent(f.win[s]);
    std::cout << "\n";
  }
  std::cout << "  opponent's good kicks";
  for (int s = 0; s < kDifficultySteps; ++s) std::cout << " " << Percent(oppMade[s]);
  std::cout << "\n\n";

  auto distanceTable = [&](const char* title, auto SkillFigures::*table) {
    std::cout << title << "\n  skill";
    for (int y : Distances()) std::cout << fmt::format("  {:>6}", y);
    std::cout << "   kicks\n";
    for (auto& [skill, f] : figures) {
      std::cout << fmt::format("  {:5.2f}", skill);
      long long fewest = -1;
      for (int y : Distances()) {
        const Rate& r = (f.*table)[y];
        std::cout << "  " << Percent(r);
        fewest = fewest < 0 ? r.count : std::min(fewest, r.count);
      }
      std::cout << fmt::format("   >= {}\n", fewest);
    }
  };
  distanceTable("Good kicks by distance in yards (kicking spot held there)", &SkillFigures::made);
  distanceTable("Misses short or under the bar, of all kicks", &SkillFigures::shortOfBar);
  distanceTable("Misses wide, of all kicks", &SkillFigures::wide);

  std::cout << "\nKicks per side per match (overtime included)\n  skill     bot  opponent  bot's good kicks\n";
  for (auto& [skill, f] : figures) {
    std::cout << fmt::format("  {:5.2f}  {:6.1f}  {:8.1f}  {}", skill, f.yourKicks.Value(), f.oppKicks.Value(),
                             Percent(f.matchMakes));
    if (f.unfinished) std::cout << fmt::format("   ({} matches unfinished at the frame limit)", f.unfinished);
    std::cout << "\n";
  }
  std::cout << fmt::format("  mean over both sides: {:.2f}\n\n", kicksPerSide.Value());

  BodySettings ball = BallPhysics::BallBody();
  ball.mass = tried.mass.value_or(ball.mass);
  ball.drag = tried.drag.value_or(ball.drag);
  ball.angularDrag = tried.angularDrag.value_or(ball.angularDrag);
  Vec3 gravity = tried.gravity ? Vec3{0, -*tried.gravity, 0} : BallPhysics::kGravity;
  std::vector<LeanOffset> leans = LeanOffsets(ball, gravity, {15, 20, 25, 30, 35, 40});
  std::cout << "The simulated kicker in the strongest side wind: where its kick crosses the goal line,\n"
               "minus where it crosses in calm air (units; the uprights are 2.294 either side)\n  yards        ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:>6}", l.yards);
  std::cout << "\n  leaning      ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:6.2f}", l.leaning);
  std::cout << "\n  not leaning  ";
  for (const LeanOffset& l : leans) std::cout << fmt::format("  {:6.2f}", l.unleaning);
  std::cout << "\n\n";

  auto rateOr = [&](float skill, auto get) -> nlohmann::ordered_json {
    auto it = figures.find(skill);
    if (it == figures.end()) return nullptr;
    const Rate& r = get(it->second);
    return r.count ? nlohmann::ordered_json(Rounded(r.Value())) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json line = {
      {"event", "balance"},
      {"make15", rateOr(0.9f, [](SkillFigures& f) -> const Rate& { return f.made[15]; })},
      {"make50", rateOr(0.9f, [](SkillFigures& f) -> const Rate& { return f.made[50]; })},
      {"winWeek1", rateOr(0.5f, [](SkillFigures& f) -> const Rate& { return f.win[0]; })},
      {"winFinal", rateOr(0.5f, [](SkillFigures& f) -> const Rate& { return f.win[kDifficultySteps - 1]; })},
      {"kicksPerSide", Rounded(kicksPerSide.Value())},
  };
  std::cout << line.dump() << std::endl;
  return 0;
}

}  // namespace
}  // namespace kv::balance

int main(int argc, char** argv) { return kv::balance::Main(argc, argv); }
