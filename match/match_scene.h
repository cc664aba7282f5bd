// The game scene of a match: the camera with the menu framework and the
// match controller, the balls and tees, the field and the goal with its
// net, the flags, the weather groups, and the HUD under the "UI" canvas.
// Everything the match finds by name is here; its look (meshes, materials,
// particles) comes with the renderer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/match_events.h"
#include "match/play_request.h"
#include "match/seams.h"
#include "online/tuning.h"

namespace kv {

class BasicMenus;
class Bot;
class Device;
class Engine;
class Game;
class Loc;
class Saver;
class TouchScript;

struct MatchSceneOptions {
  std::optional<PlayRequest> play;
  // Every game event as a JSON line (the match line is always written).
  bool events = false;
  // A bot of this skill plays through `touches`.
  std::optional<float> botSkill;
  TouchScript* touches = nullptr;
};

// What the scene's mechanisms share; owned by the app for the scene's life.
class MatchScene {
 public:
  MatchScene(Engine& engine, Saver& saver, Loc& loc, Device& device, std::function<std::string()> language,
             bool supportedLanguage, const MatchSceneOptions& options);
  ~MatchScene();
  MatchScene(const MatchScene&) = delete;
  MatchScene& operator=(const MatchScene&) = delete;

  Game& GetGame() { return *game_; }
  BasicMenus& GetMenus() { return *menus_; }
  Bot* GetBot() { return bot_; }
  MatchSeams& Seams() { return seams_; }
  TuneTable& Tunes() { return tunes_; }

 private:
  TuneTable tunes_;
  MatchSeams seams_;
  MatchEvents events_;
  BasicMenus* menus_ = nullptr;
  Game* game_ = nullptr;
  Bot* bot_ = nullptr;
};

}  // namespace kv
