// A match comes out the same at any frame rate: 30, 60 and 144 frames a
// second and uneven frames play the same kicks, flights, results and scores,
// under the same wind, against a replayed opponent and with the player's
// touches at the same game times.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>

#include "engine/files.h"
#include "match_fixture.h"
#include "platform/temporary_directory.h"
#include "support/program_run.h"

namespace kv::match_test {
namespace {

// Kicks and a no-wind boost, replayed from the second entry on after the
// last; seed 883: a strong wind that turns.
constexpr const char* kRecorded =
    "1,77,Kicker%20Two,883,,,,3,,,1,,,12,,,7,,,1,,,,2.5,-1.2,612,,.75,Boost,0,,2.1,40,600,,2.45,-35,640,,"
    "2.2,80,590,,2.6,-10,650,,2.35,0,620";

// A frame time per frame, from the frame's number.
using FrameTimes = std::function<float(std::uint64_t frame)>;

FrameTimes Fixed(float seconds) {
  return [seconds](std::uint64_t) { return seconds; };
}

// Frames from 1/144 s to 1/30 s in no order.
FrameTimes Uneven() {
  auto generator = std::make_shared<std::mt19937>(11);
  return [generator](std::uint64_t) {
    return std::uniform_real_distribution<float>(1.0f / 144, 1.0f / 30)(*generator);
  };
}

// The player's touches at game times after the clock starts: each one a
// finger down, a flick up (sideways by `dx` points) after `hold` seconds,
// and the finger up. The times fall in the middle of rule steps, so that
// frames that end near them (in floating point) still meet the same step.
struct Swipe {
  float at;
  float hold;
  float dx;
};
const Swipe kSwipes[] = {{0.6f, 0.2f, 0}, {3.3f, 0.25f, 30}, {6.1f, 0.35f, -20}, {9.0f, 0.15f, 10},
                         {12.2f, 0.3f, 0}, {15.4f, 0.22f, -60}, {18.5f, 0.26f, 5}, {22.0f, 0.4f, 0}};

struct TouchAt {
  double at;  // after the clock's start
  int phase;  // 0 began, 1 moved, 2 ended
  Vec2 position;
};

std::deque<TouchAt> Touches(float unit) {
  std::deque<TouchAt> out;
  Vec2 start{960, 300};
  auto mid = [](double t) { return (std::floor(t * 60) + 0.5) / 60; };
  for (const Swipe& s : kSwipes) {
    Vec2 flick{start.x + s.dx * unit / 2, start.y + 130 * unit};
    out.push_back({mid(s.at), 0, start});
    out.push_back({mid(s.at + s.hold), 1, flick});
    out.push_back({mid(s.at + s.hold + 0.05), 2, flick});
  }
  return out;
}

// What decided the match, as the game's event lines tell it.
struct Outcome {
  std::vector<nlohmann::json> lines;
  int you = 0, opp = 0;
  WindNow wind;  // as the match left it
};

Outcome Play(const FrameTimes& frameTimes, bool touches) {
  MatchGame m({.mode = std::nullopt, .opponentRecord = kRecorded});
  Game& game = m.GetGame();
  std::deque<TouchAt> pending;
  bool clockSeen = false;
  for (std::uint64_t frame = 0; frame < 60 * 150 && m.EventsOf("match").empty(); ++frame) {
    Clock& clock = m.GetEngine().GetClock();
    float dt = frameTimes(frame);
    if (!clockSeen && m.State().GameMode == 1 && game.Running("RunTimer") > 0) {
      clockSeen = true;
      if (touches) pending = Touches(m.SwipeUnit());
    }
    if (!pending.empty()) {
      double next = game.StartTime + pending.front().at;
      if (clock.Time() >= next - 1e-6) {
        // The touch comes with this frame.
        const TouchAt& t = pending.front();
        if (t.phase == 0) m.Backend().TouchBegan(0, t.position);
        if (t.phase == 1) m.Backend().TouchMoved(0, t.position);
        if (t.phase == 2) m.Backend().TouchEnded(0, t.position);
        pending.pop_front();
        if (!pending.empty()) next = game.StartTime + pending.front().at;
      }
      // The frame before a touch ends when the touch comes.
      if (!pending.empty() && next - clock.Time() > 1e-6) dt = std::min(dt, static_cast<float>(next - clock.Time()));
    }
    m.Backend().SetFrameTime(dt);
    m.Frames(1);
  }
  Outcome out;
  for (const auto& e : m.Events().Captured()) {
    std::string kind = e["event"];
    if (kind == "kick" || kind == "result" || kind == "score" || kind == "fire" || kind == "boost" ||
        kind == "wind" || kind == "overtime" || kind == "match") {
      out.lines.push_back(e);
    }
  }
  out.you = game.YourScore;
  out.opp = game.OppScore;
  out.wind = game.Wind().Now();
  return out;
}

int Count(const Outcome& o, const std::string& kind, const std::string& side) {
  int n = 0;
  for (const auto& e : o.lines) n += e["event"] == kind && e.value("side", "") == side;
  return n;
}

void ExpectSame(const Outcome& a, const Outcome& b) {
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) EXPECT_EQ(a.lines[i], b.lines[i]) << "line " << i;
  EXPECT_EQ(a.wind.yaw, b.wind.yaw);
  EXPECT_EQ(a.wind.strength, b.wind.strength);
}

TEST(FrameRateTest, AReplayedOpponentPlaysTheSameMatchAtAnyFrameRate) {
  Outcome at60 = Play(Fixed(1.0f / 60), false);
  // The match was played: kicks judged and scored, under a wind that moved.
  ASSERT_EQ(at60.lines.back()["event"], "match");
  EXPECT_GE(Count(at60, "kick", "opp"), 8);
  EXPECT_EQ(Count(at60, "result", "opp"), Count(at60, "kick", "opp"));
  EXPECT_GE(Count(at60, "score", "opp"), 1);
  int strongest = 0;
  for (const auto& e : at60.lines) {
    if (e["event"] == "wind") strongest = std::max(strongest, e["strength"].get<int>());
  }
  EXPECT_GE(strongest, 60);
  for (const auto& [name, times] : {std::pair{"30 fps", Fixed(1.0f / 30)}, std::pair{"144 fps", Fixed(1.0f / 144)},
                                    std::pair{"uneven", Uneven()}}) {
    SCOPED_TRACE(name);
    ExpectSame(at60, Play(times, false));
  }
}

TEST(FrameRateTest, ThePlayersTouchesAtTheSameGameTimesKickTheSameAtAnyFrameRate) {
  Outcome at60 = Play(Fixed(1.0f / 60), true);
  EXPECT_EQ(Count(at60, "kick", "you"), static_cast<int>(std::size(kSwipes)));
  EXPECT_EQ(Count(at60, "result", "you"), Count(at60, "kick", "you"));
  EXPECT_GE(Count(at60, "score", "you"), 1);
  EXPECT_LT(Count(at60, "score", "you"), Count(at60, "kick", "you"));  // the wind made some miss
  for (const auto& [name, times] : {std::pair{"30 fps", Fixed(1.0f / 30)}, std::pair{"144 fps", Fixed(1.0f / 144)},
                                    std::pair{"uneven", Uneven()}}) {
    SCOPED_TRACE(name);
    ExpectSame(at60, Play(times, true));
  }
}

// The program as a user runs it: the frame time changes nothing of the
// match's kicks, results and scores; bad frame flags are refused.
TEST(FrameRateProgramTest, TheFrameTimeChangesNoKickResultOrScore) {
  TemporaryDirectory dir;
  const std::string file = (dir.Path() / "record.txt").string();
  ASSERT_TRUE(WriteFileDurably(file, kRecorded).empty());
  auto lines = [&](const std::string& frameTime) {
    testing::ProgramRun run = testing::RunKickvale("--headless --opponent-record '" + file +
                                                   "' --matches 1 --seed 5 --events --frame-time " + frameTime);
    EXPECT_EQ(run.status, 0) << frameTime;
    std::vector<nlohmann::json> out;
    for (const std::string& line : run.lines) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_discarded()) continue;
      if (e["event"] == "kick" || e["event"] == "result" || e["event"] == "score") out.push_back(e);
    }
    return out;
  };
  std::vector<nlohmann::json> at60 = lines("0.0166666667");
  ASSERT_GE(at60.size(), 16u);
  EXPECT_EQ(lines("0.0333333333"), at60);
  EXPECT_EQ(lines("0.0069444444"), at60);

  for (const char* bad : {"0", "-0.01", "nan", "inf", "0.5", "fast", "1e-9"}) {
    EXPECT_EQ(testing::RunKickvale(std::string("--headless --frames 2 --frame-time ") + bad).status, 2) << bad;
  }
  for (const char* bad : {"-0.1", "1", "nan", "lots"}) {
    EXPECT_EQ(testing::RunKickvale(std::string("--headless --frames 2 --frame-jitter ") + bad).status, 2) << bad;
  }
  EXPECT_EQ(testing::RunKickvale("--frames 2 --frame-time 0.02").status, 2);  // a window's frames are its own
  EXPECT_EQ(testing::RunKickvale("--headless --frames 2 --frame-time 0.02 --frame-jitter 0.5").status, 0);
}

}  // namespace
}  // namespace kv::match_test
