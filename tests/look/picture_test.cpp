// A known frame of a match drawn offscreen: what must be where on screen.
// The frame is the one `kickvale --play -1 --seed 7 --screenshot ... --at 5`
// writes: play is on, the camera stands behind the player's tee.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/png.h"
#include "look_fixture.h"
#include "sim/ball_physics.h"
#include "match/hud_names.h"

namespace kv::look_test {
namespace {

constexpr int kWidth = 960, kHeight = 540;

bool Yellow(Color c) { return c.r >= 0.55f && c.g >= 0.4f && c.b <= 0.35f && c.r - c.b >= 0.3f; }
bool Green(Color c) { return c.g > 0.15f && c.g > c.r + 0.05f && c.g > c.b + 0.05f; }

// Whether the pixel at p or one of its eight neighbours passes: the posts
// are a few pixels thick and land between pixel centres.
template <typename Test>
bool Near(const Image& image, Vec2 p, Test test) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (test(ScreenPixel(image, p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)))) return true;
    }
  }
  return false;
}

bool Covered(const std::vector<PixelRect>& hud, Vec2 p) {
  for (const PixelRect& r : hud) {
    if (r.Contains(p)) return true;
  }
  return false;
}

class MatchPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    match_ = new WindowedMatch(kWidth, kHeight);
    match_->RunTo(5);
    frame_ = new Image(match_->Frame());
    // Kept for a person to look at when a check fails.
    std::filesystem::create_directories(KICKVALE_TEST_PICTURES);
    WritePng(std::filesystem::path(KICKVALE_TEST_PICTURES) / "look_match_frame.png", *frame_);
  }
  static void TearDownTestSuite() {
    delete frame_;
    delete match_;
    frame_ = nullptr;
    match_ = nullptr;
  }

  Vec2 OnScreen(Vec3 world) const {
    Vec3 p = match_->MainCamera().WorldToScreenPoint(world, {kWidth, kHeight});
    EXPECT_GT(p.z, 0) << "behind the camera";
    return {p.x, p.y};
  }
  // The screen rectangles of the score board's shown pictures.
  std::vector<PixelRect> HudRects() const {
    std::vector<PixelRect> rects;
    ScreenInfo screen{kWidth, kHeight, 204};
    for (const std::string& name :
         {std::string(hud::kScoreBox), std::string(hud::kScoreMeter), std::string(hud::kScoreDistance),
          std::string(hud::kScoreWind), hud::Indexed(hud::kBoostButtonPrefix, 0),
          hud::Indexed(hud::kBoostButtonPrefix, 1), hud::Indexed(hud::kBoostButtonPrefix, 2),
          std::string(hud::kPauseButton)}) {
      Node* n = match_->Element(name);
      if (!n || !n->ActiveInHierarchy()) continue;
      if (auto place = ui::Place(*n, screen)) rects.push_back(place->rect);
    }
    return rects;
  }

  static WindowedMatch* match_;
  static Image* frame_;
};

WindowedMatch* MatchPicture::match_ = nullptr;
Image* MatchPicture::frame_ = nullptr;

TEST_F(MatchPicture, TheGoalIsYellowWhereItStandsOnScreen) {
  using P = BallPhysics;
  std::vector<PixelRect> hud = HudRects();
  std::vector<Vec3> samples;
  for (int k = 0; k <= 16; ++k) samples.push_back({-2.1f + 4.2f * static_cast<float>(k) / 16, P::kCrossbarY, P::kGoalZ});
  for (float x : {-P::kUprightX, P::kUprightX}) {
    for (int k = 0; k <= 8; ++k) samples.push_back({x, P::kCrossbarY + 0.4f + 3 * static_cast<float>(k) / 8, P::kGoalZ});
  }
  int seen = 0, yellow = 0;
  for (Vec3 world : samples) {
    Vec2 p = OnScreen(world);
    if (Covered(hud, p) || p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
    ++seen;
    if (Near(*frame_, p, Yellow)) ++yellow;
  }
  ASSERT_GE(seen, 20) << "most of the goal should be in view";
  EXPECT_GE(yellow, seen * 9 / 10) << yellow << " of " << seen << " samples on the posts are yellow";
}

TEST_F(MatchPicture, TheFieldIsGreenBelowTheHorizon) {
  using P = BallPhysics;
  float cameraZ = match_->MainCamera().GetNode().Position().z;
  float horizon = OnScreen({0, P::kGroundY, cameraZ + 900}).y;
  std::vector<PixelRect> hud = HudRects();
  int seen = 0, green = 0;
  // Between the painted lines, clear of the balls and their tees.
  for (float dz : {3.0f, 6.5f, 10.5f}) {
    for (float x : {-4.0f, -1.5f, -0.9f, 0.9f, 1.5f, 4.0f}) {
      Vec2 p = OnScreen({x, P::kGroundY, cameraZ + dz});
      EXPECT_LT(p.y, horizon);
      if (Covered(hud, p)) continue;
      ++seen;
      if (Green(ScreenPixel(*frame_, p.x, p.y))) ++green;
    }
  }
  ASSERT_GE(seen, 12);
  EXPECT_GE(green, seen * 8 / 10) << green << " of " << seen << " field samples are green";
}

TEST_F(MatchPicture, TheHudShowsTheClockTheScoresAndTheWind) {
  ASSERT_TRUE(match_->Element(hud::kScoreMenu)->ActiveSelf());
  auto textOf = [&](const char* name) -> const ui::Text& { return *match_->Element(name)->Get<ui::Text>(); };
  const std::string clock = textOf("TimerFont").Content();
  ASSERT_EQ(clock.size(), 3u) << clock;
  EXPECT_EQ(clock[0], ':');
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(clock[1])) && std::isdigit(static_cast<unsigned char>(clock[2])));
  // The player has not kicked; the simulated opponent may have scored.
  EXPECT_EQ(textOf("ScoreFontLeft").Content(), "0");
  EXPECT_EQ(textOf("ScoreFontRight").Content(), std::to_string(match_->App().GetMatch()->GetGame().OppScore));
  EXPECT_FALSE(textOf("ScoreWindText").Content().empty());
  EXPECT_TRUE(match_->Element(hud::kScoreWindArrow)->ActiveInHierarchy());
  // Each of them is drawn: light glyphs over the dark board.
  for (const char* name : {"TimerFont", "ScoreFontLeft", "ScoreFontRight", "ScoreWindText", "ScoreDistanceText"}) {
    const ui::TextLayout& layout = textOf(name).LastLayout();
    ASSERT_FALSE(layout.glyphs.empty()) << name;
    int bright = 0;
    for (const ui::TextLayout::PlacedGlyph& g : layout.glyphs) {
      for (float y = g.rect.y; y < g.rect.y + g.rect.height; y += 1) {
        for (float x = g.rect.x; x < g.rect.x + g.rect.width; x += 1) {
          if (Luminance(ScreenPixel(*frame_, x, y)) > 0.75f) ++bright;
        }
      }
    }
    EXPECT_GE(bright, 12) << name << " shows no light glyph pixels";
  }
}

}  // namespace
}  // namespace kv::look_test
