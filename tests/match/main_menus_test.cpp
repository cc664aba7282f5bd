// The menus between matches in the game scene: the first scene, the
// dispatch of the main menu's, the header's, the play choice's, the
// profile's, the settings' and the boost list's buttons, the header's gold
// and experience with the rank-up notice, and the way back to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career_progress.h"
#include "career/ticker_names.h"
#include "match/main_menus.h"
#include "match/menu_names.h"
#include "menus/screen_names.h"
#include "storage/saver.h"
#include "online/matchmaking.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

// A launch that opens the menus: a first launch in a language the game
// has no lesson in (the texts are English).
struct MenusGame {
  MatchGame m{{.mode = std::nullopt, .language = "German", .development = true}};
  // Two frames run before a test's first line, so every test here starts after the launch has
  // settled and not in its first frame.
  MenusGame() { m.Frames(2); }

  // ActiveInHierarchy also takes in the parents, so an element switched on under a hidden screen
  // counts as not shown. A name that finds no element reads as hidden too; only a true result
  // proves that the element exists.
  bool Shown(std::string_view name) {
    Node* n = m.Element(name);
    return n && n->ActiveInHierarchy();
  }
  std::string Text(std::string_view name) {
    Node* n = m.Element(name);
    auto* t = n ? n->Get<ui::Text>() : nullptr;
    return t ? t->Content() : "<none>";
  }
  // The press is sent by name, with no touch on the screen, and no frame runs here. Tests that
  // check straight after it rely on the change being made within the call.
  void Press(std::string_view name) { m.GetMenus().ButtonWasPressedBroadcast(name); }
  Saver& Save() { return m.App().GetSaver(); }
  CareerProgress& Career() { return m.GetGame().Links().career; }
};

// The screens of this file and the ones they lead to.
const std::vector<std::string_view> kScreens = {
    menu::kMainMenu, ticker::kTickerMenu, menu::kPlayMenu,      menu::kProfileMenu,
    menu::kSettingsMenu, menu::kBoostListMenu, ticker::kRankedUpMenu,
};

TEST(MainMenusTest, TheMenusOpenOnTheMainMenuAndTheHeader) {
  MenusGame g;
  EXPECT_EQ(g.m.State().GameMode, 0);
  for (std::string_view s : kScreens) {
    bool expected = s == menu::kMainMenu || s == ticker::kTickerMenu;
    EXPECT_EQ(g.Shown(s), expected) << s;
  }
  EXPECT_TRUE(g.m.GetEngine().GetScene().Find(menu::kMainMenuBall)->ActiveSelf());
  // The header shows the gold and the rank of a fresh save.
  EXPECT_EQ(g.Text(ticker::kTickerCurrencyText), "0");
  EXPECT_EQ(g.Text(ticker::kTickerRankValue), "(1)");
  // The rank bar is filled by its x scale: 0 is an empty bar, as a fresh save has no experience
  // yet.
  EXPECT_FLOAT_EQ(g.m.Element(ticker::kTickerRankFill)->LocalScale().x, 0);
}

TEST(MainMenusTest, TheHeaderShowsTheNameTheNameEntrySubmits) {
  MenusGame g;
  g.m.GetMenus().SetPlayerName("Quillfox");
  // The message carries no name of its own, so the name has to be set before it is sent.
  g.m.GetMenus().GetNode().Send("LoginSubmitted");
  EXPECT_EQ(g.Text(ticker::kTickerName), "Quillfox");
}

TEST(MainMenusTest, AFirstLaunchInEnglishPlaysTheTutorialMatchBeforeTheMenus) {
  // These options differ from those of MenusGame only in the language, so the language alone
  // decides between the tutorial match and the menus.
  MatchGame m({.mode = std::nullopt, .language = "English", .development = true});
  m.Frames(2);
  EXPECT_EQ(m.State().GameMode, -9);
  EXPECT_FALSE(m.Element(menu::kMainMenu)->ActiveSelf());
}

