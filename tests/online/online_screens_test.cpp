// The online screens, the regional board's win and the friend codes, in
// headless games against a real kickvale-server on loopback.
#include <gtest/gtest.h>

#include <string>

#include "career/ranks.h"
#include "match/frame_names.h"
#include "online/friends.h"
#include "online/remotes.h"
#include "online/server_board.h"
#include "career/leaderboard_screen.h"
#include "tests/online/online_fixture.h"

namespace kv {
namespace {

using online_test::GameOptions;
using online_test::kWednesday;
using online_test::OnlineGame;
using online_test::LoopbackServer;

// Drives the online menus of headless games and compares what they show and save with what a
// loopback server holds. Server state (wins, check-ins, time) is set up before the screen that
// reads it opens. Presses then send the requests, and RunUntil or Settle runs the game until the
// answers are in. The device id ties a game to its record on the server, and the saver carries the
// region, secret and friend code between calls. The secret is renewed by the board's call, so
// tests that report wins depend on the order of calls.
constexpr std::int64_t kWeek = 7 * 86400;

// The board marks the player's own region with this tag inside the text, so comparing whole
// strings also catches a highlight on the wrong row.
std::string Green(const std::string& name) { return "<color=green>" + name + "</color>"; }

// Regions are stored as numbers: 0 is the West, 1 the North, 2 the East and 3 the South. East with
// 15 wins and West with 9 lead; the two regions without wins fill ranks 3 and 4 in the order of
// their numbers.
TEST(OnlineBoard, ShowsTheWeekFilledOutWithTheOwnRegionGreen) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.AddWins("east.kicker", 2, 15);
  server.AddWins("west.kicker", 0, 9);
  // The team is the region number put in the save; the names are in the order of the board's rows,
  // not of the region numbers.
  struct Case {
    std::string language;
    int team;
    std::array<std::string, 4> names;
    std::string heading;
  };
  const Case cases[] = {
      {"English", 2, {Green("THE EAST"), "THE WEST", "THE NORTH", "THE SOUTH"}, "THIS WEEK - JAN 5, 2025"},
      {"English", 1, {"THE EAST", "THE WEST", Green("THE NORTH"), "THE SOUTH"}, "THIS WEEK - JAN 5, 2025"},
      {"French", 2, {Green("EST"), "OUEST", "NORD", "SUD"}, "CETTE SEMAINE - JAN 5, 2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + std::to_string(c.team));
    OnlineGame game(server, GameOptions{c.language});
    server.CheckIn("headless.device");
    // The region must be stored before PlayOnline is pressed: at -1 the press opens the region
    // choice instead of the board.
    game.GetSaver().Set("OnlineTeam", c.team);
    // A marker no server answer would give, so the check after the board has loaded can tell that
    // the secret was replaced.
    game.GetSaver().Set("Secret", "stale");
    game.Press("MainPlay");
    game.Press("PlayOnline");
    EXPECT_TRUE(game.Shown("Loading"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(frame::kOnlineMenu); }));
    EXPECT_FALSE(game.Shown("Loading"));
    EXPECT_FALSE(game.Shown("PlayMenu"));
    // The same for each case, as the cases share one server and none of them reports a win.
    const std::array<std::string, 4> wins = {"15", "9", "0", "0"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(game.Text("OnlineRanks" + std::to_string(i)), std::to_string(i + 1));
      EXPECT_EQ(game.Text("OnlineNames" + std::to_string(i)), c.names[static_cast<std::size_t>(i)]);
      EXPECT_EQ(game.Text("OnlineScores" + std::to_string(i)), wins[static_cast<std::size_t>(i)]);
    }
    // January 5, 2025 is a Sunday. The French heading translates the words but keeps the English
    // form of the date.
    EXPECT_EQ(game.Text("OnlineWeek"), c.heading);
    // The board's answer brought a new secret.
    EXPECT_NE(game.GetSaver().Get("Secret"), "stale");
    // Field 2 of a check-in's answer is the secret. The check-in hands back the current one
    // without renewing it, so it must equal what the board's answer left in the save.
    EXPECT_EQ(game.GetSaver().Get("Secret"), server.CheckIn("headless.device").at(2));
  }
}

// With no region stored (-1), PlayOnline opens the choice and asks the server for nothing. The
// last game goes on from there, picks a region and leaves while the board is still loading.
TEST(OnlineBoard, TheRegionIsChosenFirstAndTheWaitCanBeLeft) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.CheckIn("headless.device");
  for (const char* language : {"English", "Spanish"}) {
    OnlineGame game(server, GameOptions{language});
    ASSERT_EQ(game.GetSaver().GetInt("OnlineTeam"), -1);
    game.Press("MainPlay");
    game.Press("PlayOnline");
    ASSERT_TRUE(game.Shown(frame::kChooseOnlineMenu));
    // The board's request waits for the choice; opening the menu alone must not send it.
    EXPECT_TRUE(game.Web().SentTo("GetWins.php").empty());
    EXPECT_EQ(game.Text("ChooseOnlineNorthText"), std::string(language) == "English" ? "THE NORTH" : "NORTE");
  }
  OnlineGame game(server);
  game.Press("MainPlay");
  game.Press("PlayOnline");
  // The choice is stored and the board opens; the player leaves its wait.
  game.Web().Hold(true);
  // The web is held before this press, so the board's answer cannot arrive before EXIT. East is
  // saved as 2 at once, without waiting for the server.
  game.Press(frame::kChooseOnlineEast);
  EXPECT_EQ(game.GetSaver().GetInt("OnlineTeam"), 2);
  EXPECT_TRUE(game.Shown("Loading"));
  game.Frames(3);
  game.Press("EXIT");
  game.Frames(2);
  // The held answer is let through after the player has gone. It must neither open the board over
  // the main menu nor raise a popup.
  game.Web().Hold(false);
  game.Settle();
  EXPECT_FALSE(game.Shown(frame::kOnlineMenu));
  EXPECT_TRUE(game.Shown("MainMenu"));
  EXPECT_EQ(game.PopupShown(), "");
}

