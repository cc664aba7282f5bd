// The menus between matches: their UI files, the menu ball, and the
// screens of the groups Main, Ticker, Play and BoostList. The profile and
// the settings are profile_screen.cpp and settings_screen.cpp.
#include "match/main_menus.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "career/ticker_names.h"
#include "content/boost_art.h"
#include "content/football_art.h"
#include "content/pictures.h"
#include "content/ui_file.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_texture.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/game.h"
#include "match/menu_names.h"
#include "match/menu_seams.h"
#include "match/menu_state.h"
#include "match/menu_ui.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "menus/selectables.h"
#include "career/menu_screens.h"
#include "sim/ball_physics.h"
#include "storage/saver.h"

namespace kv {

namespace {

// The files, in drawing order: the screens, then the header over them and
// the rank-up notice over everything but the popups.
constexpr std::array<std::string_view, 7> kMenuFiles = {
    "ui/main_menu", "ui/play", "ui/profile", "ui/settings", "ui/boost_list", "ui/ticker", "ui/ranked_up",
};

// The main menu and the header's buttons.
class MainMenuScreen : public Screen {
 public:
  explicit MainMenuScreen(Game& game) : game_(game) {}

  // One screen serves both groups, so the group is checked first: a header press is settled in its
  // own branch and returns, before its name could be compared with the main menu's. An unknown
  // name does nothing.
  void Pressed(ScreenGroup group, std::string_view name) override {
    Menus& menus = game_.Links().menus;
    if (group == ScreenGroup::Ticker) {
      if (name == ticker::kTickerPlayer) {
        // The profile is the menus' own: never over a match.
        if (game_.State().GameMode == 0) ShowProfile(game_);
      } else if (name == ticker::kTickerCurrencyImage) {
        menu_seams::ShowStore(game_);
      }
      return;
    }
    if (name == menu::kMainPlay) {
      if (menus.PlayerName().empty()) {
        menu_seams::Login(game_);
      } else {
        ShowPlay(game_);
      }
    } else if (name == menu::kMainEquipment || name == menu::kMainLogo) {
      game_.ResetCurrent();
      menu_seams::ShowEquipment(game_);
    } else if (name == menu::kMainShop) {
      menu_seams::ShowStore(game_);
    } else if (name == menu::kMainProfile) {
      ShowProfile(game_);
    } else if (name == menu::kMainStar) {
      menu_seams::ShowFeature(game_);
    } else if (name == menu::kMainSettings) {
      ShowSettings(game_);
    } else if (name == menu::kMainMore) {
      menus.Hid(menu::kMainMenu);
      menus.Hid(ticker::kTickerMenu);
      menus.Sho(menu::kMoreMenu);
    }
  }

 private:
  Game& game_;
};

// The choice between season and online play. Both flags are written on either choice, so nothing
// is left from an earlier one: season sets IsSeason true and IsOnline false, online the reverse.
// They are set before the next screen opens, and the boost list later goes by IsSeason.
class PlayScreen : public Screen {
 public:
  explicit PlayScreen(Game& game) : game_(game) {}

  void Pressed(ScreenGroup, std::string_view name) override {
    if (name == menu::kPlaySingle) {
      game_.IsSeason = true;
      game_.IsOnline = false;
      game_.Links().screens.ShowSeason();
    } else if (name == menu::kPlayOnline) {
      game_.IsSeason = false;
      game_.IsOnline = true;
      game_.Links().screens.ShowOnline();
    } else if (name == menu::kPlayBack) {
      game_.ReturnToMain();
    }
  }

 private:
  Game& game_;
};

// The boost list before a match, shared by season and online play. It keeps no mode of its own:
// IsSeason, read at each press, decides where Play and Back lead.
class BoostListScreen : public Screen {
 public:
  explicit BoostListScreen(Game& game) : game_(game) {}

  void Pressed(ScreenGroup, std::string_view name) override {
    Menus& menus = game_.Links().menus;
    if (name == menu::kBoostListPlay) {
      if (game_.IsSeason) {
        game_.LoadGame(-1);
      } else {
        menu_seams::FindMatch(game_, 1);
        game_.RestartFakeFindMatch();
      }
    } else if (name == menu::kBoostListBack) {
      // The list is hidden first in both modes. A season then goes through ShowSeason, while
      // online play just shows its menu again, without ShowOnline.
      menus.Hid(menu::kBoostListMenu);
      if (game_.IsSeason) {
        game_.Links().screens.ShowSeason();
      } else {
        menus.Sho(menu::kOnlineMenu);
      }
    } else if (name == menu::kBoostListMore) {
      menu_seams::ShowStore(game_);
    }
  }

 private:
  Game& game_;
};

// Shows the menu ball while the main menu shows; the match controller
// turns it (Game::OnUpdate).
class MenuBallShown : public Behaviour {
 public:
  MenuBallShown(Menus& menus, NodeRef ball) : menus_(menus), ball_(ball) {}

  // The main menu is searched for until it is found, then kept in main_. The search must cover
  // inactive nodes, because the menu starts hidden. Without a ball or a UI root the frame is
  // skipped.
  void OnLateUpdate() override {
    Node* ball = ball_.Get();
    Node* ui = menus_.NewUi();
    if (!ball || !ui) return;
    if (!main_.Get()) main_ = Menus::FindActiveOrInactive(ui, menu::kMainMenu);
    Node* main = main_.Get();
    // The menu's parents count too, so the ball also goes when one of them is switched off; with
    // no main menu found it stays hidden.
    bool shown = main && main->ActiveInHierarchy();
    if (ball->ActiveSelf() != shown) ball->SetActive(shown);
  }

