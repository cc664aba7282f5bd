// The profile: the player's name, rank and badge, the eight statistics
// with the estimated world rank, and the friend-code box (the player's own
// code and the bonus; the entry beside it is the friend codes').
#include <memory>
#include <string>

#include "career/profile_stats.h"
#include "career/ranks.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/main_menus.h"
#include "match/menu_names.h"
#include "match/menu_seams.h"
#include "match/menu_ui.h"
#include "match/saver_ints.h"
#include "menus/menus.h"
#include "menus/utf8.h"
#include "storage/saver.h"

namespace kv {

namespace menu_ui {

// Inactive elements are found too, so a part need not be on screen to be filled. A missing one is
// reported here, and callers only have to handle the null.
Node* Find(Game& game, std::string_view name) {
  Menus& menus = game.Links().menus;
  Node* n = Menus::FindActiveOrInactive(menus.NewUi(), name);
  if (!n) menus.ReportMissingElement(name, "menus");
  return n;
}

// Find has already reported a missing node, so the second report is kept for a node that exists
// but has no text. Both cases return null.
ui::Text* TextOf(Game& game, std::string_view name) {
  Node* n = Find(game, name);
  auto* t = n ? n->Get<ui::Text>() : nullptr;
  if (n && !t) game.Links().menus.ReportMissingPart(name, "text", "menus");
  return t;
}

ui::Image* ImageOf(Game& game, std::string_view name) {
  Node* n = Find(game, name);
  auto* i = n ? n->Get<ui::Image>() : nullptr;
  if (n && !i) game.Links().menus.ReportMissingPart(name, "image", "menus");
  return i;
}

}  // namespace menu_ui

namespace {

// The bonus a friend's code brings both players.
constexpr const char* kFriendBonus = "+40";

// A missing element is skipped, so one gap in the UI does not stop the rest of the profile from
// being filled.
void SetText(Game& game, std::string_view name, std::string text) {
  if (ui::Text* t = menu_ui::TextOf(game, name)) t->SetContent(std::move(text));
}

class ProfileScreen : public Screen {
 public:
  explicit ProfileScreen(Game& game) : game_(game) {}

  void Pressed(ScreenGroup, std::string_view name) override {
    if (name == menu::kProfileLeaderboards) {
      menu_seams::ShowLeaderboards(game_);
    } else if (name == menu::kProfileBack) {
      Menus& menus = game_.Links().menus;
      menus.Hid(menu::kProfileMenu);
      menus.Sho(menu::kMainMenu);
    }
  }

 private:
  Game& game_;
};

}  // namespace

// A refusal by the router is only logged; the game goes on.
void AddProfileScreen(Engine& engine, Game& game) {
  if (!game.Screens().Add(std::make_unique<ProfileScreen>(game), {ScreenGroup::Profile})) {
    engine.GetLog().Error("ProfileScreen: the group \"Profile\" already has a screen");
  }
}

// Reads the saved values afresh at each call, so the figures are those of the moment the profile
// opens.
void ShowProfile(Game& game) {
  Menus& menus = game.Links().menus;
  Saver& saver = game.Links().saver;
  menus.Hid(menu::kMainMenu);
  menus.Sho(menu::kProfileMenu);

  SetText(game, menu::kFriendMyBoxCode, saver.Get("code"));
  SetText(game, menu::kFriendBonusValue, kFriendBonus);
  const std::string& name = menus.PlayerName();
  SetText(game, menu::kProfileName, ToUpper(name));
  SaverInts ints(saver);
  // The level is worked out as in MatchPrefixGenerate, with an empty node reference, so the
  // profile and the own record agree for the same saved values.
  int level = ExperienceLevels(ints, NodeRef()).Level();
  SetText(game, menu::kProfileRank, GetRankName(level) + " (" + FormatInt(level) + ")");
  if (ui::Image* badge = menu_ui::ImageOf(game, menu::kProfileBadge)) badge->SetTexture(game.RankBadges.Get(level));

  int wins = saver.GetInt("totalWins");
  int losses = saver.GetInt("totalLosses");
  int goals = saver.GetInt("goals");
  int kicks = saver.GetInt("kicks");
  // Counts the decoded characters of the name as entered, not its bytes or its upper-case form.
  int nameLength = static_cast<int>(DecodeUtf8(name).size());
  // The order is a contract with the UI: the loop below appends the index to the element prefix,
  // so the win ratio, fourth here, goes to the element ending in 3. A new statistic needs a
  // matching count and element.
  const std::string values[menu::kProfileStatCount] = {
      WithThousands(EstimatedWorldRank(wins, nameLength)),
      FormatInt(wins),
      FormatInt(losses),
      WinRatioText(wins, losses),
      FormatInt(goals),
      AccuracyText(goals, kicks),
      FormatInt(kicks),
      FormatInt(saver.GetInt("friends")),
  };
  for (int i = 0; i < menu::kProfileStatCount; ++i) {
    SetText(game, std::string(menu::kProfileStatValuesPrefix) + std::to_string(i), values[i]);
  }
}

}  // namespace kv
