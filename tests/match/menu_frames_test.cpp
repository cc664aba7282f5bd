// The menu frames between matches: their buttons through the router, the
// prize screen's payout list, the way back out of each screen, and the
// seams the later logic stands behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "career/menu_screens.h"
#include "match/frame_names.h"
#include "match/frame_screens.h"
#include "match/hud_names.h"
#include "online/matchmaking.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

// The game in the menus (after the first launch's lesson match is left).
// The screens other menus own (the main menu, its header, the play menu,
// the boost list) get stand-ins when the tree has none, so the way back to
// them can be seen.
class MenusGame : public MatchGame {
 public:
  // The options go through Options() because the base is built first: the fixture starts the app
  // inside its own constructor, so nothing can be set on it afterwards.
  explicit MenusGame(MenuScreens* screens = nullptr, std::string language = "English",
                     std::optional<ScreenInfo> screen = std::nullopt)
      : MatchGame(Options(screens, std::move(language), screen)) {
    Frames(2);
    for (std::string_view name : {frame::kMainMenu, frame::kTickerMenu, frame::kPlayMenu, frame::kBoostListMenu}) {
      if (!Element(name)) {
        Node& n = GetEngine().GetScene().CreateNode(std::string(name), GetMenus().NewUi());
        n.SetActive(false);
      }
    }
    GetGame().LoadGame(0);
    // GameMode alone is not enough: in a language without the lesson it is 0 already, so
    // LoadingGame must be down as well. EXPECT rather than ASSERT, because ASSERT returns from the
    // function and cannot be used in a constructor.
    EXPECT_TRUE(RunUntil([this] { return State().GameMode == 0 && !State().LoadingGame; }, 400));
  }
  // Reads the element's own flag, not its parents', so a shown element inside a hidden menu still
  // counts as shown. A name the tree lacks fails the test here, so EXPECT_FALSE(Shown(...)) cannot
  // pass on a misspelt or missing element.
  bool Shown(std::string_view name) {
    Node* n = Element(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->ActiveSelf();
  }
  // Goes straight to the game's router by name, without a touch or the menus' broadcast, so the
  // button need not be visible or on the screen.
  void Press(std::string_view name) { GetGame().ButtonWasPressed(std::string(name)); }
  // The marker keeps a missing element or text component apart from a text that is merely empty.
  std::string TextOf(std::string_view name) {
    Node* n = Element(name);
    auto* t = n ? n->Get<ui::Text>() : nullptr;
    return t ? t->Content() : std::string("<no text>");
  }
  Saver& GetSaver() { return App().GetSaver(); }
  int Searches() { return GetGame().GetNode().Get<Matchmaking>()->FindMatchCalls(); }

 private:
  // Static, because it runs before the base and the members exist.
  static MatchOptions Options(MenuScreens* screens, std::string language, std::optional<ScreenInfo> screen) {
    MatchOptions o;
    // The default is -2, which would start the play entry; with none the fixture makes no play
    // request and the launch goes its ordinary way.
    o.mode = std::nullopt;
    o.screens = screens;
    o.language = std::move(language);
    o.screen = screen;
    return o;
  }
};

// Counts what the screens ask of the logic to come, and does nothing.
struct CountingScreens : MenuScreens {
  // The calls are kept in order with their argument written into the name, so ShowEquipment(0) is
  // "ShowEquipment0". Tests compare the whole list, which also catches a call too many.
  void ShowSeason() override { calls.push_back("ShowSeason"); }
  void ShowOnline() override { calls.push_back("ShowOnline"); }
  void ShowFeature() override { calls.push_back("ShowFeature"); }
  void ShowEquipment(int kind) override { calls.push_back("ShowEquipment" + std::to_string(kind)); }
  void ShowLeaderboards() override { calls.push_back("ShowLeaderboards"); }
  void StartNewSeason(bool yes) override { calls.push_back(yes ? "StartNewSeason yes" : "StartNewSeason no"); }
  // The two lesson calls are left out of the list, so that the first launch's lesson cannot upset
  // those comparisons.
  void MenuTutorial() override {}
  void Tutorial() override {}
  std::vector<std::string> calls;
};

TEST(MenuFramesTest, EachGroupHasItsScreenAndPlayoffsPlaySearchesInsteadOfThePlayMenu) {
  MenusGame m;
  Game& game = m.GetGame();
  for (ScreenGroup g : {ScreenGroup::PlayoffsPlay, ScreenGroup::ChooseOnline, ScreenGroup::Online,
                        ScreenGroup::ChooseSeason, ScreenGroup::SeasonMatch, ScreenGroup::GameOver,
                        ScreenGroup::VideoGold, ScreenGroup::Equipment, ScreenGroup::Feature, ScreenGroup::MoreBack,
                        ScreenGroup::Store, ScreenGroup::Pause}) {
    EXPECT_NE(game.Screens().ScreenOf(g), nullptr) << GroupText(g);
  }
  // Names of a group's prefix that are no button of its screen do nothing.
  for (const char* name : {"OnlineNothing", "ChooseSeasonButton16", "ChooseSeasonButtonX", "EquipmentButton99",
                           "GameOverRematch", "StoreNothing"}) {
    // The numbers 16 and 99 and the letter X stand for an index past the end and one that is no
    // number; "ChooseSeasonButton12" in a later test is one that works. The season choice staying
    // hidden shows that a bad index did not fall through to it.
    m.Press(name);
    EXPECT_FALSE(m.Shown(frame::kChooseSeasonMenu)) << name;
    EXPECT_EQ(m.State().GameMode, 0) << name;
  }
  // The playoffs' button starts the search for an opponent of mode 1 and
  // opens nothing; "PlaySingle" is the play menu's and searches nothing.
  m.Press(frame::kPlayoffsPlay);
  // "PlayoffsPlay" also begins with "Play", so its group has to be tried before the play menu's.
  // In the other order the press would open the season choice, as "PlaySingle" does below, and the
  // search count would stay 0.
  EXPECT_EQ(game.LastDispatchedGroup(), "PlayoffsPlay");
  EXPECT_EQ(m.Searches(), 1);
  m.Press("PlaySingle");
  EXPECT_EQ(game.LastDispatchedGroup(), "Play");
  EXPECT_EQ(m.Searches(), 1);
  EXPECT_TRUE(m.Shown(frame::kChooseSeasonMenu));
  EXPECT_EQ(game.ItemVisible[0], 0);
}

TEST(MenuFramesTest, ThePayoutListRevealsOneLinePerStepOfTheStreak) {
  EXPECT_EQ(StoreScreen::PayoutLines(2), "+10\n+20\n+??\n+??\n+??");
  EXPECT_EQ(StoreScreen::PayoutLines(0), "+??\n+??\n+??\n+??\n+??");
  EXPECT_EQ(StoreScreen::PayoutLines(9), "+10\n+20\n+40\n+50\n+60");
  MenusGame m;
  // Stored before the screen is opened, because opening it is what fills in the text and the
  // icons. With 2 the icons 0 and 1 are shown and 2 to 4 are hidden.
  m.GetSaver().Set("ConsecutiveLogins", 2);
  StoreScreen::ShowStore(m.GetGame());
  EXPECT_TRUE(m.Shown(frame::kStoreMenu));
  EXPECT_EQ(m.TextOf(frame::kStorePrizePayouts), "+10\n+20\n+??\n+??\n+??");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.Shown(hud::Indexed(frame::kStorePrizeIconPrefix, i)), i < 2) << i;
  }
}

