// The timed login prizes on the prize screen: the claim button and its
// label, the first claim on the device, later claims through the server's
// script with their streak, refusals and failures, and remote grants. The
// device's clock is set by the test; the engine's runs by frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "career/login_prizes.h"
#include "match/frame_names.h"
#include "menus/element_names.h"
#include "menus/server_seams.h"
#include "sim/check_values.h"
#include "storage/save_date.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Keeps every call; the test answers them.
class RecordingScripts : public ScriptCaller {
 public:
  struct Call {
    std::string script;
    ScriptReturn onReturn;
    ScriptFail onFail;
  };
  void CallScript(std::string script, ScriptReturn onReturn, ScriptFail onFail) override {
    calls.push_back({std::move(script), std::move(onReturn), std::move(onFail)});
  }
  std::vector<Call> calls;
};

// A first launch in a language the game has no lesson texts for opens the
// menus at once, with the prize counters running.
class PrizesGame : public MatchGame {
 public:
  explicit PrizesGame(ScriptCaller* scripts) : MatchGame(Options(scripts)) {
    // The device's clock stands still unless the test moves it.
    Backend().SetNow(MakeDateTime(2026, 3, 14, 15, 9, 26));
    EXPECT_TRUE(RunUntil([this] {
      Node* menu = GetMenus().NewUi() ? Element(frame::kMainMenu) : nullptr;
      return menu && menu->ActiveSelf() && !State().LoadingGame;
    }, 600));
  }
  Saver& Store() { return App().GetSaver(); }
  int Gold() { return Store().GetInt("Currency"); }
  // A second of game time: both counters have looked at the clock again.
  void Second() { Frames(61); }
  bool ClaimOpen() { return Element(frame::kStorePrize)->Get<ui::Button>()->Interactable(); }
  std::string Label() { return Element(frame::kStorePrizeText)->Get<ui::Text>()->Content(); }
  bool Overlay() { return Element(names::kLoading)->ActiveSelf(); }
  void PressClaim() { GetGame().ButtonWasPressed(std::string(frame::kStorePrize)); }
  std::chrono::sys_seconds Now() { return Backend().Now(); }

 private:
  static MatchOptions Options(ScriptCaller* scripts) {
    MatchOptions o;
    o.mode = std::nullopt;
    o.language = "German";
    o.scripts = scripts;
    return o;
  }
};

TEST(LoginPrizesTest, AFreshInstallClaimsAtOnceAndTheFirstClaimPaysTenWithoutARequest) {
  RecordingScripts scripts;
  PrizesGame m(&scripts);
  EXPECT_TRUE(m.ClaimOpen());
  EXPECT_EQ(m.Label(), "Claim");
  const int before = m.Gold();
  m.PressClaim();
  EXPECT_TRUE(m.Overlay());
  m.Frames(80);  // 1.33 s: still waiting
  EXPECT_EQ(m.Gold(), before);
  EXPECT_EQ(m.GetMenus().TutorialState(), 0);
  m.Frames(15);
  EXPECT_EQ(m.Gold(), before + 10);
  EXPECT_FALSE(m.Overlay());
  EXPECT_TRUE(scripts.calls.empty());
  EXPECT_EQ(m.Store().GetInt("ConsecutiveLogins"), 1);
  EXPECT_TRUE(m.Store().GetBoolean("ClaimedPrizeBefore"));
  EXPECT_EQ(m.Store().GetDate("LastPrize"), m.Now());
  EXPECT_EQ(m.Store().GetDate("NextPrize"), m.Now() + hours(1));
  // The first claim is a step of the menu lesson.
  EXPECT_EQ(m.GetMenus().TutorialState(), 1);
  // The button closes at once, not at the counter's next look.
  EXPECT_FALSE(m.ClaimOpen());
  EXPECT_EQ(m.Label(), "1:00:00");
  m.PressClaim();
  m.Frames(100);
  EXPECT_EQ(m.Gold(), before + 10);
  EXPECT_FALSE(m.Overlay());
}

// Each later claim goes to the server's script with the device's tag and
// its check value; the streak pays along the table while claims come
// within two days of each other.
TEST(LoginPrizesTest, LaterClaimsAreTheServersAndPayAlongTheStreak) {
  RecordingScripts scripts;
  PrizesGame m(&scripts);
  m.PressClaim();
  m.Frames(95);
  struct Case {
    int hoursLater;
    int prize;
    int streak;
  } cases[] = {
      {2, 20, 2}, {30, 40, 3}, {2, 50, 4}, {2, 60, 5}, {2, 60, 6}, {47, 60, 7},
      // 49 hours after a claim the streak starts again.
      {49, 10, 1}, {3, 20, 2},
  };
  auto keys = LoadCheckKeys(DevelopmentCheckKeysPath());
  ASSERT_TRUE(keys);
  // The claim goes out under the id the server knows the device by.
  const std::string id = m.App().DeviceId();
  ASSERT_FALSE(id.empty());
  const std::string script = "Kickvale/claiming.php?tag=" + id + "&vcode=" + std::to_string(ClaimingVcode(*keys, id));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hoursLater);
    m.Backend().AdvanceNow(hours(c.hoursLater));
    m.Second();
    ASSERT_TRUE(m.ClaimOpen());
    const int before = m.Gold();
    m.PressClaim();
    ASSERT_EQ(scripts.calls.size(), 1u);
    EXPECT_EQ(scripts.calls[0].script, script);
    EXPECT_TRUE(m.Overlay());
    RecordingScripts::Call call = std::move(scripts.calls[0]);
    scripts.calls.clear();
    call.onReturn({"1"});
    EXPECT_FALSE(m.Overlay());
    EXPECT_EQ(m.Gold(), before + c.prize);
    EXPECT_EQ(m.Store().GetInt("ConsecutiveLogins"), c.streak);
    EXPECT_EQ(m.Store().GetDate("LastPrize"), m.Now());
    // The server's claims are no step of the menu lesson.
    EXPECT_EQ(m.GetMenus().TutorialState(), 1);
  }
}

