// The game scene's match: the match controller beside the menu framework
// on the camera, the balls and tees, the field and the goal with its net,
// the flags, the weather groups, and the scene's look (match/scene_look.h).
// The HUD the match finds by name is UI data: "MatchHud" in
// assets/ui/game.json, built with the rest of the game's UI tree.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/match_events.h"
#include "match/menu_state.h"
#include "match/play_request.h"
#include "sim/tuning.h"

namespace kv {

class Bot;
class Device;
class Engine;
class Game;
class Loc;
class Menus;
class Saver;
class TouchScript;
struct DeviceSettings;
struct MatchFeatures;

struct MatchSceneOptions {
  std::optional<PlayRequest> play;
  // Every game event as a JSON line (the match line is always written).
  bool events = false;
  // A bot of this skill plays through `touches`.
  std::optional<float> botSkill;
  // The bot also uses a boost in every match, pressing its button.
  bool botBoosts = false;
  TouchScript* touches = nullptr;
};

// What the scene's mechanisms share; owned by the app for the scene's life.
class MatchScene {
 public:
  // Builds it around the menu framework `menus` on the camera node, before
  // the first frame (the framework registers the HUD when it starts).
  MatchScene(Engine& engine, Saver& saver, Loc& loc, Device& device, DeviceSettings& settings, Menus& menus,
             const MatchFeatures& features, const MatchSceneOptions& options);
  ~MatchScene();
  MatchScene(const MatchScene&) = delete;
  MatchScene& operator=(const MatchScene&) = delete;

  Game& GetGame() { return *game_; }
  Menus& GetMenus() { return menus_; }
  MenuState& State() { return state_; }
  Bot* GetBot() { return bot_; }
  TuneTable& Tunes() { return tunes_; }

 private:
  TuneTable tunes_;
  MatchEvents events_;
  MenuState state_;
  Menus& menus_;
  Game* game_ = nullptr;
  Bot* bot_ = nullptr;
};

}  // namespace kv