// "StoreBack" refreshes the equipment screen only when the prize screen
// was opened over it (the main menu hidden, the equipment shown).
TEST(MenuFramesTest, StoreBackRefreshesTheEquipmentItWasOpenedOver) {
  struct Case {
    bool mainShown, equipmentShown, refresh;
  };
  // All four combinations of the two flags, of which one refreshes. With both menus shown the main
  // menu decides, and nothing is asked.
  for (Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}, Case{true, false, false}}) {
    // Declared before the game, which is handed a pointer to it, so that it is destroyed after the
    // game. A new one for each case starts with an empty list.
    CountingScreens screens;
    MenusGame m(&screens);
    m.Element(frame::kMainMenu)->SetActive(c.mainShown);
    m.Element(frame::kEquipmentMenu)->SetActive(c.equipmentShown);
    StoreScreen::ShowStore(m.GetGame());
    m.Press(frame::kStoreBack);
    EXPECT_FALSE(m.Shown(frame::kStoreMenu));
    EXPECT_EQ(screens.calls, c.refresh ? std::vector<std::string>{"ShowEquipment0"} : std::vector<std::string>{})
        << c.mainShown << c.equipmentShown;
  }
}

// Into each screen the way the game opens it, and out through its back
// button to the screen it came from.
TEST(MenuFramesTest, EachBackButtonReturnsToTheScreenItCameFrom) {
  struct Case {
    const char* what;
    std::function<void(MenusGame&)> open;
    std::string_view screen;
    std::string_view back;
    std::string_view returnsTo;
  };
  // Makes an opener from a MenuScreens method. The method pointer is captured by value because the
  // opener is called long after this lambda has returned. The screens reached are the app's own,
  // as these games pass none.
  auto viaScreens = [](void (MenuScreens::*show)()) {
    return [show](MenusGame& m) { (m.GetGame().Links().screens.*show)(); };
  };
  const Case cases[] = {
      {"season", viaScreens(&MenuScreens::ShowSeason), frame::kChooseSeasonMenu, frame::kChooseSeasonBack,
       frame::kMainMenu},
      {"season match",
       [](MenusGame& m) {
         // Sho shows just the named frame and leaves the others alone, so the main menu is hidden
         // by hand, as it would be when the player has come this far. The return to the play menu
         // is later checked with the main menu hidden.
         m.GetGame().Links().menus.Hid(frame::kMainMenu);
         m.GetGame().Links().menus.Sho(frame::kSeasonRMenu);
         m.GetGame().Links().menus.Sho(frame::kSeasonMatchMenu);
       },
       frame::kSeasonMatchMenu, frame::kSeasonMatchBack, frame::kPlayMenu},
      {"region choice", viaScreens(&MenuScreens::ShowOnline), frame::kChooseOnlineMenu, frame::kChooseOnlineBack,
       frame::kPlayMenu},
      // The board and the featured player come from the server (none
      // here): their frames are shown as their screens show them.
      {"online board",
       [](MenusGame& m) {
         // A fresh save holds -1, which means no region chosen; the board belongs to a player who
         // has one.
         m.GetSaver().Set("OnlineTeam", 2);
         m.GetGame().Links().menus.Hid(frame::kMainMenu);
         m.GetGame().Links().menus.Sho(frame::kOnlineMenu);
       },
       frame::kOnlineMenu, frame::kOnlineBack, frame::kPlayMenu},
      {"featured player",
       [](MenusGame& m) {
         // Both are hidden first because both are checked after the back button. Left shown, they
         // would satisfy those checks even if the button did nothing.
         m.GetGame().Links().menus.Hid(frame::kMainMenu);
         m.GetGame().Links().menus.Hid(frame::kTickerMenu);
         m.GetGame().Links().menus.Sho(frame::kFeatureMenu);
       },
       frame::kFeatureMenu, frame::kFeatureBack, frame::kMainMenu},
      {"equipment", [](MenusGame& m) { m.GetGame().Links().screens.ShowEquipment(0); }, frame::kEquipmentMenu,
       frame::kEquipmentBack, frame::kMainMenu},
      {"more",
       [](MenusGame& m) {
         m.GetGame().Links().menus.Hid(frame::kMainMenu);
         m.GetGame().Links().menus.Hid(frame::kTickerMenu);
         m.GetGame().Links().menus.Sho(frame::kMoreMenu);
       },
       frame::kMoreMenu, frame::kMoreBack, frame::kMainMenu},
      {"prize", [](MenusGame& m) { StoreScreen::ShowStore(m.GetGame()); }, frame::kStoreMenu, frame::kStoreBack,
       frame::kMainMenu},
  };
  for (const Case& c : cases) {
    MenusGame m;
    c.open(m);
    // Without this the check that the screen is gone would also hold for one that never opened.
    // ASSERT ends the whole test, so the cases after a failed one do not run.
    ASSERT_TRUE(m.Shown(c.screen)) << c.what;
    m.Press(c.back);
    m.Frames(2);
    EXPECT_FALSE(m.Shown(c.screen)) << c.what;
    EXPECT_TRUE(m.Shown(c.returnsTo)) << c.what;
    // The play menu takes the main menu's place, while the ticker goes along with the main menu; a
    // back button that shows the right screen but forgets its companion fails here.
    if (c.returnsTo == frame::kPlayMenu) {
      EXPECT_FALSE(m.Shown(frame::kMainMenu)) << c.what;
    }
    if (c.returnsTo == frame::kMainMenu) {
      EXPECT_TRUE(m.Shown(frame::kTickerMenu)) << c.what;
    }
  }
}

