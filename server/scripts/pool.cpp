// The pool of recorded matches: GameReport puts a player's match in it,
// GameRetrieve draws an opponent from it.
//
// A report is stored only when every field reads and the record is one
// the game could have written (sim/report_check.h: the game's own parsers,
// kicks a swipe can make, at most 600 s, at most one boost). A retrieve
// answers
//   MODE,ID,NAME,SEED,,,,HEADER,,,,ACTIONS
// with NAME URL-encoded; with "OpponentDatabaseID" 0 a random record of
// another device, never the asker's own nor a banned device's, paired
// fairly (below); with an id, up to three further records of that record's
// player joined by eight commas (a rematch's queue). An empty body when
// there is none.
//
// Fair pairing. A retrieve prefers an opponent near the asker: a record
// whose level is within a band of the form's "Level", the band widening
// (1, 3, 6, 12, 25 levels either way) while it holds none, and then any
// record. Within each band it first looks for a ball of the same group as
// the ball of the asker's own latest record in the pool (balls 0-3, 4-6,
// 7-9 and the diamond ball 10), then for any ball; an asker with no record
// yet is paired by level alone. The form stays as the game sends it: the
// ball comes from what the server already has.
#include <iterator>
#include <limits>
#include <vector>

#include "engine/text.h"
#include "server/scripts/fields.h"
#include "server/scripts/scripts.h"
#include "sim/match_response.h"
#include "sim/record.h"
#include "sim/report_check.h"

namespace kv::server {

namespace {

constexpr std::int64_t kMostInt = std::numeric_limits<std::int32_t>::max();
// "Advantage" is always 0 from the game; it is read, not used.
constexpr std::int64_t kMostAdvantage = 1000;

// The named fields of a request, read with their ranges; the first that is
// missing or does not read is the reason the request is refused.
class FieldReader {
 public:
  explicit FieldReader(const Request& request) : request_(request) {}

  std::int64_t Whole(std::string_view name, std::int64_t least, std::int64_t most) {
    const std::string* text = FieldOf(request_, name);
    std::optional<std::int64_t> value = text ? WholeNumber(*text, least, most) : std::nullopt;
    if (!value) Fail(name, text ? "is not a whole number from " + FormatInt(least) + " to " + FormatInt(most)
                                : "is missing");
    return value.value_or(0);
  }
  std::string Text(std::string_view name) {
    const std::string* text = FieldOf(request_, name);
    if (!text) Fail(name, "is missing");
    return text ? *text : std::string();
  }
  std::string DeviceId(std::string_view name) {
    const std::string* text = FieldOf(request_, name);
    if (!text || !IsDeviceId(*text)) Fail(name, text ? "is not a device id" : "is missing");
    return text ? *text : std::string();
  }
  void System() {
    const std::string* text = FieldOf(request_, "SystemName");
    if (!text || *text != kSystemName) Fail("SystemName", "is not " + std::string(kSystemName));
  }
  // Null when every field read; the refusal otherwise.
  std::optional<Answer> Refusal() const {
    if (why_.empty()) return std::nullopt;
    return Refused(400, why_);
  }

