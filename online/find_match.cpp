/*
 * Builds the two forms posted to the game server, times the wait for an answer and hands the forms
 * to the web layer. A post that cannot be made comes back as a request already done with an error,
 * so callers poll one kind of handle and need no null check. The wait keeps only the elapsed time
 * and whether it was abandoned; its caller tells it each frame whether the answer has come.
 */
#include "online/find_match.h"

#include <cstdlib>
#include <memory>

#include "engine/text.h"
#include "sim/text_codec.h"

namespace kv {

WebForm RetrieveForm(std::string_view deviceId, int mode, int opponentId, const PlayerStanding& player) {
  return {{"SystemName", std::string(kMultiplayerName)},
          {"DeviceID", std::string(deviceId)},
          {"GameMode", FormatInt(mode)},
          {"OpponentDatabaseID", FormatInt(opponentId)},
          {"Advantage", "0"},
          {"Level", FormatInt(player.level)},
          {"Wins", FormatInt(player.wins)},
          {"Losses", FormatInt(player.losses)}};
}

WebForm ReportForm(std::string_view deviceId, const OwnReport& report) {
  // |mode| without std::abs on a value that might be INT_MIN.
  const long long mode = report.mode < 0 ? -static_cast<long long>(report.mode) : report.mode;
  return {{"SystemName", std::string(kMultiplayerName)},
          {"DeviceID", std::string(deviceId)},
          {"Advantage", "0"},
          {"Level", FormatInt(report.level)},
          {"GameMode", std::to_string(mode)},
          {"PlayerName", FormEncode(report.playerName)},
          {"RandomSeed", FormatInt(report.seed)},
          {"MatchPrefix", report.prefix},
          {"MatchAction", report.action}};
}

// Strictly longer: a log of 100 characters is not reported, one of 101 is.
bool ShouldReport(std::string_view action) { return action.size() > kMinActionForReporting; }

bool SearchWait::Step(float dt, bool answered, bool exitPressed) {
  // Abandoning is final: later frames neither add time nor revive the search.
  if (abandoned_) return false;
  if (exitPressed) {
    abandoned_ = true;
    return false;
  }
  waited_ += dt;
  // With a minimum of 3 s, an answer after 1 s still waits until 3 s have passed; with no answer
  // the wait ends at 20 s.
  return (!answered && waited_ < kSearchLimit) || waited_ < minimum_;
}

std::shared_ptr<const WebRequest> FailedRequest(std::string error) {
  auto request = std::make_shared<WebRequest>();
  request->done = true;
  request->error = std::move(error);
  return request;
}

std::shared_ptr<const WebRequest> PostToServer(const OnlineLinks& links, std::string_view script, const WebForm& form,
                                               std::size_t maxAnswerBytes) {
  if (!links.web) return FailedRequest("the game has no web layer");
  if (links.address.base.empty()) return FailedRequest("no game server is set");
  WebRequestOptions options;
  options.maxAnswerBytes = maxAnswerBytes;
  auto request = links.web->PostForm(links.address.Folder(script), form, options);
  return request ? request : FailedRequest("the web layer took no request");
}

}  // namespace kv