TEST(MenuFramesTest, ARegionIsStoredAndChangedThroughTheRegionButtons) {
  MenusGame m;
  ASSERT_EQ(m.GetSaver().GetInt("OnlineTeam"), -1);
  m.GetGame().Links().screens.ShowOnline();
  ASSERT_TRUE(m.Shown(frame::kChooseOnlineMenu));
  // No frame runs between the press and the checks, so the region must be stored and the choice
  // closed within the press itself.
  m.Press(frame::kChooseOnlineNorth);
  EXPECT_EQ(m.GetSaver().GetInt("OnlineTeam"), 1);
  EXPECT_FALSE(m.Shown(frame::kChooseOnlineMenu));
  // The board's call goes out (no server here: it fails, and the board
  // stays closed); changing the region from the board asks again.
  EXPECT_FALSE(m.Shown(frame::kOnlineMenu));
  m.GetGame().Links().menus.Sho(frame::kOnlineMenu);
  m.Press(frame::kOnlineChangeTeam);
  EXPECT_EQ(m.GetSaver().GetInt("OnlineTeam"), -1);
  EXPECT_TRUE(m.Shown(frame::kChooseOnlineMenu));
  EXPECT_FALSE(m.Shown(frame::kOnlineMenu));
  // The board's play button leaves it for the boost list.
  m.Press(frame::kChooseOnlineSouth);
  m.Press(frame::kOnlinePlay);
  EXPECT_FALSE(m.Shown(frame::kOnlineMenu));
  EXPECT_TRUE(m.Shown(frame::kBoostListMenu));
}