 private:
  void Fail(std::string_view name, const std::string& what) {
    if (why_.empty()) why_ = std::string(name) + " " + what;
  }
  const Request& request_;
  std::string why_;
};

// The level bands a fair pairing tries, narrowest first.
constexpr int kLevelBands[] = {1, 3, 6, 12, 25};

// The balls of the same group as `ball`; empty for a ball no group holds.
std::vector<int> BallGroupOf(int ball) {
  static constexpr int kGroupStarts[] = {0, 4, 7, kDiamondBall, kDiamondBall + 1};
  for (std::size_t g = 0; g + 1 < std::size(kGroupStarts); ++g) {
    if (ball < kGroupStarts[g] || ball >= kGroupStarts[g + 1]) continue;
    std::vector<int> balls;
    for (int b = kGroupStarts[g]; b < kGroupStarts[g + 1]; ++b) balls.push_back(b);
    return balls;
  }
  return {};
}

// The ball of a record's header, when it reads.
std::optional<int> BallOf(const Record& record) {
  const std::size_t end = record.prefix.find(",,,");
  std::optional<std::int64_t> ball = WholeNumber(record.prefix.substr(0, end), 0, kDiamondBall);
  if (!ball) return std::nullopt;
  return static_cast<int>(*ball);
}

std::string RetrieveText(const Record& record) {
  std::string out = FormatInt(record.mode) + "," + FormatInt(record.id) + "," + EncodeName(record.name) + "," +
                    FormatInt(record.seed);
  out.append(kResponseSeparator).append(record.prefix).append(kResponseSeparator).append(record.action);
  return out;
}

}  // namespace

std::optional<std::int64_t> Scripts::Report(const ReportFields& report, Answer* refusal) const {
  auto refuse = [&](Answer answer) -> std::optional<std::int64_t> {
    if (refusal) *refusal = std::move(answer);
    return std::nullopt;
  };
  if (!IsDeviceId(report.deviceId)) return refuse(Refused(400, "the device id is not one"));
  if (!IsName(report.name)) return refuse(Refused(400, "the name is empty, too long or not text"));
  if (report.level < 1 || report.level > kMaxLevel) return refuse(Refused(400, "the level is out of range"));
  if (!IsRecordedMode(report.mode) || report.mode < 1) {
    return refuse(Refused(400, "the mode is not one a recorded match is played in"));
  }
  if (report.seed == 0 || report.seed < -kSeedLimit || report.seed >= kSeedLimit) {
    return refuse(Refused(400, "the seed is out of range"));
  }
  if (report.action.size() <= kMinActionForReporting) {
    return refuse(Refused(400, "the match is shorter than the game reports"));
  }
  if (auto why = CheckReportedRecord(report.prefix, report.action)) {
    return refuse(Refused(400, "the record is not one the game writes: " + *why));
  }
  if (auto banned = RefuseBanned(report.deviceId)) return refuse(std::move(*banned));

  Record record;
  record.deviceId = report.deviceId;
  record.name = report.name;
  record.level = report.level;
  record.mode = report.mode;
  record.seed = report.seed;
  record.prefix = report.prefix;
  record.action = report.action;
  record.time = clock_.Now();
  std::string error;
  auto id = store_.AddRecord(record, &error);
  if (!id) return refuse(StoreFailed("GameReport", error));
  return id;
}

Answer Scripts::GameReport(const Request& request) const {
  FieldReader fields(request);
  fields.System();
  ReportFields report;
  report.deviceId = fields.DeviceId("DeviceID");
  fields.Whole("Advantage", -kMostAdvantage, kMostAdvantage);
  report.level = static_cast<int>(fields.Whole("Level", 1, kMaxLevel));
  report.mode = static_cast<int>(fields.Whole("GameMode", 1, kMaximumMode));
  std::string name = fields.Text("PlayerName");
  report.seed = static_cast<int>(fields.Whole("RandomSeed", -kSeedLimit, kSeedLimit - 1));
  report.prefix = fields.Text("MatchPrefix");
  report.action = fields.Text("MatchAction");
  if (auto refusal = fields.Refusal()) return *refusal;
  // The game sends the name URL-encoded inside the form.
  auto decoded = DecodeName(name);
  if (!decoded) return Refused(400, "PlayerName is empty, too long or not text");
  report.name = std::move(*decoded);

  Answer refusal;
  if (!Report(report, &refusal)) return refusal;
  Answer answer;
  answer.body = "1";
  return answer;
}

std::optional<Record> Scripts::FairRecord(std::string_view deviceId, int level, std::string* error) const {
  std::vector<int> balls;
  auto own = store_.LatestRecordOfDevice(deviceId, error);
  if (!error->empty()) return std::nullopt;
  if (own) {
    if (auto ball = BallOf(*own)) balls = BallGroupOf(*ball);
  }
  for (int band : kLevelBands) {
    RecordWish wish{level - band, level + band, balls};
    for (int pass = balls.empty() ? 1 : 0; pass < 2; ++pass) {
      if (pass == 1) wish.balls.clear();
      auto record = store_.RandomRecordNear(deviceId, wish, error);
      if (record || !error->empty()) return record;
    }
  }
  return store_.RandomRecord(deviceId, error);
}

Answer Scripts::GameRetrieve(const Request& request) const {
  FieldReader fields(request);
  fields.System();
  const std::string deviceId = fields.DeviceId("DeviceID");
  fields.Whole("GameMode", -kMaximumMode, kMaximumMode);
  const std::int64_t recordId = fields.Whole("OpponentDatabaseID", 0, kMostInt);
  fields.Whole("Advantage", -kMostAdvantage, kMostAdvantage);
  const int level = static_cast<int>(fields.Whole("Level", 0, kMaxLevel));
  fields.Whole("Wins", 0, kMostInt);
  fields.Whole("Losses", 0, kMostInt);
  if (auto refusal = fields.Refusal()) return *refusal;

  std::string error;
  Answer answer;
  if (recordId == 0) {
    auto record = FairRecord(deviceId, level, &error);
    if (!error.empty()) return StoreFailed("GameRetrieve", error);
    if (record) answer.body = RetrieveText(*record);
    return answer;
  }
  // More of the player the asker just met: never the asker's own matches.
  auto first = store_.FindRecord(recordId, &error);
  if (!error.empty()) return StoreFailed("GameRetrieve", error);
  if (!first || first->deviceId == deviceId) return answer;
  auto more = store_.MoreRecordsOfPlayer(recordId, kMoreRecords, &error);
  if (!more) return StoreFailed("GameRetrieve", error);
  for (const Record& record : *more) {
    if (!answer.body.empty()) answer.body.append(kRecordsSeparator);
    answer.body += RetrieveText(record);
  }
  return answer;
}

}  // namespace kv::server
