// The HUD as UI data: every element the match drives is there, laid out
// inside the screen and readable on a 960 × 540 window and on a wide
// 2340 × 1080 phone; the pictures it names are painted; the versus screen
// shows each side's rank badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/rank_badges.h"
#include "career/ranks.h"
#include "content/pictures.h"
#include "look_fixture.h"
#include "match/hud_names.h"

namespace kv::look_test {
namespace {

// Decides which component an element must carry. Menu asks for none: the node just has to exist.
enum class Kind { Menu, Picture, Text, Button };

// Keeps its own copy of the name, because the entries built with hud::Indexed come from temporary
// strings that are gone once the table is built.
struct Expected {
  Expected(std::string_view n, Kind k) : name(n), kind(k) {}
  std::string name;
  Kind kind;
};

// What the match controller finds by name (and what it does with it).
const std::vector<Expected> kMatchElements = {
    {hud::kScoreMenu, Kind::Menu},                             {hud::kScoreBox, Kind::Picture},
    {hud::kScoreNameLeft, Kind::Text},                         {hud::kScoreNameRight, Kind::Text},
    {hud::kScoreFontLeft, Kind::Text},                         {hud::kScoreFontRight, Kind::Text},
    {hud::kScoreFlagLeft, Kind::Picture},                      {hud::kScoreFlagRight, Kind::Picture},
    {hud::kScoreFlagCoverLeft, Kind::Picture},                 {hud::kScoreFlagCoverRight, Kind::Picture},
    {hud::kScoreCenterMiddleMenu, Kind::Menu},                 {hud::kTimerFont, Kind::Text},
    {hud::kScoreMeter, Kind::Picture},                         {hud::kScoreMeterBarGreen, Kind::Picture},
    {hud::kScoreMeterBarMulti, Kind::Picture},                 {hud::kScoreMeterDark, Kind::Picture},
    {hud::kScoreDistance, Kind::Picture},                      {hud::kScoreDistanceText, Kind::Text},
    {hud::kScoreWind, Kind::Picture},                          {hud::kScoreWindText, Kind::Text},
    {hud::kScoreWindArrow, Kind::Picture},                     {hud::kBoostsMenu, Kind::Menu},
    {hud::Indexed(hud::kBoostButtonPrefix, 0), Kind::Button},  {hud::Indexed(hud::kBoostButtonPrefix, 1), Kind::Button},
    {hud::Indexed(hud::kBoostButtonPrefix, 2), Kind::Button},  {hud::Indexed(hud::kBoostUsedPrefix, 0), Kind::Picture},
    {hud::Indexed(hud::kBoostCrossPrefix, 0), Kind::Picture},  {hud::kCountdownMenu, Kind::Menu},
    {hud::Indexed(hud::kCountdownPrefix, 1), Kind::Picture},   {hud::Indexed(hud::kCountdownPrefix, 2), Kind::Picture},
    {hud::Indexed(hud::kCountdownPrefix, 3), Kind::Picture},   {hud::kBarsMenu, Kind::Menu},
    {hud::kBarsTop, Kind::Picture},                            {hud::kBarsBottom, Kind::Picture},
    {hud::kPauseMenu, Kind::Menu},                             {hud::kPauseButton, Kind::Button},
    {hud::kWaitPopupMenu, Kind::Menu},                         {hud::kWaitPopup, Kind::Picture},
    {hud::kOvertimePopupMenu, Kind::Menu},                     {hud::kOvertimePopup, Kind::Picture},
    {hud::kVersusMenu, Kind::Menu},                            {hud::kVersusFlagYou, Kind::Picture},
    {hud::kVersusFlagOpp, Kind::Picture},                      {hud::kVersusNameYou, Kind::Text},
    {hud::kVersusNameOpp, Kind::Text},                         {hud::kVersusRankYou, Kind::Text},
    {hud::kVersusRankOpp, Kind::Text},                         {hud::kVersusBadgeYou, Kind::Picture},
    {hud::kVersusBadgeOpp, Kind::Picture},
    // The used badges' spots, and the decorations that fade with their
    // leaders.
    {hud::kScoreBoostTop, Kind::Menu},
    {hud::kScoreBoostBottom, Kind::Menu},
    {hud::kScoreDistanceIcon, Kind::Picture},
    {hud::kScoreDistanceLabel, Kind::Text},
    {hud::kScoreWindLabel, Kind::Text},
    {hud::kWaitPopupText, Kind::Text},
    {hud::kOvertimePopupText, Kind::Text},
    {hud::kScoreWindBoost, Kind::Picture},
    {hud::kCallout, Kind::Picture},
    {hud::kCalloutText, Kind::Text},
    {hud::kCalloutOpp, Kind::Picture},
    {hud::kCalloutOppText, Kind::Text},
    {hud::Indexed(hud::kBoostLabelBackPrefix, 0), Kind::Picture},
    {hud::Indexed(hud::kCountdownPrefix, 1) + std::string(hud::kCountdownDigitSuffix), Kind::Picture},
    {hud::Indexed(hud::kCountdownPrefix, 2) + std::string(hud::kCountdownDigitSuffix), Kind::Picture},
    {hud::Indexed(hud::kCountdownPrefix, 3) + std::string(hud::kCountdownDigitSuffix), Kind::Picture},
};

// Walks the table and looks up each name in a headless match. A missing node ends the test at
// once, since everything after it reads the node; a missing component is recorded and the walk
// goes on.
TEST(HudTest, EveryElementTheMatchDrivesIsThereAsItExpects) {
  HeadlessMatch m;
  for (const Expected& e : kMatchElements) {
    Node* n = m.Element(e.name);
    ASSERT_NE(n, nullptr) << e.name;
    switch (e.kind) {
      // The null check above is all a menu needs.
      case Kind::Menu: break;
      case Kind::Picture:
        EXPECT_NE(n->Get<ui::Image>(), nullptr) << e.name;
        // HUD art never catches a touch: a swipe over it is the game's.
        if (auto* image = n->Get<ui::Image>()) {
          EXPECT_FALSE(image->TakesPointers()) << e.name;
        }
        break;
      case Kind::Text: EXPECT_NE(n->Get<ui::Text>(), nullptr) << e.name; break;
      case Kind::Button: EXPECT_NE(n->Get<ui::Button>(), nullptr) << e.name; break;
    }
  }
  // The meter's bars grow from their ends: the lower bar from the bottom,
  // the upper one and the dark cover from the top.
  EXPECT_EQ(m.Element(hud::kScoreMeterBarGreen)->Get<ui::RectTransform>()->Pivot().y, 0);
  // A pivot y of 0 is the bottom edge and 1 the top. Resizing a rect keeps its pivot in place, so
  // a wrong value here would make a bar grow from the wrong end.
  EXPECT_EQ(m.Element(hud::kScoreMeterBarMulti)->Get<ui::RectTransform>()->Pivot().y, 1);
  EXPECT_EQ(m.Element(hud::kScoreMeterDark)->Get<ui::RectTransform>()->Pivot().y, 1);
}

struct Screen {
  int width, height;
};

// Runs its tests once per screen size from the list in INSTANTIATE_TEST_SUITE_P below; a new size
// is added there.
class HudLayout : public ::testing::TestWithParam<Screen> {};

// With the score board, the boosts and the pause button shown: each is on
// the screen, the blocks do not overlap, and every text is at least 14
// pixels on the small window (and grows with the screen's height).
TEST_P(HudLayout, TheHudFitsAndReads) {
  Screen s = GetParam();
  ScreenInfo screen{s.width, s.height, 204};
  HeadlessMatch m(screen);
  // The menus are switched on by hand, because this test plays no frames that would bring them up.
  // The flag cover and the used mark below are shown in the same way.
  for (std::string_view menu : {hud::kScoreMenu, hud::kBoostsMenu, hud::kPauseMenu}) m.Element(menu)->SetActive(true);
  m.Element(hud::kScoreFlagCoverLeft)->SetActive(true);
  m.Element(hud::Indexed(hud::kBoostUsedPrefix, 0))->SetActive(true);
  // Gives an element's rectangle in screen pixels. When it cannot be placed, the failure is
  // recorded and an empty rectangle returned, so the remaining blocks are still checked.
  auto place = [&](const std::string& name) {
    auto p = ui::Place(*m.Element(name), screen);
    EXPECT_TRUE(p.has_value()) << name;
    return p ? p->rect : PixelRect{};
  };
  const std::string blocks[] = {std::string(hud::kScoreBox),
                                std::string(hud::kScoreMeter),
                                std::string(hud::kScoreDistance),
                                std::string(hud::kScoreWind),
                                hud::Indexed(hud::kBoostButtonPrefix, 0),
                                hud::Indexed(hud::kBoostButtonPrefix, 1),
                                hud::Indexed(hud::kBoostButtonPrefix, 2),
                                std::string(hud::kPauseButton)};
  // Filled in the order of blocks, so that one index finds both the rectangle and the name printed
  // in an overlap message.
  std::vector<PixelRect> rects;
  for (const std::string& name : blocks) {
    PixelRect r = place(name);
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << name;
    EXPECT_LE(r.y + r.height, static_cast<float>(s.height)) << name;
    rects.push_back(r);
  }
  // Starting j after i compares each pair once and no block with itself: eight blocks make 28
  // pairs.
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const PixelRect &a = rects[i], &b = rects[j];
      // Two rectangles are apart when one ends before the other begins on either axis. Touching
      // counts as apart: a block ending at x = 100 may have a neighbour starting at 100.
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << blocks[i] << " overlaps " << blocks[j];
    }
  }
  // Scales with the height: 14 pixels at 540, about 18.7 at 720 and 28 at 1080.
  float minimum = 14.0f * static_cast<float>(s.height) / 540;
  for (std::string_view name : {hud::kScoreNameLeft, hud::kScoreFontLeft, hud::kTimerFont, hud::kScoreDistanceText,
                                hud::kScoreDistanceLabel, hud::kScoreWindText, hud::kScoreWindLabel}) {
    Node* n = m.Element(name);
    auto p = ui::Place(*n, screen);
    ASSERT_TRUE(p.has_value()) << name;
    // The font size is in canvas units, and the scale of the placed element turns it into screen
    // pixels.
    float pixels = static_cast<float>(n->Get<ui::Text>()->FontSize()) * p->scale.y;
    // The check leaves 8% of slack, so the smallest size that passes is 12.88 pixels at a height
    // of 540 and 25.76 at 1080.
    EXPECT_GE(pixels, minimum * 0.92f) << name << " is " << pixels << " pixels high";
    PixelRect r = p->rect;
    EXPECT_TRUE(r.x >= 0 && r.x + r.width <= static_cast<float>(s.width)) << name;
  }
}

