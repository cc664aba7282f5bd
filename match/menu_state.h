// The menu framework's fields that belong to the match: which mode the
// scene is in, the match seed, whether a match has ended or is loading, and
// the match record. One per game scene, beside the framework object (the
// MatchScene owns it); the match controller and the entries read it.
#pragma once

#include <cstdlib>
#include <string>

#include "sim/match_response.h"
#include "sim/record.h"

namespace kv {

struct MenuState {
  // 0 menus, -1 season match, -2 solo match, -9 tutorial, 1..999 online.
  int GameMode = 0;
  int LastMode = 0;
  int NextMode = 0;
  // The match seed, non-zero in [-1000, 1000).
  int RandomSeed = 1;
  static constexpr int kRandomLimit = kSeedLimit;
  bool RetainingRandomSeed = false;
  bool IsSim = false;
  bool IsSinglePlayer = true;
  bool GameEnded = false;
  bool FirstOpen = true;
  bool LoadingGame = false;
  bool IsRematch = false;
  bool IsFriendMatch = false;
  bool FoundOpponent = false;
  // The player's own record (MatchAction) and the opponent's log.
  MatchRecord Record;
  std::string MatchActionOpp;
  std::string OpponentName;
  int OpponentDatabaseID = 0;
  // Three characters that tell this device apart in a live match.
  std::string MyKey;

  // |RandomSeed| / RandomLimit.
  float RandomValue() const {
    return static_cast<float>(std::abs(RandomSeed)) / static_cast<float>(kRandomLimit);
  }
};

}  // namespace kv