// Each case starts on the main menu and presses the buttons in turn.
TEST(MainMenusTest, ButtonsOpenTheScreensTheirGroupsName) {
  // `shown` is the full set of screens expected after the last press: any other screen on the list
  // must be hidden. With `named` false the player's name is empty.
  struct Case {
    std::vector<std::string_view> presses;
    bool named;
    std::vector<std::string_view> shown;
    const char* group;  // of the last press
    const char* logged = nullptr;
  } cases[] = {
      // "Main" itself is no main-menu button.
      {{"Main"}, true, {menu::kMainMenu, ticker::kTickerMenu}, ""},
      {{menu::kMainPlay}, true, {menu::kPlayMenu, ticker::kTickerMenu}, "Main"},
      // Without a name, the name entry instead of the play menu.
      {{menu::kMainPlay}, false, {menu::kMainMenu, ticker::kTickerMenu, "Login"}, "Main"},
      {{menu::kMainPlay, menu::kPlayBack}, true, {menu::kMainMenu, ticker::kTickerMenu}, "Play"},
      {{menu::kMainProfile}, true, {menu::kProfileMenu, ticker::kTickerMenu}, "Main"},
      {{menu::kMainProfile, menu::kProfileBack}, true, {menu::kMainMenu, ticker::kTickerMenu}, "Profile"},
      {{ticker::kTickerPlayer}, true, {menu::kProfileMenu, ticker::kTickerMenu}, "Ticker"},
      {{menu::kMainSettings}, true, {menu::kSettingsMenu, ticker::kTickerMenu}, "Main"},
      {{menu::kMainSettings, menu::kSettingsBack}, true, {menu::kMainMenu, ticker::kTickerMenu}, "Settings"},
      {{menu::kMainSettings, menu::kSettingsChangeName}, true, {menu::kSettingsMenu, ticker::kTickerMenu, "Login"},
       "Settings"},
      {{menu::kMainMore}, true, {screens::kMoreMenu}, "Main"},
      {{menu::kMainShop}, true, {menu::kMainMenu, ticker::kTickerMenu, screens::kStoreMenu}, "Main"},
      {{ticker::kTickerCurrencyImage}, true, {menu::kMainMenu, ticker::kTickerMenu, screens::kStoreMenu}, "Ticker"},
      // No server: the featured player's call fails and the main menu stays.
      {{menu::kMainStar}, true, {menu::kMainMenu, ticker::kTickerMenu}, "Main"},
      {{menu::kMainEquipment}, true, {ticker::kTickerMenu, screens::kEquipmentMenu}, "Main"},
  };
  for (const Case& c : cases) {
    std::string label = std::string(c.presses.back()) + (c.named ? "" : " (no name)");
    // A new game for each case, so that no screen, name or dispatched group is left over from the
    // case before.
    MenusGame g;
    g.m.GetMenus().SetPlayerName(c.named ? "Kicker" : "");
    for (std::string_view name : c.presses) g.Press(name);
    // The screens, and the name dialog ("Login").
    std::vector<std::string_view> all(screens::kScreens.begin(), screens::kScreens.end());
    // The dialog is checked in every case, so it must also stay hidden in all but the two that
    // list it.
    all.push_back("Login");
    for (std::string_view s : all) {
      bool expected = std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end();
      EXPECT_EQ(g.Shown(s), expected) << label << ": " << s;
    }
    // Only the last press counts: settings and then back gives "Settings", not "Main". The lone
    // "Main" press is taken by no group, so the new game's empty value stays.
    EXPECT_EQ(g.m.GetGame().LastDispatchedGroup(), c.group) << label;
    if (c.logged) {
      EXPECT_EQ(g.m.LogLines(c.logged, LogLevel::Info).size(), 1u) << label;
    }
  }
}

TEST(MainMenusTest, TheHeadersPlayerButtonDoesNothingDuringAMatch) {
  MatchGame m({.mode = -2});
  ASSERT_TRUE(m.PlayStarted());
  m.GetMenus().ButtonWasPressedBroadcast(ticker::kTickerPlayer);
  // This shows that the press did reach the header's group. Without it, a press that got lost
  // would pass the next check as well.
  EXPECT_EQ(m.GetGame().LastDispatchedGroup(), "Ticker");
  EXPECT_FALSE(m.Element(menu::kProfileMenu)->ActiveSelf());
}

