// What the scene shows of the match controller's look values (Game::Look)
// and of its events: materials, rain, flags, shadows, trails, the bursts
// of a kick and of a judged kick, the fireworks, the fires, and the HUD's
// decorations fading with their read-outs. Headless: the scene is the same.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "look_fixture.h"
#include "sim/ball_physics.h"
#include "match/hud_names.h"

namespace kv::look_test {
namespace {

MaterialRef MaterialOf(LookGame& m, std::string_view node) {
  Node* n = m.Find(node);
  auto* r = n ? n->Get<MeshRenderer>() : nullptr;
  return r ? r->material : nullptr;
}

ParticleSystem& Particles(LookGame& m, std::string_view node) { return *m.Find(node)->Get<ParticleSystem>(); }

TEST(LookBindingTest, TheLookValuesReachTheScene) {
  HeadlessMatch m;
  m.RunTo(3);
  Game& game = m.GetGame();
  MatchLook& look = game.Look;
  MaterialRef dryField = MaterialOf(m, "Field");
  MaterialRef rainSky = MaterialOf(m, "SkyDome");
  ASSERT_TRUE(dryField && rainSky);

  // Values the match sets once, and values it keeps changing (the wind,
  // the shadows): each frame the scene shows what they are after the
  // match's step.
  look.wetField = true;
  look.rainDrops = 300;
  look.rainBounce = -20;  // below the seed that rains: none
  look.rainPool = 120;
  look.trailYou = 0.5f;
  m.Frames(1);
  EXPECT_NE(MaterialOf(m, "Field"), dryField) << "the wet field";
  EXPECT_TRUE(m.Find("FieldSheen")->ActiveSelf());
  EXPECT_FLOAT_EQ(Particles(m, "RainDrops").emissionRate, 300);
  EXPECT_FLOAT_EQ(Particles(m, "RainBounce").emissionRate, 0);
  EXPECT_FLOAT_EQ(Particles(m, "RainPool").emissionRate, 120);
  MaterialRef flag = game.FlagL->FindChild("Cloth")->Get<MeshRenderer>()->material;
  EXPECT_FLOAT_EQ(flag->GetFloat("_WindEdgeFlutter"), look.windEdgeFlutter);
  EXPECT_FLOAT_EQ(flag->GetFloat("_WindEdgeFlutterFreqScale"), look.windEdgeFlutterFreqScale);
  EXPECT_EQ(flag->GetVector("_Wind"), look.wind);
  // Both corner flags share the one material.
  EXPECT_EQ(game.FlagR->FindChild("Cloth")->Get<MeshRenderer>()->material, flag);
  // The ball rests on its tee: its shadows show at the strength the match
  // gives them, both the same.
  float shadow = MaterialOf(m, "Shadow")->color.a;
  EXPECT_GT(shadow, 0);
  EXPECT_FLOAT_EQ(shadow, 0.3f * Clamp01(look.shadowOpacityYou));
  EXPECT_EQ(MaterialOf(m, "Shadow2")->color.a, shadow);
  EXPECT_FLOAT_EQ(game.Ball->Get<TrailRenderer>()->time, 0.5f);

  look.wetField = false;
  look.rainSky = false;
  m.Frames(1);
  EXPECT_EQ(MaterialOf(m, "Field"), dryField);
  EXPECT_FALSE(m.Find("FieldSheen")->ActiveSelf());
  EXPECT_NE(MaterialOf(m, "SkyDome"), rainSky) << "the clear night";
  look.rainSky = true;
  m.Frames(1);
  EXPECT_EQ(MaterialOf(m, "SkyDome"), rainSky);
}

TEST(LookBindingTest, KicksPuffAtTheTeeAndJudgedKicksBurstAtTheGoalInTheirColour) {
  HeadlessMatch m({960, 540, 204}, 0.9f);
  Game& game = m.GetGame();
  ParticleSystem& puff = Particles(m, "KickParticle");
  ParticleSystem& burst = Particles(m, "ParticlesYou");
  // Until the bot's first kick is judged.
  bool puffed = false;
  for (int frame = 0; frame < 60 * 12 && !game.ResultIn; ++frame) {
    m.Frames(1);
    if (game.Kicked && !puffed) {
      // The puff goes up from the frame after the kick.
      puffed = true;
      m.Frames(1);
      EXPECT_FALSE(puff.Particles().empty());
      EXPECT_LT(Distance(puff.GetNode().Position(), game.TeeYou->Position()), 1e-3f);
    }
  }
  ASSERT_TRUE(puffed && game.ResultIn) << "the bot kicked and the kick was judged";
  m.Frames(1);
  ASSERT_FALSE(burst.Particles().empty());
  Vec3 at = game.Look.particlesYouAt;
  EXPECT_FLOAT_EQ(at.z, 46.7f);
  EXPECT_LT(Distance(burst.GetNode().Position(), at), 1e-3f);
  EXPECT_EQ(burst.startColor, game.Look.particlesYou);
}

TEST(LookBindingTest, FireworksGoUpAtTheirHeightsInTheirColours) {
  HeadlessMatch m;
  m.RunTo(3);
  Game& game = m.GetGame();
  game.TriggerFireworks();
  m.Frames(2);
  Node* fireworks = m.Find("Fireworks");
  ASSERT_EQ(fireworks->ChildCount(), game.Look.fireworkHeights.size());
  for (std::size_t i = 0; i < fireworks->ChildCount(); ++i) {
    Node& node = fireworks->Child(i);
    auto& p = *node.Get<ParticleSystem>();
    EXPECT_FALSE(p.Particles().empty()) << i;
    EXPECT_FLOAT_EQ(node.Position().y, BallPhysics::kGroundY + game.Look.fireworkHeights[i]) << i;
    ASSERT_TRUE(p.colorOverLifetimeEnabled);
    ASSERT_EQ(p.colorOverLifetime.colorKeys.size(), 1u);
    Color c = p.colorOverLifetime.colorKeys[0].color;
    Color want = game.Look.fireworkColors[i];
    EXPECT_EQ((Vec3{c.r, c.g, c.b}), (Vec3{want.r, want.g, want.b})) << i;
  }
}

TEST(LookBindingTest, AFireBurnsOnItsKickersBall) {
  HeadlessMatch m;
  m.RunTo(3);
  Game& game = m.GetGame();
  game.Fire(true, true);
  m.Frames(1);
  Node* fire = game.YourFire.Get();
  ASSERT_TRUE(fire->ActiveSelf());
  EXPECT_LT(Distance(fire->Position(), game.Ball->Position()), 1e-4f);
  EXPECT_FALSE(fire->Get<ParticleSystem>()->Particles().empty());
}

TEST(LookBindingTest, TheReadOutsLabelsFadeWithThem) {
  HeadlessMatch m;
  m.RunTo(3);
  auto alpha = [&](const char* name) { return m.Element(name)->Get<ui::Graphic>()->GetColor().a; };
  float label = alpha("ScoreDistanceLabel");
  ASSERT_GT(label, 0.5f);
  auto* readout = m.Element(hud::kScoreDistance)->Get<ui::Graphic>();
  Color c = readout->GetColor();
  c.a = 0.25f;
  readout->SetColor(c);
  m.Frames(1);
  EXPECT_NEAR(alpha("ScoreDistanceLabel"), label * 0.25f, 1e-4f);
  EXPECT_NEAR(alpha("ScoreDistanceIcon"), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace kv::look_test
