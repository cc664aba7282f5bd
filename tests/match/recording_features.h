// Recording stand-ins of the features the match hands work to, for the
// match tests: they keep what the match asked of them instead of logging.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "career/settlement.h"
#include "match/live_session.h"

namespace kv::match_test {

class RecordingLiveSession : public LiveSession {
 public:
  void SendLive(std::string_view handler, std::string_view payload) override {
    sent.emplace_back(handler, payload);
    Called("SendLive");
  }
  void CloseLiveSession() override { Called("CloseLiveSession"); }
  void StopGameCenterTimeout() override { Called("StopGameCenterTimeout"); }
  void RematchReset() override { Called("RematchReset"); }
  void GameCenterInviteFriend(int) override { Called("GameCenterInviteFriend"); }
  void FoundMatch(std::string_view) override { Called("FoundMatch"); }

  bool WasCalled(std::string_view operation) const { return called.contains(operation); }
  // The messages sent to the peer, by handler.
  std::vector<std::string> Sent(std::string_view handler) const {
    std::vector<std::string> out;
    for (const auto& [h, payload] : sent) {
      if (h == handler) out.push_back(payload);
    }
    return out;
  }

  std::vector<std::pair<std::string, std::string>> sent;
  std::set<std::string, std::less<>> called;

 private:
  void Called(std::string_view operation) { called.emplace(operation); }
};

class RecordingSettlement : public Settlement {
 public:
  Settled GameOver(const MatchSummary& summary) override {
    settled.push_back(summary);
    return answer;
  }

  std::vector<MatchSummary> settled;
  // What every settlement answers (for the screen it fills).
  Settled answer;
};

}  // namespace kv::match_test