TEST(MenuFramesTest, SeasonButtonsAskTheSeasonAndPlayGoesToTheBoostList) {
  CountingScreens screens;
  MenusGame m(&screens);
  m.Press("ChooseSeasonButton12");
  EXPECT_EQ(screens.calls, std::vector<std::string>{"ShowSeason"});
  m.Press(frame::kSeasonMatchNew);
  EXPECT_NE(m.PopupShown().find("New season?"), std::string::npos) << m.PopupShown();
  // The counting screens only note the calls and show nothing, so the frame the play button is to
  // close is put up by hand.
  m.GetGame().Links().menus.Sho(frame::kSeasonMatchMenu);
  m.Press(frame::kSeasonMatchPlay);
  EXPECT_FALSE(m.Shown(frame::kSeasonMatchMenu));
  EXPECT_TRUE(m.Shown(frame::kBoostListMenu));
  // The number in the button's name becomes entry 0 of ItemVisible, and the equipment is then
  // asked to show itself again with kind 0. Only the last call is looked at, since the presses
  // before it have left calls too.
  m.Press("EquipmentButton7");
  EXPECT_EQ(m.GetGame().ItemVisible[0], 7);
  EXPECT_EQ(screens.calls.back(), "ShowEquipment0");
}

TEST(MenuFramesTest, LeavingTheGameOverScreenOffersTheVideoOnlyWhenItIsSet) {
  {
    MenusGame m;
    m.GetGame().Links().menus.Sho(frame::kGameOverMenu);
    m.GetGame().Links().menus.Sho(frame::kGameOverShare);
    m.GetGame().Links().menus.Sho(frame::kGameOverShareFacebook);
    m.Press(frame::kGameOverShare);
    EXPECT_FALSE(m.Shown(frame::kGameOverShare));
    EXPECT_FALSE(m.Shown(frame::kGameOverShareFacebook));
    // Both are set before the press, which reads them to choose the next screen and to write its
    // figures: 13 coins give "+13" before and 2 × 13 = "+26" after.
    m.GetGame().OfferVideoGold = true;
    m.GetGame().CoinsEarned = 13;
    m.Press(frame::kGameOverContinue);
    EXPECT_FALSE(m.Shown(frame::kGameOverMenu));
    ASSERT_TRUE(m.Shown(frame::kVideoGoldMenu));
    EXPECT_EQ(m.TextOf(frame::kVideoGoldTitle), "WATCH A VIDEO TO EARN DOUBLE GOLD?");
    EXPECT_EQ(m.TextOf(frame::kVideoGoldGoldBefore), "+13");
    EXPECT_EQ(m.TextOf(frame::kVideoGoldGoldAfter), "+26");
    // Saying no goes back to the menus.
    m.Press(frame::kVideoGoldButtonNo);
    // Waits for the load to begin before waiting for its end. Straight after the press LoadingGame
    // can still be false with the main menu still shown, and the second wait would then succeed
    // without any load.
    EXPECT_TRUE(m.RunUntil([&] { return m.State().LoadingGame; }, 5));
    EXPECT_TRUE(m.RunUntil([&] { return !m.State().LoadingGame && m.Shown(frame::kMainMenu); }, 400));
    EXPECT_FALSE(m.Shown(frame::kVideoGoldMenu));
  }
  // A second game in which OfferVideoGold is left alone: leaving the game-over screen then loads
  // the menus directly. The first one is in a block of its own, so it is gone before this one
  // starts.
  MenusGame m;
  m.GetGame().Links().menus.Sho(frame::kGameOverMenu);
  m.Press(frame::kGameOverQuit);
  EXPECT_TRUE(m.RunUntil([&] { return m.State().LoadingGame; }, 5));
  EXPECT_TRUE(m.RunUntil([&] { return !m.State().LoadingGame && m.Shown(frame::kMainMenu); }, 400));
  EXPECT_FALSE(m.Shown(frame::kGameOverMenu));
  EXPECT_FALSE(m.Shown(frame::kVideoGoldMenu));
}

