#include "career/leaderboard_screen.h"

#include <cmath>
#include <string>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/selectables.h"

namespace kv {

namespace {

// The trophies' colours by TrophyImage: bronze to diamond.
constexpr Color kTrophyColors[] = {
    {0.80f, 0.50f, 0.25f, 1}, {0.75f, 0.78f, 0.82f, 1}, {1.00f, 0.80f, 0.30f, 1},
    {0.45f, 0.85f, 0.55f, 1}, {0.55f, 0.85f, 1.00f, 1},
};
// A trophy still to be won is drawn dark.
constexpr Color kLockedTrophy = {0.25f, 0.27f, 0.32f, 1};

void SetText(Node& root, const std::string& name, const std::string& text) {
  if (Node* n = Menus::FindActiveOrInactive(&root, name)) {
    if (auto* t = n->Get<ui::Text>()) t->SetContent(text);
  }
}

}  // namespace

void AddLeaderboardScreenUi(Scene& scene) {
  Engine& engine = scene.GetEngine();
  Node* ui = scene.Find(names::kUi);
  if (!ui) return;
  Node* above = ui->FindChild(names::kPopup);
  LoadedUi loaded = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), "ui/leaderboards", TintingSelectables());
  for (const NodeRef& root : loaded.roots) {
    Node* n = root.Get();
    if (!n) continue;
    n->SetParent(ui, false);
    if (above) n->SetSiblingIndex(above->SiblingIndex());
  }
}

Node* LeaderboardMenuScreens::Screen(Menus& menus) {
  if (!screen_.Get()) screen_ = Menus::FindActiveOrInactive(menus.NewUi(), leaderboards::kMenu);
  if (!closeHeard_) {
    Menus* m = &menus;
    menus.SetButtonGroup(ButtonGroup::Leaderboards, [m](std::string_view name) {
      if (name == leaderboards::kClose) m->Hid(leaderboards::kMenu);
    });
    closeHeard_ = true;
  }
  return screen_.Get();
}

void LeaderboardMenuScreens::Fill(Node& screen) {
  const auto& boards = reports_.Leaderboards();
  for (std::size_t i = 0; i < boards.size(); ++i) {
    std::string index = std::to_string(i);
    SetText(screen, std::string(leaderboards::kBoardNames) + index, boards[i].Name);
    SetText(screen, std::string(leaderboards::kBoardValues) + index, FormatInt(boards[i].Score));
  }
  const auto& achievements = reports_.Achievements();
  const Loc* loc = reports_.Texts();
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    const AchievementRecord& a = achievements[i];
    std::string index = std::to_string(i);
    SetText(screen, std::string(leaderboards::kAchievementNames) + index, a.Name);
    SetText(screen, std::string(leaderboards::kAchievementDescriptions) + index, a.Description);
    std::string percent = std::to_string(static_cast<int>(std::floor(a.Progress))) + "%";
    SetText(screen, std::string(leaderboards::kAchievementProgress) + index,
            a.LocalReported && loc ? loc->L("AchievementDone") : percent);
    if (Node* n = Menus::FindActiveOrInactive(&screen, std::string(leaderboards::kTrophies) + index)) {
      if (auto* image = n->Get<ui::Image>()) {
        int t = a.TrophyImage;
        bool known = t >= 0 && t < static_cast<int>(std::size(kTrophyColors));
        image->SetColor(a.LocalReported && known ? kTrophyColors[t] : kLockedTrophy);
      }
    }
  }
}

void LeaderboardMenuScreens::ShowLeaderboards() {
  Menus* m = menus_.menu;
  if (!m) return log_.Info("ShowLeaderboards: the menus are not there yet");
  // The desktop's storefront is the one with game services: signed in and
  // with a board they know, the screen opens.
  bool anyBoard = false;
  for (const LeaderboardRecord& b : reports_.Leaderboards()) anyBoard = anyBoard || !b.GameServicesID.empty();
  if (!reports_.GameCenterAuthenticated() || !anyBoard) {
    const Loc* loc = reports_.Texts();
    std::string text = loc ? loc->L("PleaseLogInTo") + loc->L("GameServices") : "Please log in to Game Services";
    m->Popup(text);
    return;
  }
  log_.Info("AdHold: not built yet");
  Node* screen = Screen(*m);
  if (!screen) return log_.Info("ShowLeaderboards: the leaderboard screen is missing");
  Fill(*screen);
  m->Sho(leaderboards::kMenu);
}

}  // namespace kv