TEST(MainMenusTest, TheBoostListShowsEachCountInTheLevelColourAtZero) {
  MenusGame g;
  g.Save().Set("Boosts0", 0);
  g.Save().Set("Boosts1", 3);
  // A count below zero is shown as it is, not raised to 0, and takes the same colour as zero.
  g.Save().Set("Boosts2", -1);
  // The counts are stored before the list opens, and no frame runs afterwards, so opening the list
  // has to fill in the texts and colours itself.
  ShowBoostList(g.m.GetGame());
  EXPECT_TRUE(g.Shown(menu::kBoostListMenu));
  Menus& menus = g.m.GetMenus();
  const char* texts[] = {"0", "3", "-1"};
  int palette[] = {menu::kPaletteLevel, menu::kPaletteTimer, menu::kPaletteLevel};
  for (int k = 0; k < 3; ++k) {
    auto* t = g.m.Element("BoostListValues" + std::to_string(k))->Get<ui::Text>();
    EXPECT_EQ(t->Content(), texts[k]) << k;
    Color c = t->GetColor(), want = menus.ColorAt(palette[k]);
    EXPECT_EQ(std::vector<float>({c.r, c.g, c.b, c.a}), std::vector<float>({want.r, want.g, want.b, want.a})) << k;
  }
  // The two palette entries differ, or the test could not tell them apart.
  EXPECT_NE(menus.ColorAt(menu::kPaletteLevel).r, menus.ColorAt(menu::kPaletteTimer).r);
}

TEST(MainMenusTest, TheBoostListGoesBackToTheOnlineBoardOrPlaysTheSeasonMatch) {
  MenusGame g;
  ShowBoostList(g.m.GetGame());
  g.Press(menu::kBoostListPlay);
  EXPECT_EQ(g.m.App().Camera()->Get<Matchmaking>()->FindMatchCalls(), 1);
  EXPECT_EQ(g.m.GetGame().Running("FakeFindMatch"), 1);
  // The button pressed is the same as before; only this flag sends it to the season match instead
  // of the search for an opponent.
  g.m.GetGame().IsSeason = true;
  g.Press(menu::kBoostListPlay);
  // The match does not have to start within the press, so the mode is read only after these
  // frames.
  g.m.Frames(200);
  EXPECT_EQ(g.m.State().GameMode, -1);
}

TEST(MainMenusTest, TheProfileShowsTheStatisticsRankBadgeAndFriendCode) {
  MenusGame g;
  Saver& s = g.Save();
  s.Set("totalWins", 0);
  s.Set("totalLosses", 1);
  s.Set("goals", 3);
  s.Set("kicks", 8);
  s.Set("friends", 2);
  s.Set("code", "K7Q2XZ");
  s.Set("o9i6fv3vn", 219);  // level 3
  // In UTF-8 each ö takes two bytes, so the name is ten bytes long. The profile must keep all
  // eight characters and put the ö in capitals too, which upper-casing byte by byte would not do.
  g.m.GetMenus().SetPlayerName("Kickeröö");  // 8 characters
  g.Press(menu::kMainProfile);
  // In the order of the value elements, 0 to 7. No wins against one loss gives "0.00", and 3 goals
  // from 8 kicks are 37.5%, shown as "38%". The test stores nothing for the first value.
  const char* values[] = {"4,773,928", "0", "1", "0.00", "3", "38%", "8", "2"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Text("ProfileStatValues" + std::to_string(i)), values[i]) << i;
  EXPECT_EQ(g.Text(menu::kProfileName), "KICKERÖÖ");
  EXPECT_EQ(g.Text(menu::kProfileRank), "GREENHORN (3)");
  EXPECT_EQ(g.Text(menu::kFriendMyBoxCode), "K7Q2XZ");
  EXPECT_EQ(g.Text(menu::kFriendBonusValue), "+40");
  EXPECT_NE(g.m.Element(menu::kProfileBadge)->Get<ui::Image>()->Texture(), nullptr);
}

TEST(MainMenusTest, TheSettingsSwitchVibrationAndOpenThePrivacyPolicy) {
  MenusGame g;
  g.Press(menu::kMainSettings);
  EXPECT_TRUE(g.Shown(menu::kSettingsVibration));
  EXPECT_EQ(g.Text(menu::kSettingsVibrationText), "VIBRATION ON");
  g.Press(menu::kSettingsVibration);
  EXPECT_FALSE(g.Save().GetBoolean("VibrationAllowed"));
  EXPECT_EQ(g.Text(menu::kSettingsVibrationText), "VIBRATION OFF");
  g.Press(menu::kSettingsPrivacy);
  // The count has to be asserted first, as the next line reads entry 0, which an empty list does
  // not have.
  ASSERT_EQ(g.m.Backend().OpenedUrls().size(), 1u);
  EXPECT_EQ(g.m.Backend().OpenedUrls()[0], "https://www.kickvale.example/kickvale/AppPrivacyPolicy.pdf");
}

