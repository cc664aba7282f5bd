// How fair the pool's pairing is: a seeded pool of recorded matches in a
// fresh SQLite store, players asking GameRetrieve for a new match as the
// game does, and the share of pairings whose levels are at most 3 apart
// (and whose balls are of one group), against a random pick from the same
// pool. It measures; it never passes or fails.
//
//   pairing_report [--records N] [--askers N] [--seed N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temporary_directory.h"
#include "server/http/router.h"
#include "server/scripts/clock.h"
#include "server/scripts/scripts.h"
#include "server/store/sql_store.h"
#include "sim/match_response.h"

namespace kv::server {
namespace {

constexpr std::int64_t kNow = 1736337600;
// A match the game's bot played; the pairing reads only level and ball.
constexpr std::string_view kAction =
    ".63,12.2,656.6,,2.18,35.8,700.3,,2.27,41.9,613.5,,2.37,86.2,700.8,,2.38,64,700.5,,2.48,2,699.9";

int GroupOf(int ball) { return ball < 4 ? 0 : ball < 7 ? 1 : ball < 10 ? 2 : 3; }

// A player of the seeded population: most are low levels, a few far up;
// better balls come with levels, though not always.
struct Player {
  std::string device;
  int level = 1;
  int ball = 0;
};

Player MakePlayer(std::mt19937_64& random, std::string device) {
  Player p;
  p.device = std::move(device);
  std::exponential_distribution<double> levels(1.0 / 14);
  p.level = std::clamp(1 + static_cast<int>(levels(random)), 1, 100);
  const int best = std::min(3, p.level / 12);
  std::uniform_real_distribution<double> u(0, 1);
  const int group = u(random) < 0.7 ? best : static_cast<int>(u(random) * (best + 1));
  static constexpr int kFirst[] = {0, 4, 7, 10};
  static constexpr int kCount[] = {4, 3, 3, 1};
  p.ball = kFirst[group] + static_cast<int>(u(random) * kCount[group]);
  return p;
}

Record RecordOf(const Player& p) {
  Record r;
  r.deviceId = p.device;
  r.name = p.device;
  r.level = p.level;
  r.mode = 1;
  r.seed = -734;
  r.prefix = std::to_string(p.ball) + ",,,0,,,0,,," + std::to_string(p.level) + ",,,1";
  r.action = std::string(kAction);
  r.time = kNow;
  return r;
}

struct Tally {
  int pairings = 0, near = 0, sameGroup = 0, none = 0;
  long long levelGap = 0;
  std::vector<double> micros;
  void Add(const Player& asker, int level, int ball) {
    ++pairings;
    const int gap = std::abs(level - asker.level);
    levelGap += gap;
    near += gap <= 3;
    sameGroup += GroupOf(ball) == GroupOf(asker.ball);
  }
  void Print(const char* what) {
    std::sort(micros.begin(), micros.end());
    const double p50 = micros.empty() ? 0 : micros[micros.size() / 2];
    const double p99 = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    std::printf("%-12s pairings %5d  level gap <= 3: %5.1f %%  same ball group: %5.1f %%  mean gap %5.2f"
                "  none %d  p50 %.0f us  p99 %.0f us\n",
                what, pairings, 100.0 * near / std::max(1, pairings), 100.0 * sameGroup / std::max(1, pairings),
                static_cast<double>(levelGap) / std::max(1, pairings), none, p50, p99);
  }
};

int Run(int records, int askers, std::uint64_t seed) {
  TemporaryDirectory home;
  std::string error;
  auto store = OpenSqlStore("sqlite", home.Path(), "", {}, &error);
  if (!store) {
    std::fprintf(stderr, "pairing_report: %s\n", error.c_str());
    return 1;
  }
  std::mt19937_64 random(seed);
  // Each pool player has a few matches in the pool.
  std::vector<Player> pool;
  for (int i = 0; static_cast<int>(pool.size()) * 4 < records; ++i) pool.push_back(MakePlayer(random, "p" + std::to_string(i)));
  for (int k = 0; k < 4; ++k) {
    for (const Player& p : pool) {
      if (!store->AddRecord(RecordOf(p), &error)) {
        std::fprintf(stderr, "pairing_report: %s\n", error.c_str());
        return 1;
      }
    }
  }
  // The askers: two in three have played (a record of their own in the
  // pool, so the server knows their ball), the rest are new.
  std::vector<Player> asking;
  for (int i = 0; i < askers; ++i) {
    asking.push_back(MakePlayer(random, "a" + std::to_string(i)));
    if (i % 3 != 2 && !store->AddRecord(RecordOf(asking.back()), &error)) return 1;
  }

  SetClock clock(kNow);
  Scripts scripts(*store, clock, ScriptSettings{});
  Tally fair, randomPick;
  for (const Player& a : asking) {
    Request request;
    request.method = "POST";
    request.formFields = {{"SystemName", "Kickvale"}, {"DeviceID", a.device},        {"GameMode", "1"},
                          {"OpponentDatabaseID", "0"}, {"Advantage", "0"},           {"Level", std::to_string(a.level)},
                          {"Wins", "3"},               {"Losses", "2"}};
    auto start = std::chrono::steady_clock::now();
    Answer answer = scripts.GameRetrieve(request);
    fair.micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    auto response = ParseRetrieveResponse(answer.body);
    if (!response) {
      ++fair.none;
    } else {
      auto header = response->header;
      fair.Add(a, std::atoi(header.at(3).c_str()), std::atoi(header.at(0).c_str()));
    }

    start = std::chrono::steady_clock::now();
    auto record = store->RandomRecord(a.device, &error);
    randomPick.micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!record) {
      ++randomPick.none;
    } else {
      randomPick.Add(a, record->level, std::atoi(record->prefix.c_str()));
    }
  }
  std::printf("pool: %d records of %zu players; %d askers (seed %llu)\n", records, pool.size(), askers,
              static_cast<unsigned long long>(seed));
  fair.Print("fair");
  randomPick.Print("random pick");
  return 0;
}

}  // namespace
}  // namespace kv::server

int main(int argc, char** argv) {
  int records = 8000, askers = 2000;
  std::uint64_t seed = 25;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const long long value = std::atoll(argv[i + 1]);
    if (flag == "--records" && value > 0 && value <= 1000000) records = static_cast<int>(value);
    else if (flag == "--askers" && value > 0 && value <= 1000000) askers = static_cast<int>(value);
    else if (flag == "--seed") seed = static_cast<std::uint64_t>(value);
    else {
      std::fprintf(stderr, "usage: pairing_report [--records N] [--askers N] [--seed N]\n");
      return 2;
    }
  }
  return kv::server::Run(records, askers, seed);
}