TEST(OnlineBoard, AFailedCallShowsTryLaterOverThePlayMenu) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  OnlineGame game(server);
  game.Web().FailAll(true);
  // 0 is a real region, the West, so the press goes to the server's call and not to the region
  // choice.
  game.GetSaver().Set("OnlineTeam", 0);
  game.Press("MainPlay");
  game.Press("PlayOnline");
  game.Settle();
  EXPECT_EQ(game.PopupShown(), "Error / Something went wrong. Please try again later.");
  // The play menu is hidden when the board opens, but after a failure it has to be there under the
  // popup, or the player would have no menu to return to.
  EXPECT_TRUE(game.Shown("PlayMenu"));
  EXPECT_FALSE(game.Shown(frame::kOnlineMenu));
  EXPECT_FALSE(game.Shown("Loading"));
}

// A settlement built by hand is bound to the game's own saver and seams, so GameOver sends its
// report through the game's web to the server. A win counts for the player's region 1, a loss for
// the opponent's region 3.
TEST(WinReport, TheWinnersRegionGetsTheWin) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.CheckIn("headless.device");
  OnlineGame game(server);
  game.GetSaver().Set("OnlineTeam", 1);
  // The report is checked against the device's secret, so the save needs the one the server gave
  // to this same device id.
  game.GetSaver().Set("Secret", server.CheckIn("headless.device").at(2));
  Log& log = game.App().GetEngine().GetLog();
  CareerHeader career(log);
  NullScoreReports reports(log);
  NullSeason season(log);
  CareerSettlement settlement(log);
  settlement.Bind({game.GetSaver(), game.App().GetLoc(), game.GetMenus(), career, reports, season, game.Seams()});
  MatchSummary summary;
  summary.mode = 1;
  summary.online = true;
  summary.replayedOpponent = true;
  summary.opponentRegion = 3;
  summary.you = 9;
  summary.opp = 4;
  summary.won = true;
  settlement.GameOver(summary);
  game.Settle();
  // Pairs of region and wins, most wins first and ties by region number: region 1 has one win, and
  // 0, 2 and 3 have none.
  EXPECT_EQ(server.ThisWeek("headless.device"), "1,1;0,0;2,0;3,0");
  // The board's call renewed the secret behind the game's back: the one the
  // game holds is now the previous one, which still counts.
  summary.you = 2;
  summary.won = false;
  // The same summary with won turned off: the win goes to opponentRegion, so region 3 draws level
  // with region 1 and is listed after it.
  settlement.GameOver(summary);
  game.Settle();
  EXPECT_EQ(server.ThisWeek("headless.device"), "1,1;3,1;0,0;2,0");
  // A season match reports nothing.
  summary.season = true;
  // The online flag, the replayed opponent and region 3 are still set from the match before, so
  // the season flag and the mode are what keep this match off the board.
  summary.mode = -1;
  settlement.GameOver(summary);
  game.Settle();
  EXPECT_EQ(server.ThisWeek("headless.device"), "1,1;3,1;0,0;2,0");
}

