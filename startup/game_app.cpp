#include "startup/game_app.h"

#include "content/start_scene.h"
#include "engine/backend.h"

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
  // Until the match scene exists, the start scene is what there is to show.
  // It is built headless too: its particles draw on the cosmetic stream
  // only, so both modes make the same game draws and hold the same scene.
  BuildStartScene(*engine_);
}

GameApp::~GameApp() = default;

void GameApp::RunFrame() { engine_->RunFrame(backend_); }

}  // namespace kv
