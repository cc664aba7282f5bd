// The game's score boards.
//
// Soards.php (POST): one score per device and board: board 3, the
// player's level, keeps the highest; the others are counters the game
// sends as running totals, so the latest is kept. A device may post
// scoreRate.maxPosts times in scoreRate.windowSeconds; posts beyond are
// answered 429 and not kept. "vcode" is over the name as the "tag" field
// carries it (URL-encoded), the game's name, the board and the score.
//
// TopScores.php (GET ?game=NAME&cat=N&count=K): the board's best K,
// "NAME,SCORE" joined by "~", names URL-encoded, best first.
#include <limits>

#include "engine/text.h"
#include "server/scripts/fields.h"
#include "server/scripts/scripts.h"

namespace kv::server {

namespace {

constexpr std::int64_t kMostScore = std::numeric_limits<std::int32_t>::max();

}  // namespace

Answer Scripts::Soards(const Request& request) const {
  const std::string* user = FieldOf(request, "uID");
  const std::string* tag = FieldOf(request, "tag");
  const std::string* game = FieldOf(request, "game");
  const std::string* board = FieldOf(request, "cat");
  const std::string* scoreText = FieldOf(request, "score");
  const std::string* vcodeText = FieldOf(request, "vcode");
  if (!user || !IsDeviceId(*user)) return Refused(400, "uID is not a device id");
  if (!game || *game != kSystemName) return Refused(400, "game is not a game of this server");
  auto name = tag ? DecodeName(*tag) : std::nullopt;
  if (!name) return Refused(400, "tag is not a name");
  auto cat = board ? WholeNumber(*board, 1, kBoards) : std::nullopt;
  if (!cat) return Refused(400, "cat is not a board");
  auto score = scoreText ? WholeNumber(*scoreText, 0, kMostScore) : std::nullopt;
  if (!score) return Refused(400, "score is not a whole number from 0");
  auto vcode = vcodeText ? WholeNumber(*vcodeText, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max())
                         : std::nullopt;
  if (!vcode) return Refused(400, "vcode is not a number");
  if (*vcode != SoardsVcode(settings_.keys, *tag, *game, static_cast<std::int32_t>(*cat), *score)) {
    return Refused(403, "vcode is wrong");
  }
  if (auto banned = RefuseBanned(*user)) return *banned;

  std::string error;
  const std::int64_t now = clock_.Now();
  const ScoreRate& rate = settings_.config.scoreRate;
  auto within = store_.TakeRate(*user, "soards", now, rate.windowSeconds, rate.maxPosts, &error);
  if (!within) return StoreFailed("Soards", error);
  if (!*within) return Refused(429, "too many posts");
  const ScoreRule rule = *cat == kLevelBoard ? ScoreRule::kKeepHighest : ScoreRule::kKeepLatest;
  if (!store_.PostScore(*user, *name, *game, static_cast<int>(*cat), *score, rule, now, &error)) {
    return StoreFailed("Soards", error);
  }
  Answer answer;
  answer.body = "1";
  return answer;
}

Answer Scripts::TopScores(const Request& request) const {
  const std::string* game = FieldOf(request, "game");
  const std::string* board = FieldOf(request, "cat");
  const std::string* countText = FieldOf(request, "count");
  if (!game || *game != kSystemName) return Refused(400, "game is not a game of this server");
  auto cat = board ? WholeNumber(*board, 1, kBoards) : std::nullopt;
  if (!cat) return Refused(400, "cat is not a board");
  auto count = countText ? WholeNumber(*countText, 1, kMaxTopScores) : std::nullopt;
  if (!count) return Refused(400, "count is not from 1 to " + FormatInt(kMaxTopScores));

  std::string error;
  auto top = store_.TopScores(*game, static_cast<int>(*cat), static_cast<int>(*count), &error);
  if (!top) return StoreFailed("TopScores", error);
  Answer answer;
  for (const ScoreEntry& entry : *top) {
    if (!answer.body.empty()) answer.body += "~";
    answer.body += EncodeName(entry.name) + "," + FormatInt(entry.score);
  }
  return answer;
}

}  // namespace kv::server