 private:
  Menus& menus_;
  NodeRef ball_;
  NodeRef main_;
};

// The ball is a child of the menu camera, so it keeps its place in the view. Leather and laces are
// separate meshes under one node, and turning that node turns both.
void AddMenuBall(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  Node& camera = game.Links().menus.GetNode();
  Node& ball = scene.CreateNode(std::string(menu::kMainMenuBall), &camera);
  ball.SetLocalPosition(kMainMenuBallAt);
  ball.SetLocalEulerAngles({0, 0, 30});
  ball.SetActive(false);
  using P = BallPhysics;
  FootballArt football = MakeFootballArt(P::kRadius, P::kRadius / 1.64f);
  auto leather = MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1});
  Node& mesh = scene.CreateNode("MainMenuBallMesh", &ball);
  mesh.Add<MeshRenderer>(football.ball, MakeMaterial(Shader::Lit, {1, 1, 1, 1}, leather));
  Node& laces = scene.CreateNode("MainMenuBallLaces", &ball);
  laces.Add<MeshRenderer>(football.laces, football.lacesMaterial);
  // The behaviour sits on a node outside the ball, so switching the ball off does not switch off
  // the node that has to bring it back.
  scene.CreateNode("MainMenuBallShown").Add<MenuBallShown>(game.Links().menus, &ball);
}

// The boost list's badges: the same pictures as the match's boost buttons
// (match/boost_scene.cpp paints them under the same names).
void SetBoostListIcons(Node& root) {
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    // Two kinds have a sign of their own; the rest share the flame and differ by their particle
    // colour.
    BoostSign sign = kind == BoostKind::kNoWind ? BoostSign::NoWind
                     : kind == BoostKind::kPower ? BoostSign::Power
                                                  : BoostSign::Flame;
    ImageRef badge = SharedPicture("Boost/" + std::to_string(kind),
                                   [kind, sign] { return PaintBoostBadge(sign, BoostParticleColor(kind)); });
    Node* n = root.Find("BoostListIcons" + std::to_string(kind));
    if (auto* icon = n ? n->Get<ui::Image>() : nullptr) icon->SetTexture(badge);
  }
}

// Makes a screen of type S, which must be constructible from the Game, and hands it to the router.
// If a group is already taken, the error is logged under `what` and the set-up goes on.
template <class S>
void AddScreen(Engine& engine, Game& game, std::initializer_list<ScreenGroup> groups, const char* what) {
  if (!game.Screens().Add(std::make_unique<S>(game), groups)) {
    engine.GetLog().Error(std::string(what) + ": its group already has a screen");
  }
}

}  // namespace

// The UI files must be loaded and hung under the UI root before SetBoostListIcons looks for its
// nodes there. With no UI root the files are still loaded, but they are not moved and the badges
// are left out.
void AddMainMenus(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  Node* root = scene.Find(names::kUi);
  // Below the popup and the loading overlay, which draw over every screen.
  Node* above = root ? root->FindChild(names::kPopup) : nullptr;
  UiFactories factories = TintingSelectables();
  for (std::string_view file : kMenuFiles) {
    LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), file, factories);
    for (const NodeRef& r : ui.roots) {
      Node* n = r.Get();
      if (!n || !root) continue;
      n->SetParent(root, false);
      // Each root takes the popup's current index and pushes the popup up by one. With the popup
      // at 2, the first root goes to 2 and the popup to 3, then the next root to 3, so the roots
      // keep the order of kMenuFiles and stay below the popup.
      if (above) n->SetSiblingIndex(above->SiblingIndex());
    }
  }
  AddMenuBall(engine, game);
  if (root) SetBoostListIcons(*root);
  AddScreen<MainMenuScreen>(engine, game, {ScreenGroup::Main, ScreenGroup::Ticker}, "MainMenuScreen");
  AddScreen<PlayScreen>(engine, game, {ScreenGroup::Play}, "PlayScreen");
  AddScreen<BoostListScreen>(engine, game, {ScreenGroup::BoostList}, "BoostListScreen");
  AddProfileScreen(engine, game);
  AddSettingsScreen(engine, game);
}

void ShowPlay(Game& game) {
  Menus& menus = game.Links().menus;
  menus.Hid(menu::kMainMenu);
  menus.Sho(menu::kPlayMenu);
}

void ShowBoostList(Game& game) {
  game.Links().menus.Sho(menu::kBoostListMenu);
  UpdateBoostListTotals(game);
}

// Reads the counts from the save store on each call and passes over a kind that has no text. A
// count of 3 gets the timer colour, a count of 0 the level colour.
void UpdateBoostListTotals(Game& game) {
  Menus& menus = game.Links().menus;
  Saver& saver = game.Links().saver;
  for (int k = 0; k < BoostKind::kCount; ++k) {
    int count = saver.GetInt(BoostCountKey(k));
    if (ui::Text* t = menu_ui::TextOf(game, std::string(menu::kBoostListValuesPrefix) + std::to_string(k))) {
      t->SetContent(FormatInt(count));
      t->SetColor(menus.ColorAt(count > 0 ? menu::kPaletteTimer : menu::kPaletteLevel));
    }
  }
}

}  // namespace kv
