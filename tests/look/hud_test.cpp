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

namespace kv::look_test {
namespace {

enum class Kind { Menu, Picture, Text, Button };

struct Expected {
  const char* name;
  Kind kind;
};

// What the match controller finds by name (and what it does with it).
const std::vector<Expected> kMatchElements = {
    {"ScoreMenu", Kind::Menu},          {"ScoreBox", Kind::Picture},         {"ScoreNameLeft", Kind::Text},
    {"ScoreNameRight", Kind::Text},     {"ScoreFontLeft", Kind::Text},       {"ScoreFontRight", Kind::Text},
    {"ScoreFlagLeft", Kind::Picture},   {"ScoreFlagRight", Kind::Picture},   {"ScoreFlagCoverLeft", Kind::Picture},
    {"ScoreFlagCoverRight", Kind::Picture}, {"ScoreCenterMiddleMenu", Kind::Menu}, {"TimerFont", Kind::Text},
    {"ScoreMeter", Kind::Picture},      {"ScoreMeterBarGreen", Kind::Picture}, {"ScoreMeterBarMulti", Kind::Picture},
    {"ScoreMeterDark", Kind::Picture},  {"ScoreDistance", Kind::Picture},    {"ScoreDistanceText", Kind::Text},
    {"ScoreWind", Kind::Picture},       {"ScoreWindText", Kind::Text},       {"ScoreWindArrow", Kind::Picture},
    {"BoostsMenu", Kind::Menu},         {"Boosts0", Kind::Button},           {"Boosts1", Kind::Button},
    {"Boosts2", Kind::Button},          {"BoostsUsed0", Kind::Picture},      {"BoostsXs0", Kind::Picture},
    {"CountdownMenu", Kind::Menu},      {"Countdown1", Kind::Picture},       {"Countdown2", Kind::Picture},
    {"Countdown3", Kind::Picture},      {"BarsMenu", Kind::Menu},            {"BarsTop", Kind::Picture},
    {"BarsBottom", Kind::Picture},      {"PauseMenu", Kind::Menu},           {"Pause", Kind::Button},
    {"WaitPopupMenu", Kind::Menu},      {"WaitPopup", Kind::Picture},        {"OvertimePopupMenu", Kind::Menu},
    {"OvertimePopup", Kind::Picture},   {"VersusMenu", Kind::Menu},          {"VersusFlagYou", Kind::Picture},
    {"VersusFlagOpp", Kind::Picture},   {"VersusNameYou", Kind::Text},       {"VersusNameOpp", Kind::Text},
    {"VersusRankYou", Kind::Text},      {"VersusRankOpp", Kind::Text},       {"VersusBadgeYou", Kind::Picture},
    {"VersusBadgeOpp", Kind::Picture},
};

TEST(HudTest, EveryElementTheMatchDrivesIsThereAsItExpects) {
  HeadlessMatch m;
  for (const Expected& e : kMatchElements) {
    Node* n = m.Element(e.name);
    ASSERT_NE(n, nullptr) << e.name;
    switch (e.kind) {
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
  EXPECT_EQ(m.Element("ScoreMeterBarGreen")->Get<ui::RectTransform>()->Pivot().y, 0);
  EXPECT_EQ(m.Element("ScoreMeterBarMulti")->Get<ui::RectTransform>()->Pivot().y, 1);
  EXPECT_EQ(m.Element("ScoreMeterDark")->Get<ui::RectTransform>()->Pivot().y, 1);
}

struct Screen {
  int width, height;
};

class HudLayout : public ::testing::TestWithParam<Screen> {};

// With the score board, the boosts and the pause button shown: each is on
// the screen, the blocks do not overlap, and every text is at least 14
// pixels on the small window (and grows with the screen's height).
TEST_P(HudLayout, TheHudFitsAndReads) {
  Screen s = GetParam();
  ScreenInfo screen{s.width, s.height, 204};
  HeadlessMatch m(screen);
  for (const char* menu : {"ScoreMenu", "BoostsMenu", "PauseMenu"}) m.Element(menu)->SetActive(true);
  for (const char* name : {"ScoreFlagCoverLeft", "BoostsUsed0"}) m.Element(name)->SetActive(true);
  auto place = [&](const char* name) {
    auto p = ui::Place(*m.Element(name), screen);
    EXPECT_TRUE(p.has_value()) << name;
    return p ? p->rect : PixelRect{};
  };
  const char* blocks[] = {"ScoreBox", "ScoreMeter", "ScoreDistance", "ScoreWind", "Boosts0", "Boosts1", "Boosts2",
                          "Pause"};
  std::vector<PixelRect> rects;
  for (const char* name : blocks) {
    PixelRect r = place(name);
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << name;
    EXPECT_LE(r.y + r.height, static_cast<float>(s.height)) << name;
    rects.push_back(r);
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const PixelRect &a = rects[i], &b = rects[j];
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << blocks[i] << " overlaps " << blocks[j];
    }
  }
  float minimum = 14.0f * static_cast<float>(s.height) / 540;
  for (const char* name : {"ScoreNameLeft", "ScoreFontLeft", "TimerFont", "ScoreDistanceText", "ScoreDistanceLabel",
                           "ScoreWindText", "ScoreWindLabel"}) {
    Node* n = m.Element(name);
    auto p = ui::Place(*n, screen);
    ASSERT_TRUE(p.has_value()) << name;
    float pixels = static_cast<float>(n->Get<ui::Text>()->FontSize()) * p->scale.y;
    EXPECT_GE(pixels, minimum * 0.92f) << name << " is " << pixels << " pixels high";
    PixelRect r = p->rect;
    EXPECT_TRUE(r.x >= 0 && r.x + r.width <= static_cast<float>(s.width)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(Screen{960, 540}, Screen{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(PictureTest, EveryPictureIsPaintedOnceAndUnknownNamesFindNothing) {
  for (const std::string& name : PictureNames()) {
    ImageRef picture = FindPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->Empty()) << name;
    // Painted once and shared.
    EXPECT_EQ(FindPicture(name), picture) << name;
    // Something is on it.
    int opaque = 0;
    for (std::size_t i = 3; i < picture->Rgba().size(); i += 4) opaque += picture->Rgba()[i] > 24;
    EXPECT_GT(opaque, 0) << name;
  }
  EXPECT_EQ(FindPicture("Hud/NoSuchPicture"), nullptr);
  EXPECT_EQ(FindPicture(""), nullptr);
}

TEST(RankBadgeTest, FiveRanksShareABadgeAndLevelsOutsideTheTableClamp) {
  struct Case {
    int level, group;
  };
  for (Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{14, 2}, Case{15, 3}, Case{29, 5},
                 Case{30, 6}, Case{33, 6}, Case{80, 6}}) {
    EXPECT_EQ(RankBadgeGroup(c.level), c.group) << "level " << c.level;
  }
  RankBadgeImages badges;
  ASSERT_EQ(badges.Count(), kRankNames.size());
  EXPECT_EQ(badges.Get(1), badges.Get(4));
  EXPECT_NE(badges.Get(4), badges.Get(5));
  EXPECT_EQ(badges.Get(-5), badges.Get(0));
  EXPECT_EQ(badges.Get(500), badges.Get(33));
  for (int group = 0; group + 1 < kRankBadgeGroups; ++group) {
    EXPECT_NE(DrawRankBadge(group)->Rgba(), DrawRankBadge(group + 1)->Rgba()) << "groups " << group << " and " << group + 1;
  }
}

TEST(VersusScreenTest, ShowsBothSidesRankBadges) {
  HeadlessMatch m({960, 540, 204}, std::nullopt, false);
  Game& game = m.GetGame();
  game.LoadGame(0);
  m.Frames(3);
  ASSERT_EQ(m.State().GameMode, 0);
  game.OpponentLevel = 23;
  game.GetNode().Send("BeginGame", 1);
  m.Frames(1);
  EXPECT_TRUE(m.Element("VersusMenu")->ActiveSelf());
  EXPECT_EQ(m.Element("VersusBadgeOpp")->Get<ui::Image>()->Texture(), game.RankBadges.Get(23));
  // A fresh player is level 1.
  EXPECT_EQ(m.Element("VersusBadgeYou")->Get<ui::Image>()->Texture(), game.RankBadges.Get(1));
  EXPECT_EQ(m.Element("VersusRankOpp")->Get<ui::Text>()->Content(), GetRankName(23) + " (23)");
}

}  // namespace
}  // namespace kv::look_test
