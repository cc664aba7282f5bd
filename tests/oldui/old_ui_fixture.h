// The menu framework on an old-UI ("GUI") tree written in the UI file format,
// on a headless screen of a chosen size, driven by scripted touches, with a
// stand-in for the match controller that calls CheckButtons every frame and
// hears what the buttons send.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_sounds.h"
#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/headless/headless_backend.h"
#include "menus/settings.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "support/game_stand_in.h"
#include "menus/menus.h"
#include "menus/old_ui.h"

namespace kv::test {

inline const std::filesystem::path kAssets = std::filesystem::path(KICKVALE_SOURCE_DIR) / "assets";

// The "GUI" root around `children` (a JSON list of elements): a canvas whose
// units are pixels.
inline std::string GuiTree(std::string_view children) {
  return R"({"elements": [{"name": "GUI", "canvas": {}, "scaler": {"mode": "constantPixelSize", "scaleFactor": 1},
             "children": )" + std::string(children) + "}]}";
}

using kv::testing::GameStandIn;

struct OldUiFixture {
  OldUiFixture(std::string_view tree, ScreenInfo screen = {960, 640, 326})
      : backend(Options(screen)),
        engine(EngineOptions{.seed = 1, .development = false, .dataDirectory = backend.DataDirectory(),
                             .assetsDirectory = kAssets}),
        saver(engine),
        loc(engine.GetResources(), engine.GetLog(), [this] { return settings.language; }) {
    engine.GetInput().SetScreen(backend.Screen());
    DefineGameSounds(engine.GetAudioLibrary());
    engine.GetLog().SetCapture(true);
    std::vector<std::string> problems;
    if (auto doc = ParseUiFile(tree, "fixture", problems)) BuildUi(engine.GetScene(), *doc, {}, problems);
    treeProblems = problems;
    Node& camera = engine.GetScene().CreateNode("Camera");
    MenusContext context{saver, loc, settings, backend, instance, {}, {}, {}};
    menus = &camera.Add<Menus>(std::move(context));
    game = &camera.Add<GameStandIn>(*menus);
    Frame();
  }

  static HeadlessOptions Options(ScreenInfo screen) {
    HeadlessOptions o;
    o.screen = screen;
    return o;
  }

  OldUi& Old() { return *menus->GetOldUi(); }
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(backend);
  }
  Node* Find(std::string_view name) { return engine.GetScene().Find(name); }
  ui::RectTransform& Rect(std::string_view name) { return *Find(name)->Get<ui::RectTransform>(); }
  // Screen pixels of a point given from the screen's centre.
  Vec2 At(float x, float y) const {
    return {static_cast<float>(backend.Screen().width) / 2 + x, static_cast<float>(backend.Screen().height) / 2 + y};
  }
  void Tap(Vec2 at, int finger = 0) {
    backend.TouchBegan(finger, at);
    backend.TouchEnded(finger, at);
    Frame(3);
  }
  bool Logged(std::string_view text) {
    for (const LogLine& line : engine.GetLog().Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  HeadlessBackend backend;
  Engine engine;
  Saver saver;
  DeviceSettings settings;
  Loc loc;
  MenusInstance instance;
  std::vector<std::string> treeProblems;
  Menus* menus = nullptr;
  GameStandIn* game = nullptr;
};

}  // namespace kv::test
