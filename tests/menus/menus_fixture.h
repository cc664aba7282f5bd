// The menu framework on a scene of the game's own UI tree (assets/ui/game.json:
// popup, loading overlay) plus a small fixture screen under "UI", driven
// by scripted touches through the headless backend, with a stand-in for the
// match controller that calls CheckButtons every frame and takes the touches
// the menus leave, as the swipe does.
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

namespace kv::test {

inline const std::filesystem::path kAssets = std::filesystem::path(KICKVALE_SOURCE_DIR) / "assets";

// A main menu with two buttons (the first with a name code after its plain
// name), a slider, a text field and a title in quoted keys; an inactive
// settings screen that repeats a button's name; an inactive empty screen.
inline constexpr std::string_view kFixtureScreen = R"({"elements": [
  {"name": "MainMenu", "children": [
    {"name": "MainPlay B,1.2,1.5", "rect": {"pin": [0.5, 0.5], "size": [200, 80], "position": [-250, 100]},
     "image": {}, "button": {},
     "children": [{"name": "MainPlayText", "text": {"text": "\"PlayOffline\""}}]},
    {"name": "MainShop", "rect": {"pin": [0.5, 0.5], "size": [200, 80], "position": [250, 100]},
     "image": {}, "button": {}},
    {"name": "Volume", "rect": {"pin": [0.5, 0.5], "size": [300, 40], "position": [0, -100]},
     "image": {}, "slider": {}},
    {"name": "NameField", "rect": {"pin": [0.5, 0.5], "size": [300, 50], "position": [0, -200]},
     "image": {}, "inputField": {"textElement": "NameText"},
     "children": [{"name": "NameText", "text": {}}]},
    {"name": "Title", "rect": {"pin": [0.5, 1], "size": [600, 60]}, "text": {"text": "\"LOADING\" \"Loading\""}}
  ]},
  {"name": "SettingsMenu", "active": false, "children": [
    {"name": "MainShop", "image": {}, "button": {}}
  ]},
  {"name": "Empty", "active": false}
]})";

using kv::testing::GameStandIn;

struct MenusFixture {
  explicit MenusFixture(std::string language = "English", std::string_view screen = kFixtureScreen)
      : backend(Options(language)),
        engine(EngineOptions{.seed = 1, .development = false, .dataDirectory = backend.DataDirectory(),
                             .assetsDirectory = kAssets}),
        saver(engine),
        loc(engine.GetResources(), engine.GetLog(), [this] { return settings.language; }) {
    engine.GetInput().SetScreen(backend.Screen());
    DefineGameSounds(engine.GetAudioLibrary());
    engine.GetLog().SetCapture(true);
    settings.language = language;
    LoadedUi game = LoadUiFile(engine.GetScene(), engine.GetResources(), engine.GetLog(), "ui/game");
    palette = game.palette;
    if (!screen.empty()) {
      std::vector<std::string> problems;
      if (auto doc = ParseUiFile(screen, "fixture", problems)) {
        BuildUi(engine.GetScene(), *doc, {}, problems, engine.GetScene().Find("UI"));
      }
      fixtureProblems = problems;
    }
  }

  static HeadlessOptions Options(const std::string& language) {
    HeadlessOptions o;
    o.screen = {960, 540, 326};
    o.language = language;
    return o;
  }

  // Adds the framework and the game's stand-in on "Camera"; they start at
  // the next frame.
  Menus& AddMenus(MenusStartHooks hooks = {}) {
    Node& camera = engine.GetScene().CreateNode("Camera");
    MenusContext context{saver, loc, settings, backend, instance, palette, {}, std::move(hooks)};
    menus = &camera.Add<Menus>(std::move(context));
    game = &camera.Add<GameStandIn>(*menus);
    return *menus;
  }

  // The framework up, and the screen uncovered.
  Menus& Start() {
    AddMenus();
    Frame();
    menus->Fade(0, 1000);
    Frame(2);
    return *menus;
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(backend);
  }
  void RunFor(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

  Node* Find(std::string_view name) { return engine.GetScene().Find(name); }
  Vec2 CentreOf(std::string_view name) {
    Node* n = Find(name);
    PixelRect r = n ? n->Get<ui::RectTransform>()->ScreenRect() : PixelRect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Down, a frame, up, a frame; the frame after that sees it settled.
  void Tap(Vec2 at) {
    backend.TouchBegan(0, at);
    backend.TouchEnded(0, at);
    Frame(3);
  }
  void Tap(std::string_view element) { Tap(CentreOf(element)); }

  HeadlessBackend backend;
  Engine engine;
  Saver saver;
  DeviceSettings settings;
  Loc loc;
  MenusInstance instance;
  std::vector<PaletteColor> palette;
  std::vector<std::string> fixtureProblems;
  Menus* menus = nullptr;
  GameStandIn* game = nullptr;
};

}  // namespace kv::test
