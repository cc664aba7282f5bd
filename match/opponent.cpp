// The opponent: the simulated kicker, the replay of a recorded match, the
// names and the skill, applying an opponent's record header and making the
// own one, starting a match found online, and the search counter.
#include "match/opponent.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "match/game.h"
#include "sim/match_response.h"
#include "match/menu_state.h"
#include "match/saver_ints.h"
#include "career/season.h"
#include "sim/record.h"
#include "match/replay.h"
#include "storage/saver.h"
#include "menus/menus.h"

namespace kv {

void Game::SimKickOpp() {
  Node* ball = BallOpp.Get();
  if (!ball) return;
  Vec3 p = ball->Position();
  float range = SimErrorRange(OppDifficulty, WindStrength);
  float e = GetRandom().Game().Range(-range, range);
  KickVector kick = SimKickVector(p.x, p.z, e, WindVector, OppResistance);
  ReceiveKickOpp(FormatFloat(kick.x) + "," + FormatFloat(kick.y));
}

// The end of SpawnBallOpp for a simulated opponent: not during the
// countdown, a moment after the ball is back, and not after the clock has
// run out (it goes on in overtime).
Sequence Game::SimKickTiming() {
  while (HoldAction) co_await NextFrame();
  float r = GetRandom().Game().Range(0.2f, 0.5f);
  co_await Seconds(SimKickDelay(r, OppDifficulty));
  while (State().GameEnded) co_await NextFrame();
  SimKickOpp();
}

void Game::StartSimMatch() {
  ReplayTarget target{
      [this](const std::string& payload) { ReceiveKickOpp(payload); },
      [this](int boost) { UseBoostOpp(boost); },
  };
  StartStepped("SimMatch", ReplayMatchAction(ParseMatchAction(State().MatchActionOpp), std::move(target), GetLog()));
}

void Game::SetNames(const std::string& message) {
  std::vector<std::string> parts = SplitRecord(message, ",");
  YourName = parts[0];
  // The opponent's name comes from another player (their record, a live
  // match): it is shown only with listed words masked.
  OppName = parts.size() > 1 ? links_.menus.Profanity(parts[1]) : std::string();
}

void Game::SetDifficulty(const std::string& message) {
  if (std::optional<float> d = ParseFloat(message)) {
    OppDifficulty = *d;
  } else {
    GetLog().Warning("Ignored a difficulty that is not a number: " + message);
  }
}

void Game::MatchPrefixOpponent(const std::vector<std::string>& fields) {
  MatchPrefixOpponentInputs inputs;
  inputs.gameMode = State().GameMode;
  inputs.isSim = State().IsSim;
  inputs.ownRegion = links_.saver.GetInt("OnlineTeam");
  inputs.diamondShown = OpponentDiamond;
  inputs.ballCount = Equipment.empty() ? 0 : static_cast<int>(Equipment[0].Items.size());
  inputs.ballWindStat = [this](int ball) { return EquipmentStatsCalculate(Equipment, 0, ball, 0, 2); };
  std::string error;
  std::optional<OpponentHeader> header = kv::MatchPrefixOpponent(fields, inputs, GetRandom().Game(), &error);
  if (!header) {
    if (!error.empty()) GetLog().Warning("Ignored an opponent's record header: " + error);
    return;
  }
  if (header->diamond) OpponentDiamond = true;
  ChooseBall(false, header->ball, 0);
  OpponentBall = header->ball;
  OpponentRegion = header->region;
  OpponentPopularity = header->popularity;
  OpponentLevel = header->level;
  SetNames(links_.menus.PlayerName() + "," + State().OpponentName);
  OppResistance = header->resistance;
}

void Game::MatchPrefixGenerate() {
  Saver& saver = links_.saver;
  SaverInts ints(saver);
  MatchPrefixInputs inputs;
  inputs.currentBall = saver.GetInt("CurrentEquipment0");
  inputs.onlineTeam = saver.GetInt("OnlineTeam");
  inputs.seasonMatch = IsSeason;
  inputs.seasonTeam = IsSeason ? links_.season.Ssn_YourTeam() : 0;
  inputs.popularity = saver.GetInt("Popularity");
  inputs.level = ExperienceLevels(ints, NodeRef()).Level();
  State().Record.SetPrefix(kv::MatchPrefixGenerate(inputs));
}

void Game::WriteOwnRecord(const std::filesystem::path& path) {
  MatchPrefixGenerate();
  const MenuState& state = State();
  std::string text = OwnRecordResponse(state.GameMode, links_.menus.PlayerName(), state.RandomSeed,
                                       state.Record.Prefix(), state.Record.Action());
  std::string error = WriteFileDurably(path, text);
  if (!error.empty()) GetLog().Error("Could not write the match record to " + path.string() + ": " + error);
}

void Game::RestartFakeFindMatch() {
  Stop("FakeFindMatch");
  Start("FakeFindMatch", FakeFindMatch());
}

Sequence Game::FakeFindMatch() {
  RandomStream& random = GetRandom().Cosmetic();
  FakeSearch search(random);
  links_.menus.LoadingMatchTextSet(search.Text());
  for (;;) {
    co_await NextFrame();
    bool going = search.Step(DeltaTime(), random);
    links_.menus.LoadingMatchTextSet(search.Text());
    if (!going) co_return;
  }
}

}  // namespace kv
