#include "startup/game_app.h"

#include "content/start_scene.h"
#include "engine/backend.h"
#include "startup/settings.h"
#include "ui/language.h"

namespace kv {

GameApp::GameApp(Backend& backend, Device& device, GameAppOptions options)
    : backend_(backend), device_(device) {
  EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.development = options.development;
  engineOptions.dataDirectory = device.DataDirectory();
  engineOptions.assetsDirectory = std::move(options.assetsDirectory);
  engine_ = std::make_unique<Engine>(std::move(engineOptions));
  engine_->GetInput().SetScreen(device.Screen());
  saver_ = std::make_unique<Saver>(*engine_);
  // The device settings open the save store, back it up and save when the
  // app loses focus; the start-up sequence will carry them once it exists.
  engine_->GetScene().CreateNode("Settings").Add<Settings>(*saver_);

  LanguageChoice choice = ChooseLanguage(device.SystemLanguage());
  language_ = choice.language;
  supportedLanguage_ = choice.supported;
  loc_ = std::make_unique<Loc>(engine_->GetResources(), engine_->GetLog(), [this] { return language_; });
  loc_->SetReportMissingKeys(engine_->Development());
  loc_->LoadResource();
  // The game scene, built headless too: its particles draw on the cosmetic
  // stream only, so both modes make the same game draws and hold the same
  // scene. The start scene stays for its own tests and benchmark.
  if (options.startScene) {
    BuildStartScene(*engine_);
  } else {
    match_ = std::make_unique<MatchScene>(*engine_, *saver_, *loc_, device, [this] { return language_; },
                                          supportedLanguage_, options.match);
  }
}

GameApp::~GameApp() {
  // Behaviours may still use the store as they go; the store then goes
  // before the engine it uses.
  engine_->GetScene().Clear();
  match_.reset();
  saver_.reset();
}

void GameApp::RunFrame() { engine_->RunFrame(backend_); }

}  // namespace kv