// The boost column keeps one distance from the right edge in canvas units
// (pixels in proportion to the screen's height) at every aspect ratio; each
// label sits on its backing, clear of its own circle and of the next one.
TEST(HudTest, TheBoostColumnKeepsItsPlaceFromTheRightEdge) {
  // Collects the gaps of all three screens. It lives outside the loop so that every later gap is
  // compared with the first one, boost 0 at 960 x 540.
  std::vector<float> gaps;
  for (Screen s : {Screen{960, 540}, Screen{1280, 720}, Screen{2340, 1080}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ScreenInfo screen{s.width, s.height, 204};
    HeadlessMatch m(screen);
    m.Element(hud::kBoostsMenu)->SetActive(true);
    // Pixels per canvas unit: 1 at a height of 540, 2 at 1080. The width plays no part, which is
    // what lets a wide phone be compared with the small window.
    const float unit = static_cast<float>(s.height) / 540;
    auto rect = [&](const std::string& name) {
      auto p = ui::Place(*m.Element(name), screen);
      EXPECT_TRUE(p.has_value()) << name;
      return p ? p->rect : PixelRect{};
    };
    auto apart = [](const PixelRect& a, const PixelRect& b) {
      return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (int k = 0; k < 3; ++k) {
      PixelRect button = rect(hud::Indexed(hud::kBoostButtonPrefix, k));
      PixelRect back = rect(hud::Indexed(hud::kBoostLabelBackPrefix, k));
      PixelRect label = rect(hud::Indexed(hud::kBoostLabelPrefix, k));
      // Dividing by the unit makes screens comparable. On 2340 x 1080, a button whose right edge
      // is at 2260 leaves 80 pixels, or 40 units, the same as 40 pixels on 960 x 540.
      float gap = (static_cast<float>(s.width) - (button.x + button.width)) / unit;
      gaps.push_back(gap);
      EXPECT_NEAR(gap, gaps.front(), 0.5f) << "boost " << k;
      EXPECT_TRUE(apart(back, button)) << "boost " << k << "'s label lies on its circle";
      // Two opposite corners are enough to show that one upright rectangle lies in another. They
      // are taken one pixel inwards, so a label flush with its backing's edge still passes.
      EXPECT_TRUE(back.Contains({label.x + 1, label.y + 1}) && back.Contains({label.x + label.width - 1, label.y + label.height - 1}));
      EXPECT_GE(back.x, 0);
      EXPECT_LE(back.x + back.width, static_cast<float>(s.width));
      // The last boost has no button after it to compare with.
      if (k < 2) {
        EXPECT_TRUE(apart(back, rect(hud::Indexed(hud::kBoostButtonPrefix, k + 1)))) << "boost " << k;
      }
      // The backing is drawn, under a label the size of the read-outs'.
      EXPECT_GT(m.Element(hud::Indexed(hud::kBoostLabelBackPrefix, k))->Get<ui::Image>()->GetColor().a, 0.5f);
    }
  }
  // Close to the edge, never in the pause button's corner.
  EXPECT_GT(gaps.front(), 20);
  // Testing the first gap covers the others, as each was held to within half a unit of it above.
  EXPECT_LT(gaps.front(), 80);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(Screen{960, 540}, Screen{1280, 720}, Screen{2340, 1080}),
                         [](const auto& info) {
                           // Names each run by its size, such as "2340x1080", instead of by its
                           // index. GoogleTest accepts only letters, digits and underscores here,
                           // and the names must differ from one another.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Goes through the names the picture list itself reports, so a newly listed picture is tested
// without a change here.
TEST(PictureTest, EveryPictureIsPaintedOnceAndUnknownNamesFindNothing) {
  for (const std::string& name : PictureNames()) {
    ImageRef picture = FindPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->Empty()) << name;
    // Painted once and shared.
    EXPECT_EQ(FindPicture(name), picture) << name;
    // Something is on it.
    int opaque = 0;
    // Every fourth byte from offset 3 is a pixel's alpha. The comparison adds 1 for each pixel
    // above 24 of 255, so a picture with nothing but the faintest traces counts as blank.
    for (std::size_t i = 3; i < picture->Rgba().size(); i += 4) opaque += picture->Rgba()[i] > 24;
    EXPECT_GT(opaque, 0) << name;
  }
  EXPECT_EQ(FindPicture("Hud/NoSuchPicture"), nullptr);
  EXPECT_EQ(FindPicture(""), nullptr);
}

// The group is the level divided by five, rounded down and held between 0 and 6: 14 gives 2, 29
// gives 5, and 80 would give 16 but stops at 6.
TEST(RankBadgeTest, FiveRanksShareABadgeAndLevelsOutsideTheTableClamp) {
  struct Case {
    int level, group;
  };
  for (Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{14, 2}, Case{15, 3}, Case{29, 5},
                 Case{30, 6}, Case{33, 6}, Case{80, 6}}) {
    EXPECT_EQ(RankBadgeGroup(c.level), c.group) << "level " << c.level;
  }
  RankBadgeImages badges;
  // There is one entry per rank name, so badges are looked up by level and not by group. Levels 1
  // and 4 then share a picture, while 4 and 5 lie on either side of a group boundary.
  ASSERT_EQ(badges.Count(), kRankNames.size());
  EXPECT_EQ(badges.Get(1), badges.Get(4));
  EXPECT_NE(badges.Get(4), badges.Get(5));
  EXPECT_EQ(badges.Get(-5), badges.Get(0));
  EXPECT_EQ(badges.Get(500), badges.Get(33));
  // Compares the pixels of neighbouring groups, not the pointers, so two separately drawn badges
  // that look alike would fail. The bound keeps group + 1 inside the table.
  for (int group = 0; group + 1 < kRankBadgeGroups; ++group) {
    EXPECT_NE(DrawRankBadge(group)->Rgba(), DrawRankBadge(group + 1)->Rgba()) << "groups " << group << " and " << group + 1;
  }
}

TEST(VersusScreenTest, ShowsBothSidesRankBadges) {
  HeadlessMatch m({960, 540, 204}, std::nullopt, false);
  Game& game = m.GetGame();
  game.LoadGame(0);
  m.Frames(3);
  // The rest relies on the loaded game being in mode 0, so the test stops here if the three frames
  // did not get it there.
  ASSERT_EQ(m.State().GameMode, 0);
  // Set before BeginGame is sent, so that the versus screen is filled with this level. Level 23 is
  // in badge group 4 and the player's level 1 in group 0, so swapped sides would show.
  game.OpponentLevel = 23;
  game.GetNode().Send("BeginGame", 1);
  m.Frames(1);
  EXPECT_TRUE(m.Element(hud::kVersusMenu)->ActiveSelf());
  EXPECT_EQ(m.Element(hud::kVersusBadgeOpp)->Get<ui::Image>()->Texture(), game.RankBadges.Get(23));
  // A fresh player is level 1.
  EXPECT_EQ(m.Element(hud::kVersusBadgeYou)->Get<ui::Image>()->Texture(), game.RankBadges.Get(1));
  // The label is the rank's name followed by the level in brackets, so both parts have to follow
  // OpponentLevel.
  EXPECT_EQ(m.Element(hud::kVersusRankOpp)->Get<ui::Text>()->Content(), GetRankName(23) + " (23)");
}

}  // namespace
}  // namespace kv::look_test