// The pause button's question as a finger answers it: "Resume" (the second
// button) leaves the match running, "Quit" (the first) returns to the menus.
TEST(MenuFramesTest, ThePausePopupsQuitReturnsToTheMenusAndResumePlaysOn) {
  MatchGame m;
  ASSERT_TRUE(m.PlayStarted());
  // A tap is a touch that begins and ends at the same point with a frame between, so the UI sees
  // the two apart. The frame before lets a popup opened by the last tap settle, and the two after
  // let the press take effect.
  auto tap = [&](std::string_view name) {
    m.Frames(1);
    Node* n = m.Element(name);
    // ASSERT inside the lambda leaves only the lambda; the test goes on and fails at its next
    // check.
    ASSERT_NE(n, nullptr) << name;
    auto placement = m.GetEngine().GetUi().Place(*n);
    ASSERT_TRUE(placement) << name;
    const PixelRect& r = placement->rect;
    Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    m.Backend().TouchBegan(0, middle);
    m.Frames(1);
    m.Backend().TouchEnded(0, middle);
    m.Frames(2);
  };
  ASSERT_TRUE(m.Element(hud::kPauseMenu)->ActiveSelf());
  tap(hud::kPauseButton);
  EXPECT_NE(m.PopupShown().find("quit this match"), std::string::npos) << m.PopupShown();
  auto label = [&](std::string_view name) { return m.Element(name)->Get<ui::Text>()->Content(); };
  EXPECT_EQ(label(names::kPopupButton1Text), "QUIT");
  EXPECT_EQ(label(names::kPopupButton2Text), "RESUME");
  tap(names::kPopupButton2);
  EXPECT_EQ(m.PopupShown(), "");
  // Half a second of frames at 1/60 s, so that a return to the menus that only starts late would
  // still be noticed.
  m.Frames(30);
  EXPECT_EQ(m.State().GameMode, -2);
  tap(hud::kPauseButton);
  tap(names::kPopupButton1);
  ASSERT_TRUE(m.RunUntil([&] { return m.State().GameMode == 0 && !m.State().LoadingGame; }, 400));
  EXPECT_FALSE(m.Element(hud::kPauseMenu)->ActiveSelf());
}

struct Look {
  int width, height;
  const char* language;
};

class MenuFramesLook : public ::testing::TestWithParam<Look> {};