// The board's call renews the secret while a win report sent with the old one is still under way.
// Both orders of the two answers are played, because the one handled last could leave an outdated
// secret in the save.
TEST(WinReport, AWinReportedWhileTheBoardLoadsKeepsTheSecretGood) {
  for (bool lastFirst : {false, true}) {
    SCOPED_TRACE(lastFirst ? "the win's answer first" : "the board's answer first");
    // A new server for each order, so both runs start from no wins and end at the same count.
    LoopbackServer server;
    ASSERT_TRUE(server.Started());
    server.CheckIn("headless.device");
    // This second device is there to read the board at the end: reading it as headless.device
    // would renew the secret under test.
    server.CheckIn("someone.else");
    OnlineGame game(server);
    game.GetSaver().Set("OnlineTeam", 2);
    game.GetSaver().Set("Secret", server.CheckIn("headless.device").at(2));
    game.Web().AnswerLastFirst(lastFirst);
    game.Press("MainPlay");
    game.Press("PlayOnline");
    game.Seams().ReportIt(2);
    // Both requests must be under way together; otherwise the order of the answers would test
    // nothing.
    ASSERT_EQ(game.Web().InFlight(), 2);
    game.Settle();
    ASSERT_TRUE(game.Shown(frame::kOnlineMenu));
    // Whichever answer came last, the secret kept is taken by the next
    // reports.
    game.Seams().ReportIt(2);
    game.Settle();
    game.Seams().ReportIt(2);
    game.Settle();
    // Region 2 has three wins: the one reported during the load and the two after it. A refused
    // secret would show as a lower count.
    EXPECT_EQ(server.ThisWeek("someone.else"), "2,3;0,0;1,0;3,0");
  }
}

// The featured player comes from the last complete week, so the same wins give an error in their
// own week and a star one week later.
TEST(FeaturedPlayer, IsTheWeeksTopWinnerShownWithTheSundayOfTheWeek) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.AddWins("star", 3, 4);
  server.AddWins("runner.up", 1, 2);
  {
    // Nobody has won a whole week yet.
    OnlineGame game(server);
    game.Press("MainStar");
    game.Settle();
    EXPECT_EQ(game.PopupShown(), "Error / Something went wrong. Please try again later.");
    EXPECT_TRUE(game.Shown("MainMenu"));
  }
  server.SetTime(kWednesday + kWeek);
  // The game's clock moves on by the same week as the server's, so both agree on which week is
  // over.
  OnlineGame game(server, GameOptions{"English", "headless.device", kWednesday + kWeek});
  game.Press("MainStar");
  EXPECT_TRUE(game.Shown("Loading"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Shown(frame::kFeatureMenu); }));
  EXPECT_FALSE(game.Shown("MainMenu"));
  EXPECT_FALSE(game.Shown("TickerMenu"));
  EXPECT_EQ(game.Text("FeatureBannerDate"), "JAN 12, 2025");
  // The star's device id is not shown; a winner without a name appears as PLAYER.
  EXPECT_EQ(game.Text("FeatureName"), "PLAYER");
  EXPECT_EQ(game.Text("FeatureRank"), GetRankName(1) + " (1)");
  // Last week's wins, all wins, the share of last week's wins, matches in
  // the pool, players who entered the code.
  const char* stats[] = {"4", "4", "67%", "0", "0"};
  // The star won 4 of last week's 4 + 2 = 6 wins, which is 66.7% and shows as 67%.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.Text("FeatureStatValues" + std::to_string(i)), stats[i]);
  EXPECT_FALSE(game.Shown("Loading"));
}

