// The game's app object: it owns every piece of per-process state (the
// engine and, as they arrive, the save store, the menus, the match), so a
// test can build a fresh game and throw it away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "match/match_scene.h"
#include "platform/device.h"
#include "storage/saver.h"
#include "ui/loc.h"

namespace kv {

class Backend;

struct GameAppOptions {
  std::uint64_t seed = 1;
  bool development = false;
  // The game scene's match: the play entry, event lines and a bot.
  MatchSceneOptions match = {};
  std::filesystem::path assetsDirectory;
  // The start scene instead of the game scene (its own tests).
  bool startScene = false;
};

class GameApp {
 public:
  GameApp(Backend& backend, Device& device, GameAppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  Engine& GetEngine() { return *engine_; }
  Device& GetDevice() { return device_; }
  Saver& GetSaver() { return *saver_; }
  // The texts in the player's language, loaded when the app starts.
  Loc& GetLoc() { return *loc_; }
  // The language the texts are in, chosen from the device's language.
  const std::string& Language() const { return language_; }
  // Whether the device's language is one the game has texts for.
  bool SupportedLanguage() const { return supportedLanguage_; }
  // The game scene: the menus and the match controller on the camera.
  // Null when the app shows the start scene.
  MatchScene* GetMatch() { return match_.get(); }

  void RunFrame();
  std::uint64_t FramesRun() const { return engine_->GetClock().FrameCount(); }
  bool QuitRequested() const { return engine_->QuitRequested(); }

 private:
  Backend& backend_;
  Device& device_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Saver> saver_;
  std::string language_;
  bool supportedLanguage_ = false;
  std::unique_ptr<Loc> loc_;
  std::unique_ptr<MatchScene> match_;
};

}  // namespace kv
