// The equipment screen: the stats of the ball on show, its bars and check
// mark, equipping as it is shown, the diamond ball's look, the choice kept
// in the save store, and the turning ball on show.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "career/equipment.h"
#include "engine/render/mesh_renderer.h"
#include "match/frame_names.h"
#include "match/hud_names.h"
#include "platform/temporary_directory.h"
#include "storage/saver.h"
#include "tests/match/match_fixture.h"

namespace kv::match_test {
namespace {

// The game in the menus with the app's own screens.
class EquipmentGame : public MatchGame {
 public:
  explicit EquipmentGame(std::filesystem::path dataDirectory = {}) : MatchGame(Options(std::move(dataDirectory))) {
    Frames(2);
    GetGame().LoadGame(0);
    EXPECT_TRUE(RunUntil([this] { return State().GameMode == 0 && !State().LoadingGame; }, 400));
  }
  void Open() {
    GetGame().ResetCurrent();
    GetGame().Links().screens.ShowEquipment(0);
  }
  void Press(std::string_view name) { GetGame().ButtonWasPressed(std::string(name)); }
  bool Shown(std::string_view name) {
    Node* n = Element(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->ActiveSelf();
  }
  std::vector<std::string> Values() {
    std::vector<std::string> values;
    for (int s = 0; s < frame::kEquipmentStats; ++s) {
      Node* n = Element(hud::Indexed(frame::kEquipmentStatValuePrefix, s));
      auto* t = n ? n->Get<ui::Text>() : nullptr;
      values.push_back(t ? t->Content() : "<none>");
    }
    return values;
  }
  float Bar(int stat) { return Element(hud::Indexed(frame::kEquipmentFillPrefix, stat))->LocalScale().x; }
  std::vector<int> Checked() {
    std::vector<int> checked;
    for (int i = 0; i < frame::kEquipmentItems; ++i) {
      if (Shown(hud::Indexed(frame::kEquipmentCheckPrefix, i))) checked.push_back(i);
    }
    return checked;
  }
  ImageRef BallOnShowTexture() {
    Node* ball = GetEngine().GetScene().Find(std::string(frame::kEquipmentBall));
    Node* mesh = ball ? ball->FindChild("EquipmentBallMesh") : nullptr;
    auto* r = mesh ? mesh->Get<MeshRenderer>() : nullptr;
    return r && r->material ? r->material->mainTexture : nullptr;
  }
  Saver& GetSaver() { return App().GetSaver(); }

 private:
  static MatchOptions Options(std::filesystem::path dataDirectory) {
    MatchOptions o;
    o.mode = std::nullopt;
    o.dataDirectory = std::move(dataDirectory);
    return o;
  }
};

TEST(EquipmentScreenTest, AFreshSaveShowsAndEquipsTheFirstBall) {
  EquipmentGame m;
  m.Open();
  Game& g = m.GetGame();
  EXPECT_TRUE(m.Shown(frame::kEquipmentMenu));
  EXPECT_FALSE(m.Shown(frame::kMainMenu));
  EXPECT_EQ(m.Values(), (std::vector<std::string>{"10", "10", "10"}));
  EXPECT_FLOAT_EQ(m.Bar(0), 0.01f);
  EXPECT_FLOAT_EQ(g.PowerYou, 0.01f);
  EXPECT_FLOAT_EQ(g.YourAccuracy, 0.01f);
  EXPECT_NEAR(g.YourResistance, 0.9934f, 1e-6f);
  EXPECT_EQ(m.Checked(), std::vector<int>{0});
  for (int i = 0; i < frame::kEquipmentItems; ++i) {
    EXPECT_FALSE(m.Shown(hud::Indexed(frame::kEquipmentUnlockBadgePrefix, i))) << i;
  }
  // The diamond group's header and button.
  auto* header = m.Element(hud::Indexed(frame::kEquipmentHeaderTextPrefix, 4))->Get<ui::Text>();
  EXPECT_EQ(header->Content(), "DIAMOND");
  EXPECT_EQ(header->GetColor(), m.GetMenus().Colors().at(0).color);
  auto* sprite = m.Element(frame::kEquipmentButtonDiamondSprite)->Get<ui::Image>();
  auto* button = m.Element(hud::Indexed(frame::kEquipmentButtonPrefix, kDiamondItem))->Get<ui::Image>();
  EXPECT_EQ(button->Texture(), sprite->Texture());
  // The ball on show wears the first ball's look.
  EXPECT_EQ(m.BallOnShowTexture(), g.Equipment[0].Items[0].Texture.at(0));
}

TEST(EquipmentScreenTest, PickingABallShowsItsStatsAndEquipsItAtOnce) {
  struct Case {
    int item;
    std::vector<std::string> values;
    float power, accuracy, resistance;
  };
  const std::vector<Case> cases = {
      {7, {"780", "720", "700"}, 0.78f, 0.72f, 0.538f},
      {10, {"1000", "1000", "1000"}, 1.0f, 1.0f, 0.34f},
      {1, {"240", "250", "300"}, 0.24f, 0.25f, 0.802f},
  };
  EquipmentGame m;
  m.Open();
  for (const Case& c : cases) {
    m.Press("EquipmentButton" + std::to_string(c.item));
    Game& g = m.GetGame();
    EXPECT_TRUE(m.Shown(frame::kEquipmentMenu)) << c.item;
    EXPECT_EQ(m.Values(), c.values) << c.item;
    EXPECT_FLOAT_EQ(m.Bar(0), c.power) << c.item;
    EXPECT_FLOAT_EQ(m.Bar(1), c.accuracy) << c.item;
    EXPECT_NEAR(g.PowerYou, c.power, 1e-6f) << c.item;
    EXPECT_NEAR(g.YourAccuracy, c.accuracy, 1e-6f) << c.item;
    EXPECT_NEAR(g.YourResistance, c.resistance, 1e-6f) << c.item;
    EXPECT_EQ(m.GetSaver().GetInt("CurrentEquipment0"), c.item);
    EXPECT_EQ(m.Checked(), std::vector<int>{c.item});
    ImageRef look = c.item == kDiamondItem ? DiamondBallTexture() : g.Equipment[0].Items[c.item].Texture.at(0);
    EXPECT_EQ(g.Look.ballTexture, look) << c.item;
    EXPECT_EQ(m.BallOnShowTexture(), look) << c.item;
  }
  // Back in the main menu and in again: the last ball picked.
  m.Press(frame::kEquipmentBack);
  m.Frames(2);
  EXPECT_FALSE(m.Shown(frame::kEquipmentMenu));
  m.Press("MainEquipment");
  EXPECT_TRUE(m.Shown(frame::kEquipmentMenu));
  EXPECT_EQ(m.Values(), (std::vector<std::string>{"240", "250", "300"}));
}

// Each item button shows its ball in the look it wears on show: a point on
// the leather of each button's picture has the colour of its own ball's
// surface there (as lit alike on every button), nearer to it than to any
// other ball's, and the picture is transparent round the ball.
TEST(EquipmentScreenTest, TheItemButtonsShowTheBallsInTheirLooks) {
  EquipmentGame m;
  m.Open();
  const auto& items = m.GetGame().Equipment[0].Items;
  auto look = [&](std::size_t i) { return i == kDiamondItem ? DiamondBallTexture() : items[i].Texture.at(0); };
  // Above the laces, towards a tip: the pixel, and the same spot of a look
  // (the texels round it, as a picture of it blends them).
  constexpr float kAlong = 0.45f, kUp = 0.5f;
  const int px = static_cast<int>(kBallPictureWidth * (0.5f + 0.46f * kAlong));
  const int py = static_cast<int>(kBallPictureHeight * (0.5f - 0.40f * kUp));
  auto colour = [](Color c) { return Vec3{c.r, c.g, c.b}; };
  auto lookAt = [&](const Image& l) {
    const float w = std::sqrt(1 - kAlong * kAlong - kUp * kUp);
    const float u = std::atan2(kUp, -w) / (2 * std::numbers::pi_v<float>);
    const float v = std::acos(kAlong) / std::numbers::pi_v<float>;
    const int x = static_cast<int>(u * static_cast<float>(l.width) - 0.5f);
    const int y = static_cast<int>(v * static_cast<float>(l.height) - 0.5f);
    return (colour(l.Pixel(x, y)) + colour(l.Pixel(x + 1, y)) + colour(l.Pixel(x, y + 1)) +
            colour(l.Pixel(x + 1, y + 1))) * 0.25f;
  };
  std::vector<Vec3> shown, surfaces;
  float shownSum = 0, surfaceSum = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* image = m.Element("EquipmentButtonBalls" + std::to_string(i))->Get<ui::Image>();
    ASSERT_NE(image, nullptr) << i;
    ASSERT_EQ(image->Texture(), items[i].Picture) << i;
    const Image& picture = *image->Texture();
    EXPECT_EQ(picture.Pixel(0, 0).a, 0) << i;
    EXPECT_EQ(picture.Pixel(px, py).a, 1) << i;
    shown.push_back(colour(picture.Pixel(px, py)));
    surfaces.push_back(lookAt(*look(i)));
    shownSum += shown.back().Magnitude();
    surfaceSum += surfaces.back().Magnitude();
  }
  // The light darkens or brightens that spot the same on every button.
  const float light = shownSum / surfaceSum;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::size_t nearest = items.size();
    float best = 1e9f;
    for (std::size_t j = 0; j < items.size(); ++j) {
      const float d = (shown[i] - surfaces[j] * light).Magnitude();
      if (d < best) best = d, nearest = j;
    }
    EXPECT_EQ(nearest, i);
  }
}

TEST(EquipmentScreenTest, TheChoiceIsKeptAcrossARestart) {
  TemporaryDirectory dir;
  {
    EquipmentGame m(dir.Path());
    m.Open();
    m.Press("EquipmentButton7");
  }
  EquipmentGame m(dir.Path());
  EXPECT_EQ(m.GetGame().ItemVisible.at(0), 7);
  EXPECT_NEAR(m.GetGame().YourResistance, 0.538f, 1e-6f);
  m.Open();
  EXPECT_EQ(m.Values(), (std::vector<std::string>{"780", "720", "700"}));
  EXPECT_EQ(m.Checked(), std::vector<int>{7});
}

TEST(EquipmentScreenTest, AStoredTierCountsInMatchesButNotOnTheScreen) {
  EquipmentGame m;
  m.GetSaver().Set("CurrentEquipment0", 1);
  m.GetSaver().Set("CurrentTier0", 2);
  m.Open();
  EXPECT_EQ(m.Values()[0], "240");
  EXPECT_FLOAT_EQ(m.Bar(0), 0.24f);
  EXPECT_NEAR(m.GetGame().PowerYou, 0.86f, 1e-6f);
  EXPECT_EQ(m.GetSaver().GetInt("CurrentTier0"), 2);
}

TEST(EquipmentScreenTest, StatsShownRoundHalvesToEven) {
  // Halves that floats hold exactly: 62.5 and 187.5.
  EXPECT_EQ(Game::ShownStat(0.0625f), 62);
  EXPECT_EQ(Game::ShownStat(0.1875f), 188);
  EXPECT_EQ(Game::ShownStat(0.24f), 240);
  EXPECT_EQ(Game::ShownStat(1.0f), 1000);
}

TEST(EquipmentScreenTest, TheBallOnShowTurnsWhileTheScreenShows) {
  EquipmentGame m;
  Node* ball = m.GetEngine().GetScene().Find(std::string(frame::kEquipmentBall));
  ASSERT_NE(ball, nullptr);
  m.Frames(2);
  EXPECT_FALSE(ball->ActiveSelf());
  m.Open();
  m.Frames(2);
  EXPECT_TRUE(ball->ActiveSelf());
  Quat before = ball->Rotation();
  m.Frames(60);
  // 15 degrees a second about the world's vertical (the menus' camera it
  // hangs from sways a little as well).
  EXPECT_NEAR(Quat::Angle(before, ball->Rotation()), 15.0f, 2.0f);
  m.Press(frame::kEquipmentBack);
  m.Frames(2);
  EXPECT_FALSE(ball->ActiveSelf());
}

}  // namespace
}  // namespace kv::match_test