class FriendCodesTest : public ::testing::Test {
 protected:
  // Sets the text through the input field, so its filter and length limit apply as they do to
  // typing. It returns void because ASSERT_TRUE can only be used in a void function.
  void Type(OnlineGame& game, const std::string& text) {
    Node* n = game.Element(friends::kCodeText);
    ASSERT_TRUE(n);
    n->Get<ui::InputField>()->SetText(text);
  }
  bool AddEnabled(OnlineGame& game) { return game.Element(friends::kAdd)->Get<ui::Button>()->Interactable(); }
};

// Follows one code through the entry field, the request, the answer's text and the counters on
// both sides, then the ways an entry is turned down.
TEST_F(FriendCodesTest, ACodeIsSentUpperCasedAndCountsOnce) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  server.CheckIn("headless.device");
  const std::string friendCode = server.CheckIn("friend.b").at(1);
  OnlineGame game(server);
  game.Press("MainProfile");
  std::string lower;
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char c : friendCode) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The entry keeps letters and digits, six at most.
  Type(game, lower.substr(0, 2) + "-" + lower.substr(2) + "!x");
  EXPECT_EQ(game.Element(friends::kCodeText)->Get<ui::InputField>()->GetText(), lower);
  game.Press(friends::kAdd);
  EXPECT_EQ(game.Text(friends::kEnterBoxBody), "Adding...");
  // The button stays off until the answer is in, so an impatient second press cannot send the code
  // twice.
  EXPECT_FALSE(AddEnabled(game));
  game.Settle();
  EXPECT_EQ(game.Text(friends::kEnterBoxBody), "Friend added!");
  EXPECT_TRUE(AddEnabled(game));
  auto sent = game.Web().SentTo("friends.php");
  ASSERT_EQ(sent.size(), 1u);
  // The ampersands on both sides pin the whole parameter: exactly the six upper-case characters,
  // though the entry holds lower case.
  EXPECT_NE(sent[0].find("&code=" + friendCode + "&"), std::string::npos);
  EXPECT_EQ(game.GetSaver().GetInt("friends"), 1);

  // The entry still holds the same code. This press does reach the server, which answers that the
  // friendship exists, and the counter stays at 1.
  game.Press(friends::kAdd);
  game.Settle();
  EXPECT_EQ(game.Text(friends::kEnterBoxBody), "You are already friends.");
  EXPECT_EQ(game.GetSaver().GetInt("friends"), 1);

  Type(game, lower.substr(0, 5));
  game.Press(friends::kAdd);
  game.Settle();
  EXPECT_EQ(game.Text(friends::kEnterBoxBody), "A friend code has 6 letters and digits.");
  // Two requests, the first add and its repeat: the code of five characters was turned down in the
  // game without a call.
  EXPECT_EQ(game.Web().SentTo("friends.php").size(), 2u);

  // Well formed, so it passes the length check and fails because no player holds it.
  Type(game, "ZZZZZ9");
  game.Press(friends::kAdd);
  game.Settle();
  EXPECT_EQ(game.Text(friends::kEnterBoxBody), "No player has that code.");

  // B's next check-in brings the count; "friend1" completes at 1.
  auto status = server.CheckIn("friend.b");
  // Field 0 is the status, where 2 brings friend news, and field 3 is the number of players who
  // entered this device's code.
  ASSERT_EQ(status.at(0), "2");
  EXPECT_EQ(status.at(3), "1");

  // The own code (the check-in's) goes by e-mail through the opener.
  const std::string own = game.GetSaver().Get("code");
  ASSERT_EQ(own.size(), 6u);
  game.Press(friends::kEmailCode);
  // The headless backend records the address it is asked to open, so the mail can be checked
  // without a mail program.
  ASSERT_EQ(game.Backend().OpenedUrls().size(), 1u);
  EXPECT_EQ(game.Backend().OpenedUrls()[0],
            MailtoAddress("Play Kickvale with me", "Enter my friend code in Kickvale: " + own + "\n\nSee you on the field!"));
}

