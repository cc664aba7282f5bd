// A frame nobody sees (a backend that shows none, as the headless program
// runs) leaves out what only a picture shows: particles stand still and the
// UI's draw list stays empty. A shown frame does both.
#include <gtest/gtest.h>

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
    if (shown) EXPECT_NEAR(static_cast<double>(rain.Particles().size()), 30, 1);
  }
}

}  // namespace
}  // namespace kv
