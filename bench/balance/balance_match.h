// One headless game for the balance report: the real game scene with a bot
// of one skill kicking through the touch input, against the simulated
// opponent, played in this process and watched through its event lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/math.h"
#include "engine/physics.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"

namespace kv::balance {

// The player's kick and how it ended.
struct KickOutcome {
  int yards = 0;  // from the tee, rounded as the distance read-out shows it
  bool good = false;
  // A miss that crossed the goal line above the bar but outside the
  // uprights; every other miss fell short (under the bar, or never there).
  bool wide = false;
};

struct MatchOutcome {
  bool finished = false;  // false: still going at the frame limit
  int you = 0, opp = 0;
  int kicks = 0, oppKicks = 0;
  int makes = 0, oppMakes = 0;
  int overtimes = 0;
  std::vector<KickOutcome> yourKicks;
};

// Scene settings to try instead of the ones the scene is built with
// (sim/ball_physics.h), for exploring; none: the scene's own.
struct TrySettings {
  std::optional<float> gravity;  // downwards, units/s²
  std::optional<float> mass, drag, angularDrag;
  bool Any() const { return gravity || mass || drag || angularDrag; }
  // The scene's values with these in place.
  Vec3 Gravity() const;
  BodySettings Ball(BodySettings scene) const;
};

class BalanceGame {
 public:
  // A fresh save (the starter ball) and the random streams of `seed`.
  // What is tried is set on the scene's world and both balls before the
  // first match, so the bot, whose world copies them, predicts with it too.
  BalanceGame(float botSkill, std::uint64_t seed, const TrySettings& tried = {});
  ~BalanceGame();
  BalanceGame(const BalanceGame&) = delete;
  BalanceGame& operator=(const BalanceGame&) = delete;

  // A season-style match (mode -1) against a simulated opponent of this
  // difficulty, played to its end, overtime included. With `pinnedYards`
  // the player's kicking spot goes back there before every spawn instead
  // of stepping back after a good kick (the first spawn of a match is the
  // usual 15 yards).
  MatchOutcome Play(float difficulty, std::optional<int> pinnedYards = std::nullopt);

 private:
  void TakeLines(MatchOutcome& outcome, float teeZ, bool& ended);

  HeadlessBackend backend_;
  std::ostringstream lines_;
  std::unique_ptr<GameApp> app_;
};

// Where the camera stands for a kick from `yards` (15, 17.5, 20, ...).
float SpawnForYards(int yards);

}  // namespace kv::balance