// A refusal, a failure and the app's own script caller (which fails every
// call until the server calls are built): nothing paid, nothing changed,
// no overlay left over the menus, and the claim still open.
TEST(LoginPrizesTest, ARefusedOrFailedClaimChangesNothingAndLeavesNoOverlay) {
  RecordingScripts scripts;
  PrizesGame m(&scripts);
  m.PressClaim();
  m.Frames(95);
  m.Backend().AdvanceNow(hours(2));
  m.Second();
  const int gold = m.Gold();
  const auto last = m.Store().GetDate("LastPrize");
  const std::vector<std::function<void(RecordingScripts::Call&)>> answers = {
      [](RecordingScripts::Call& c) { c.onReturn({"0"}); },
      [](RecordingScripts::Call& c) { c.onReturn({"2", "1"}); },
      [](RecordingScripts::Call& c) { c.onReturn({"1x"}); },
      [](RecordingScripts::Call& c) { c.onReturn({}); },
      [](RecordingScripts::Call& c) { c.onFail(); },
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    m.PressClaim();
    ASSERT_EQ(scripts.calls.size(), 1u);
    RecordingScripts::Call call = std::move(scripts.calls[0]);
    scripts.calls.clear();
    answers[i](call);
    EXPECT_FALSE(m.Overlay());
    EXPECT_EQ(m.Gold(), gold);
    EXPECT_EQ(m.Store().GetInt("ConsecutiveLogins"), 1);
    EXPECT_EQ(m.Store().GetDate("LastPrize"), last);
    m.Second();
    EXPECT_TRUE(m.ClaimOpen());
  }

  // The app's own caller fails at the next frame.
  PrizesGame own(nullptr);
  own.Store().Set("ClaimedPrizeBefore", true);
  const int ownGold = own.Gold();
  own.PressClaim();
  EXPECT_TRUE(own.Overlay());
  own.Frames(2);
  EXPECT_FALSE(own.Overlay());
  EXPECT_EQ(own.Gold(), ownGold);
  EXPECT_TRUE(own.ClaimOpen());
}

TEST(LoginPrizesTest, TheLabelCountsDownToTheNextPrize) {
  EXPECT_EQ(PrizeTimeLabel(3593), "0:59:53");
  EXPECT_EQ(PrizeTimeLabel(3547), "0:59:07");
  EXPECT_EQ(PrizeTimeLabel(36000), "10:00:00");
  EXPECT_EQ(PrizeTimeLabel(61), "0:01:01");
  EXPECT_EQ(PrizeTimeLabel(-5), "0:00:00");
  RecordingScripts scripts;
  PrizesGame m(&scripts);
  // 59 minutes 53 seconds before the next prize.
  m.Store().Set("LastPrize", m.Now() - seconds(7));
  m.Second();
  EXPECT_FALSE(m.ClaimOpen());
  EXPECT_EQ(m.Label(), "0:59:53");
  // The button's own test stops a press that comes anyway.
  m.PressClaim();
  EXPECT_FALSE(m.Overlay());
  EXPECT_TRUE(scripts.calls.empty());
  // A clock set back before the last claim keeps the button shut.
  m.Store().Set("LastPrize", m.Now() + hours(3));
  m.Second();
  EXPECT_FALSE(m.ClaimOpen());
  EXPECT_EQ(m.Label(), "4:00:00");
}

TEST(LoginPrizesTest, AStreakPaysByItsCountBeforeTheClaim) {
  struct Case {
    bool first;
    int before;
    std::int64_t since;
    int prize, after;
  } cases[] = {
      {true, 7, 100, 10, 1},  {false, 1, 7200, 20, 2},          {false, 2, 108000, 40, 3},
      {false, 5, 7200, 60, 6}, {false, 9, 7200, 60, 10},        {false, 3, 172800, 10, 1},
      {false, 3, 172799, 50, 4}, {false, -4, 60, 10, 1},
  };
  for (const Case& c : cases) {
    PrizePayment pay = PrizeFor(c.first, c.before, c.since);
    EXPECT_EQ(pay.prize, c.prize) << c.before << " " << c.since;
    EXPECT_EQ(pay.consecutive, c.after) << c.before << " " << c.since;
  }
}

TEST(LoginPrizesTest, ARemoteGrantIsPaidOnceAndItsSlotCleared) {
  PrizesGame m(nullptr);
  m.Store().Set("PDelivery0", 250);
  m.Store().Set("PDelivery9", 5);
  m.Store().Set("PDelivery3", -40);
  const int before = m.Gold();
  m.GetGame().GetNode().Send("ProcessRemotePrizes");
  EXPECT_EQ(m.Gold(), before + 255);
  EXPECT_EQ(m.Store().GetInt("PDelivery0"), 0);
  EXPECT_EQ(m.Store().GetInt("PDelivery9"), 0);
  EXPECT_EQ(m.Store().GetInt("PDelivery3"), -40);
  m.GetGame().GetNode().Send("ProcessRemotePrizes");
  EXPECT_EQ(m.Gold(), before + 255);
}

}  // namespace
}  // namespace kv::match_test
