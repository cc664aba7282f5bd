// What a frame leaves out: a frame nobody sees (a backend that shows none,
// as the headless program runs) leaves out what only a picture shows
// (particles stand still, the UI's draw list stays empty), and every frame
// leaves out the start pass once everything has started.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "engine/ui.h"
#include "platform/headless/headless_backend.h"

namespace kv {
namespace {

TEST(UnseenFrameTest, ParticlesAndTheUiDrawOnlyWhenTheFrameIsShown) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "not shown");
    HeadlessOptions options;
    options.showsFrames = shown;
    HeadlessBackend backend(options);
    Engine engine;
    Node& node = engine.GetScene().CreateNode("Rain");
    auto& rain = node.Add<ParticleSystem>();
    rain.emissionRate = 60;
    rain.lifetime = {5, 5};
    Node& canvas = engine.GetScene().CreateNode("UI");
    canvas.Add<ui::Canvas>();
    engine.GetScene().CreateNode("Box", &canvas).Add<ui::Image>();

    for (int i = 0; i < 30; ++i) engine.RunFrame(backend);
    EXPECT_EQ(engine.FrameShown(), shown);
    EXPECT_EQ(rain.Particles().empty(), !shown);
    EXPECT_EQ(engine.GetUiDrawList().quads.empty(), !shown);
    if (shown) {
      EXPECT_NEAR(static_cast<double>(rain.Particles().size()), 30, 1);
    }
  }
}

// The start pass is left out while every behaviour has started; one that
// joins, or waited on an inactive node, still starts, also after others
// were deleted before their start.
TEST(UnseenFrameTest, EveryBehaviourStillStartsOnce) {
  struct Counted : Behaviour {
    int starts = 0;
    void OnStart() override { ++starts; }
  };
  Engine engine;
  Scene& scene = engine.GetScene();
  auto& first = scene.CreateNode("First").Add<Counted>();
  Node& done = scene.CreateNode("Done");
  done.Add<Counted>();
  Node& asleep = scene.CreateNode("Asleep");
  asleep.SetActive(false);
  auto& waiting = asleep.Add<Counted>();
  scene.Destroy(scene.CreateNode("Gone").Add<Counted>());
  for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(waiting.starts, 0);

  scene.Destroy(scene.CreateNode("Gone too").Add<Counted>());
  scene.Destroy(done);  // deleted after its start
  engine.Tick(1.0f / 60);
  asleep.SetActive(true);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(waiting.starts, 1);
  auto& late = scene.CreateNode("Late").Add<Counted>();
  for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(waiting.starts, 1);
  EXPECT_EQ(late.starts, 1);
}

}  // namespace
}  // namespace kv