TEST(MainMenusTest, TheVibrationSwitchIsHiddenWhereTheDeviceCannotVibrate) {
  MenusGame g;
  g.m.Backend().SetCanVibrate(false);
  g.Press(menu::kMainSettings);
  // The screen itself must be open here; otherwise the switch would read as hidden only because
  // its parent is.
  EXPECT_TRUE(g.Shown(menu::kSettingsMenu));
  EXPECT_FALSE(g.Shown(menu::kSettingsVibration));
}

TEST(MainMenusTest, EnoughGoldChargesOnlyWhatIsHeld) {
  MenusGame g;
  CareerProgress& career = g.Career();
  career.AddCurrency(99);
  EXPECT_EQ(g.Text(ticker::kTickerCurrencyText), "99");
  // EnoughGold both asks and pays: with 99 held, a price of 100 is refused, the gold stays and the
  // popup offers more. A price of exactly 99 is accepted and taken at once, leaving 0.
  EXPECT_FALSE(career.EnoughGold(100));
  EXPECT_EQ(career.GetCurrency(), 99);
  EXPECT_EQ(g.m.PopupShown(), "Not enough gold / Get more gold now?");
  EXPECT_TRUE(career.EnoughGold(99));
  EXPECT_EQ(career.GetCurrency(), 0);
  EXPECT_EQ(g.Text(ticker::kTickerCurrencyText), "0");
  // Saved at once.
  EXPECT_FALSE(g.Save().NeedsSave());
}

TEST(MainMenusTest, ALevelRiseShowsTheRankUpNoticeAndGivesOneBoostOfEachKind) {
  MenusGame g;
  // The counts are compared with what the save held at the start, so the test does not depend on
  // how many boosts a new save has.
  int before[3];
  for (int k = 0; k < 3; ++k) before[k] = g.Save().GetInt("Boosts" + std::to_string(k));
  g.m.GetMenus().SetPlayerName("Kicker");
  g.Career().AddXP(500);  // level 1 to level 4 in one step
  EXPECT_TRUE(g.Shown(ticker::kRankedUpMenu));
  EXPECT_EQ(g.Text(ticker::kRankedUpRank), "DABBLER (4)");
  EXPECT_EQ(g.Text(ticker::kRankedUpName), "KICKER");
  EXPECT_EQ(g.Text(ticker::kTickerRankValue), "(4)");
  EXPECT_GT(g.m.Element(ticker::kTickerRankFill)->LocalScale().x, 0);
  // Three levels are gained in the one step, yet each kind of boost grows by one, not by three.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(g.Save().GetInt("Boosts" + std::to_string(k)), before[k] + 1) << k;
  EXPECT_EQ(g.Save().GetInt("level"), 4);
  // Its close button hides it.
  auto* close = g.m.Element(ticker::kRankedUpClose)->Get<ui::Button>();
  close->Clicked().Invoke();
  EXPECT_FALSE(g.Shown(ticker::kRankedUpMenu));
}

TEST(MainMenusTest, ReturnToMainPutsTheMenusBackWithTheMainMenuAndHeaderShown) {
  MenusGame g;
  g.Press(menu::kMainSettings);
  // The list is opened after the settings without going back, so the return has to clear up
  // whatever both left open.
  ShowBoostList(g.m.GetGame());
  g.m.GetGame().ReturnToMain();
  for (std::string_view s : kScreens) {
    bool expected = s == menu::kMainMenu || s == ticker::kTickerMenu;
    EXPECT_EQ(g.Shown(s), expected) << s;
  }
  // The position is read right after the return, with no frame between, and compared exactly: the
  // menus must be put there at once, not moved there over time.
  Vec3 at = g.m.GetMenus().GetNode().Position();
  EXPECT_EQ(std::vector<float>({at.x, at.y, at.z}), std::vector<float>({3.3f, 9, 29}));
}

}  // namespace
}  // namespace kv::match_test