// Every screen shown as it is opened: each text in every language is on the
// screen and inside its own box (nothing cut off or running into its
// neighbour), at least 14 pixels high on the small window and growing with
// the screen, and no character is missing from the fonts.
TEST_P(MenuFramesLook, EveryTextFitsItsBoxAndReads) {
  const Look look = GetParam();
  const ScreenInfo screen{look.width, look.height, 204};
  MenusGame m(nullptr, look.language, screen);
  Game& game = m.GetGame();
  // The check below skips hidden nodes with all they contain, so the parts of the game-over screen
  // that are not always there are shown first; otherwise their texts would go unmeasured.
  game.Links().menus.Sho(frame::kGameOverShare);
  game.Links().menus.Sho(frame::kGameOverShareFacebook);
  game.Links().menus.Sho("GameOverHighScore");
  game.Links().menus.Sho("GameOverRematch");
  game.Links().menus.Sho("GameOverSpeechBubble");
  game.CoinsEarned = 34;
  // Each inner list is shown and checked together and then hidden, so one group never covers the
  // next. The season match appears along with the frame it sits in.
  const std::vector<std::vector<std::string_view>> shown = {
      {frame::kStoreMenu},        {frame::kMoreMenu},    {frame::kEquipmentMenu},
      {frame::kChooseSeasonMenu}, {frame::kSeasonRMenu, frame::kSeasonMatchMenu},
      {frame::kSeasonPMenu},      {frame::kChooseOnlineMenu}, {frame::kOnlineMenu},
      {frame::kFeatureMenu},      {frame::kGameOverMenu},     {frame::kVideoGoldMenu},
  };
  // 14 pixels at a height of 540 become 28 at 1080. The comparison below allows 8 % less, so the
  // actual limits are 12.88 and 25.76 pixels.
  const float minimum = 14.0f * static_cast<float>(look.height) / 540;
  ui::FontLibrary& fonts = m.GetEngine().GetUi().Fonts();
  for (const auto& screens : shown) {
    for (std::string_view s : screens) {
      // The prize and video screens are opened by their own code, because that is what writes
      // their texts; Sho alone would show the frame without its current figures.
      if (s == frame::kStoreMenu) {
        m.GetSaver().Set("ConsecutiveLogins", 3);
        StoreScreen::ShowStore(game);
      } else if (s == frame::kVideoGoldMenu) {
        game.OfferVideoGold = true;
        m.Press(frame::kGameOverContinue);
      } else {
        game.Links().menus.Sho(s);
      }
    }
    // A std::function rather than auto, because the lambda calls itself for the children.
    std::function<void(Node&)> check = [&](Node& n) {
      if (!n.ActiveSelf()) return;
      if (auto* text = n.Get<ui::Text>(); text && !text->Content().empty()) {
        auto p = ui::Place(n, screen);
        ASSERT_TRUE(p.has_value()) << n.Name();
        // The font size is in the layout's units and the scale turns it into pixels: a size of 20
        // at a scale of 2 is 40 pixels high. The glyphs are laid out at the nearest whole size,
        // the limit is compared unrounded.
        const float pixels = static_cast<float>(text->FontSize()) * p->scale.y;
        EXPECT_GE(pixels, minimum * 0.92f) << n.Name() << " is " << pixels << " pixels high";
        const PixelRect r = p->rect;
        ui::TextLayout layout = text->Layout(fonts, r, static_cast<int>(std::lround(pixels)));
        EXPECT_EQ(layout.missing, 0) << n.Name() << ": " << text->Content();
        // Two layout units of tolerance at the sides, so 4 pixels at a scale of 2. Only left and
        // right are held against the box; above and below, the glyphs are held against the
        // screen's edge, without tolerance.
        const float slack = 2 * p->scale.y;
        for (const auto& g : layout.glyphs) {
          EXPECT_TRUE(g.rect.x >= r.x - slack && g.rect.x + g.rect.width <= r.x + r.width + slack)
              << n.Name() << " runs out of its box: " << text->Content();
          EXPECT_TRUE(g.rect.x >= 0 && g.rect.x + g.rect.width <= static_cast<float>(look.width) && g.rect.y >= 0 &&
                      g.rect.y + g.rect.height <= static_cast<float>(look.height))
              << n.Name() << " is cut off by the screen: " << text->Content();
          // Stops at the first bad glyph instead of reporting every one. HasFailure looks at the
          // whole test, so after an earlier failure each later text stops after its first glyph
          // and its children are skipped.
          if (::testing::Test::HasFailure()) return;
        }
      }
      for (std::size_t i = 0; i < n.ChildCount(); ++i) check(n.Child(i));
    };
    for (std::string_view s : screens) check(*m.Element(s));
    for (std::string_view s : screens) game.Links().menus.Hid(s);
    game.Links().menus.Hid(frame::kGameOverMenu);
  }
}

// Both sizes are run because the second is wider in proportion as well as larger, which moves and
// scales the boxes differently. Every entry is a test with a game of its own.
INSTANTIATE_TEST_SUITE_P(Screens, MenuFramesLook,
                         ::testing::Values(Look{960, 540, "English"}, Look{960, 540, "Spanish"},
                                           Look{960, 540, "French"}, Look{960, 540, "Chinese"},
                                           Look{2340, 1080, "English"}, Look{2340, 1080, "Chinese"}),
                         [](const auto& info) {
                           // Gives names such as "960x540English". GoogleTest accepts only
                           // letters, digits and underscores here and needs each name to be
                           // unique, so a new entry must differ in size or language.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  info.param.language;
                         });

}  // namespace
}  // namespace kv::match_test