// Sets the count in the save and calls the handler directly, so no check-in has to bring it.
// "friend1" is a percentage: 0 players leave it at 0 and unreported, 1 player makes it 100 and
// reported.
TEST_F(FriendCodesTest, Friend1StaysAtZeroAndCompletesAtOne) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  OnlineGame game(server);
  FriendCodes& friendCodes = *game.App().GetFriends();
  game.GetSaver().Set("NumberOfFriendsWhoEnteredYourCode", 0);
  friendCodes.PopularityRetrieved();
  EXPECT_EQ(game.GetSaver().GetFloat("friend1"), 0.0f);
  EXPECT_FALSE(game.GetSaver().GetBoolean("friend1LocalReported"));
  game.GetSaver().Set("NumberOfFriendsWhoEnteredYourCode", 1);
  friendCodes.PopularityRetrieved();
  EXPECT_EQ(game.GetSaver().GetFloat("friend1"), 100.0f);
  EXPECT_TRUE(game.GetSaver().GetBoolean("friend1LocalReported"));
}

// Nothing stands before the question mark, so the player picks the recipient. Spaces become %20,
// not a plus sign, and each line break becomes %0A.
TEST(FriendMail, TheCodeGoesByMailWithItsTexts) {
  EXPECT_EQ(MailtoAddress("Play with me", "Code: AB12CD\n\nBye!"),
            "mailto:?subject=Play%20with%20me&body=Code%3A%20AB12CD%0A%0ABye%21");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Two devices on one server, each checking in as the app does at its start.
TEST(TwoDevices, FriendCodesWinsAndTheStarReachBoth) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  OnlineGame a(server, GameOptions{"English", "device.a"});
  OnlineGame b(server, GameOptions{"English", "device.b"});
  // The friend code comes with the check-in made at the start, so both games must finish it before
  // A's code can be read.
  ASSERT_TRUE(a.RunUntil([&] { return a.App().GetRemotes().FinishedCheckUnlocksProcess(); }));
  ASSERT_TRUE(b.RunUntil([&] { return b.App().GetRemotes().FinishedCheckUnlocksProcess(); }));
  const std::string codeOfA = a.GetSaver().Get("code");
  ASSERT_EQ(codeOfA.size(), 6u);
  EXPECT_EQ(a.GetSaver().GetFloat("friend1"), 0.0f);

  // B enters A's code; A's next check-in brings the count and "friend1".
  b.Press("MainProfile");
  b.Element(friends::kCodeText)->Get<ui::InputField>()->SetText(codeOfA);
  b.Press(friends::kAdd);
  b.Settle();
  EXPECT_EQ(b.Text(friends::kEnterBoxBody), "Friend added!");
  a.App().GetRemotes().CheckUnlocks();
  ASSERT_TRUE(a.RunUntil([&] { return a.App().GetRemotes().FinishedCheckUnlocksProcess(); }));
  a.Frames(3);
  EXPECT_EQ(a.GetSaver().GetInt("NumberOfFriendsWhoEnteredYourCode"), 1);
  EXPECT_EQ(a.GetSaver().GetFloat("friend1"), 100.0f);
  EXPECT_TRUE(a.GetSaver().GetBoolean("friend1LocalReported"));

  // Wins of two regions show on both boards.
  a.GetSaver().Set("OnlineTeam", 2);
  b.GetSaver().Set("OnlineTeam", 0);
  // Each report is settled before the next, so its answer is handled before another one goes out.
  for (int i = 0; i < 3; ++i) {
    a.Seams().ReportIt(2);
    a.Settle();
  }
  b.Seams().ReportIt(0);
  b.Settle();
  // Both games read the same totals, 3 for the East and 1 for the West; the green row alone
  // differs, following each game's own region.
  for (OnlineGame* game : {&a, &b}) {
    game->Screens().ShowOnline();
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown(frame::kOnlineMenu); }));
    EXPECT_EQ(game->Text("OnlineScores0"), "3");
    EXPECT_EQ(game->Text("OnlineScores1"), "1");
  }
  EXPECT_EQ(a.Text("OnlineNames0"), Green("THE EAST"));
  EXPECT_EQ(a.Text("OnlineNames1"), "THE WEST");
  EXPECT_EQ(b.Text("OnlineNames0"), "THE EAST");
  EXPECT_EQ(b.Text("OnlineNames1"), Green("THE WEST"));

  // A week on, the week's top winner is the star on both.
  server.SetTime(kWednesday + kWeek);
  for (OnlineGame* game : {&a, &b}) {
    game->Backend().SetNow(std::chrono::sys_seconds{std::chrono::seconds{kWednesday + kWeek}});
    // The star is reached from the main menu, so the board and then the play menu are closed
    // first.
    game->Press(frame::kOnlineBack);
    game->Press("PlayBack");
    game->Press("MainStar");
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown(frame::kFeatureMenu); }));
    EXPECT_EQ(game->Text("FeatureStatValues0"), "3");
    // A's region 2 wins are 3 of the week's 4, hence 75%.
    EXPECT_EQ(game->Text("FeatureStatValues2"), "75%");
    // A's one friend: B entered A's code.
    EXPECT_EQ(game->Text("FeatureStatValues4"), "1");
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The leaderboard screen shows each board's best on the server beside the
// player's own value; a name from outside shows as text only.
TEST(LeaderboardColumn, TheServersBestStandBesideTheOwnValues) {
  LoopbackServer server;
  ASSERT_TRUE(server.Started());
  OnlineGame game(server, GameOptions{"English", "device.a"});
  Log& log = game.App().GetEngine().GetLog();
  CareerHeader career(log);
  ServerAddress address{game.Web().Base()};
  // Makes a board that posts under the given device id, so the server sees two players although
  // one game and one save store are behind both.
  auto postAs = [&](const std::string& device) {
    return std::make_unique<WebServerBoard>(log, game.Web(), address, server.Keys(), [device] { return device; });
  };
  CareerReports other(log, game.GetSaver(), career, postAs("device.b"));
  CareerReports reports(log, game.GetSaver(), career, postAs("device.a"));
  reports.InitializeLeaderboards(&game.App().GetLoc());
  // One save store: the second post is the first's value and 3 more.
  game.GetSaver().Set("PlayerName", "<b>Ann");
  other.Score("kicks", 12);
  // Settled before the name changes, so the 12 is posted under the first name.
  game.Settle();
  game.GetSaver().Set("PlayerName", "Tester");
  reports.Score("kicks", 3);
  game.Settle();

  MenusInstance slot{&game.GetMenus()};
  LeaderboardMenuScreens screens(std::make_unique<online_test::NoScreens>(), log, reports, slot,
                                 [&] { return BoardServer{&game.Web(), address}; });
  screens.ShowLeaderboards();
  ASSERT_TRUE(game.Shown(leaderboards::kMenu));
  // The screen opens before the server's best are known; its requests are answered here.
  game.Settle();
  // "kicks" is board 6: the kicks the save store holds, and the server's best.
  EXPECT_EQ(game.Text("LeaderboardsBoardValues5"), std::to_string(game.GetSaver().GetInt("kicks")));
  // The save held 12 kicks and gained 3, so Tester's post is 15. The angle brackets of "<b>Ann"
  // are dropped and the rest is upper-cased to BANN, so the name cannot act as a text tag.
  EXPECT_EQ(game.Text("LeaderboardsBoardTops5"), "TESTER 15  BANN 12");
  // Nobody has posted to this board, so its column stays empty instead of showing a zero.
  EXPECT_EQ(game.Text("LeaderboardsBoardTops0"), "");
}

}  // namespace
}  // namespace kv
