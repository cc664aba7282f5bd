/*
 * Builds the menu frames' UI and answers the presses of their buttons. AddMenuFrames loads the
 * trees, places them under the UI node, fills in starting pictures and names, and then registers
 * the screen objects with the Game's router. From then on a press travels from
 * Game::ButtonWasPressed through the router to the Pressed method of the screen that owns the
 * button's group. Pressed works from the group and the name, then shows or hides menus, stores a
 * choice, or hands over to a feature reached through Game::Links. The screens hold nothing but a
 * reference to the Game, so what they share lives in the Game, the saver and the menus' shown
 * flags.
 */
#include "match/frame_screens.h"
#include "match/main_menus.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>

#include "career/advertising.h"
#include "career/flags.h"
#include "career/login_prizes.h"
#include "career/menu_screens.h"
#include "career/season.h"
#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/frame_names.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/live_session.h"
#include "match/menu_state.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/settings.h"
#include "menus/sharing.h"
#include "menus/text_helpers.h"
#include "menus/utf8.h"
#include "storage/saver.h"

namespace kv {

// The boost list's counts, as its own screen fills them (match/main_menus.h,
// whose other operations share names with this file's).
void UpdateBoostListTotals(Game& game);

namespace {

// The frames' files, in the order they are built (and drawn).
constexpr std::array<std::string_view, 7> kFrameFiles = {
    "ui/more", "ui/equipment", "ui/season", "ui/online", "ui/feature", "ui/game_over",
    // Over the others: it opens over the equipment screen too.
    "ui/store",
};

// Finds hidden elements too, because frames are filled while they are not showing. A missing name
// is reported and gives null, so callers must test the result. Unlike Game::Element, nothing is
// cached here and each call searches the tree.
Node* Element(Game& game, std::string_view name) {
  Menus& menus = game.Links().menus;
  Node* n = Menus::FindActiveOrInactive(menus.NewUi(), name);
  if (!n) menus.ReportMissingElement(name, "the menu frames");
  return n;
}

// Shown by its own flag: a screen is shown or hidden as a whole.
bool Shown(Game& game, std::string_view name) {
  // Searches directly instead of through Element, so a menu that does not exist counts as not
  // shown and is not reported.
  Node* n = Menus::FindActiveOrInactive(game.Links().menus.NewUi(), name);
  return n && n->ActiveSelf();
}

void SetText(Game& game, std::string_view name, std::string text) {
  if (Node* n = Element(game, name)) {
    // An element that exists but has no text part is passed over without a report; Element reports
    // missing names alone.
    if (auto* t = n->Get<ui::Text>()) t->SetContent(std::move(text));
  }
}

// The number a button's name ends in after `prefix`, only when the rest is
// one or two digits ("ChooseSeasonButton12" is 12; "ChooseSeasonButtonX" and
// the prefix alone are no button of the row).
std::optional<int> RowNumber(std::string_view name, std::string_view prefix) {
  if (!Begins(prefix, name)) return std::nullopt;
  std::string_view rest = name.substr(prefix.size());
  if (rest.size() > 2) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // Both tests are needed. An empty rest fails with an error code, while "1X" parses as 1 without
  // one and is caught because parsing stopped before the end.
  if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return n;
}

// A missing node or image part is skipped silently here, and an empty picture leaves the texture
// that the UI file gave the element.
void SetPicture(Node& ui, const std::string& name, ImageRef picture) {
  Node* n = ui.Find(name);
  auto* image = n ? n->Get<ui::Image>() : nullptr;
  if (image && picture) image->SetTexture(std::move(picture));
}

// What the frames show before their screens fill them: the teams' names
// and flags, the regions' flags in region order, and a first rank's badge.
void FillFrames(Node& ui, Game& game) {
  // The index t must mean the same team for the flag, the name and the choice button, since the
  // button's number goes unchanged to Ssn_New.
  for (int t = 0; t < frame::kSeasonTeams; ++t) {
    SetPicture(ui, hud::Indexed("ChooseSeasonFlags", t), game.Flags.Team(t));
    if (Node* n = ui.Find(hud::Indexed("ChooseSeasonNames", t))) {
      if (auto* text = n->Get<ui::Text>()) text->SetContent(ToUpper(kTeamNames[static_cast<std::size_t>(t)]));
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (const char* prefix : {"ChooseOnlineFlags", "OnlneCountries", "OnlinePastCountries"}) {
      SetPicture(ui, hud::Indexed(prefix, r), game.Flags.Region(r));
    }
  }
  SetPicture(ui, "SeasonMatchCountryYou", game.Flags.Team(0));
  SetPicture(ui, "SeasonMatchCountryOpp", game.Flags.Team(4));
  for (const char* badge : {"FeatureBadge", "GameOverBadgePrevious", "GameOverBadgeNext"}) {
    SetPicture(ui, badge, game.RankBadges.Get(1));
  }
}

// S must be constructible from a Game reference, which it keeps. The router that takes the screen
// is a member of that same Game. A refused registration is logged and the start-up carries on.
template <class S>
void AddScreen(Engine& engine, Game& game, std::initializer_list<ScreenGroup> groups, std::string_view what) {
  if (!game.Screens().Add(std::make_unique<S>(game), groups)) {
    engine.GetLog().Error(std::string(what) + ": one of its groups already has a screen");
  }
}

}  // namespace

// Without a UI node the loaded roots are neither moved nor filled, but the screens are still
// registered, so their groups have a receiver either way.
void AddMenuFrames(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  Node* ui = scene.Find(names::kUi);
  // Below the popups and the loading overlay, which must cover a screen.
  Node* above = ui ? ui->FindChild(names::kPopup) : nullptr;
  for (std::string_view file : kFrameFiles) {
    LoadedUi loaded = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), file);
    for (const NodeRef& root : loaded.roots) {
      Node* n = root.Get();
      if (!n || !ui) continue;
      n->SetParent(ui, false);
      // The popup's index is read again for each root because every insertion pushes the popup up
      // by one. If it stands at 5, the first root takes 5 and the popup moves to 6, where the next
      // root goes. This keeps the roots in file order and all of them below the popup.
      if (above) n->SetSiblingIndex(above->SiblingIndex());
    }
  }
  // Must follow the loop, since the elements are looked up under the UI node and are found there
  // once their roots have been moved.
  if (ui) FillFrames(*ui, game);
  AddEquipmentBall(engine, game);
  AddScreen<StoreScreen>(engine, game, {ScreenGroup::Store}, "StoreScreen");
  AddScreen<MoreScreen>(engine, game, {ScreenGroup::MoreBack}, "MoreScreen");
  AddScreen<EquipmentScreen>(engine, game, {ScreenGroup::Equipment}, "EquipmentScreen");
  // One object serves all three groups, so its Pressed has to look at the group as well as the
  // name.
  AddScreen<SeasonScreens>(engine, game, {ScreenGroup::PlayoffsPlay, ScreenGroup::ChooseSeason, ScreenGroup::SeasonMatch},
                           "SeasonScreens");
  AddScreen<OnlineScreens>(engine, game, {ScreenGroup::ChooseOnline, ScreenGroup::Online}, "OnlineScreens");
  AddScreen<FeatureScreen>(engine, game, {ScreenGroup::Feature}, "FeatureScreen");
  AddScreen<GameOverScreen>(engine, game, {ScreenGroup::GameOver, ScreenGroup::VideoGold}, "GameOverScreen");
}

// --- The prize screen --------------------------------------------------------

std::string StoreScreen::PayoutLines(int consecutiveLogins) {
  std::string lines;
  for (std::size_t i = 0; i < kLoginPrizes.size(); ++i) {
    if (i > 0) lines += '\n';
    lines += static_cast<int>(i) < consecutiveLogins ? "+" + FormatInt(kLoginPrizes[i]) : std::string("+??");
  }
  return lines;
}

void StoreScreen::ShowStore(Game& game) {
  game.Links().menus.Sho(frame::kStoreMenu);
  const int streak = game.Links().saver.GetInt("ConsecutiveLogins");
  SetText(game, frame::kStorePrizePayouts, PayoutLines(streak));
  for (std::size_t i = 0; i < kLoginPrizes.size(); ++i) {
    if (Node* icon = Element(game, hud::Indexed(frame::kStorePrizeIconPrefix, static_cast<int>(i)))) {
      // This is the same test as in PayoutLines, on the same streak value. Change both together,
      // or icons will appear beside hidden prizes.
      icon->SetActive(static_cast<int>(i) < streak);
    }
  }
}

void StoreScreen::Pressed(ScreenGroup, std::string_view name) {
  const GameLinks& links = game_.Links();
  if (name == frame::kStorePrize) {
    if (links.prizes.SecondsToNextPrize() <= 0) links.prizes.ClaimPrizeHit(true);
  } else if (name == frame::kStoreBack) {
    // The prize screen opened from the equipment screen (not enough gold)
    // goes back to it as it now is.
    if (!Shown(game_, frame::kMainMenu) && Shown(game_, frame::kEquipmentMenu)) {
      // EquipmentKind still holds the kind the player left, so the screen underneath is rebuilt
      // for that kind before the prize screen is hidden.
      links.screens.ShowEquipment(game_.EquipmentKind);
    }
    links.menus.Hid(frame::kStoreMenu);
  }
}

// --- The more list -----------------------------------------------------------

void MoreScreen::Pressed(ScreenGroup, std::string_view) {
  // The name is not examined: any press routed to this group means going back.
  Menus& menus = game_.Links().menus;
  menus.Sho(frame::kTickerMenu);
  menus.Sho(frame::kMainMenu);
  menus.Hid(frame::kMoreMenu);
}

// --- The equipment screen ----------------------------------------------------

void EquipmentScreen::Pressed(ScreenGroup, std::string_view name) {
  if (name == frame::kEquipmentBack) {
    game_.ReturnToMain();
    return;
  }
  std::optional<int> item = RowNumber(name, frame::kEquipmentButtonPrefix);
  if (!item) return;
  const int kind = game_.EquipmentKind;
  // The order of these tests matters. The kind must be proven valid for both lists before
  // Equipment is indexed to count its items. With 12 items the last accepted button number is 11.
  if (kind < 0 || static_cast<std::size_t>(kind) >= game_.ItemVisible.size() ||
      static_cast<std::size_t>(kind) >= game_.Equipment.size() ||
      static_cast<std::size_t>(*item) >= game_.Equipment[static_cast<std::size_t>(kind)].Items.size()) {
    return;
  }
  // ShowEquipment receives the kind alone, so the chosen item has to be stored before the call.
  game_.ItemVisible[static_cast<std::size_t>(kind)] = *item;
  game_.Links().screens.ShowEquipment(kind);
}

// --- The season screens ------------------------------------------------------

void SeasonScreens::Pressed(ScreenGroup group, std::string_view name) {
  const GameLinks& links = game_.Links();
  Menus& menus = links.menus;
  // Hides all three menus whichever of them is up, so the ways out need not know what was showing.
  auto hideSeason = [&] {
    menus.Hid(frame::kSeasonRMenu);
    menus.Hid(frame::kSeasonPMenu);
    menus.Hid(frame::kSeasonMatchMenu);
  };
  // The playoff group is decided without looking at the name, so every press in it starts the
  // search.
  if (group == ScreenGroup::PlayoffsPlay) {
    // The search for an opponent, not the play menu's "Play" prefix.
    game_.GetNode().Send("FindMatch", 1);
  } else if (group == ScreenGroup::ChooseSeason) {
    if (name == frame::kChooseSeasonBack) {
      game_.ReturnToMain();
    } else if (std::optional<int> team = RowNumber(name, frame::kChooseSeasonButtonPrefix);
               team && *team < frame::kSeasonTeams) {
      // RowNumber lets through numbers up to 99, so the team count bounds them before they get
      // here. The season is created first because ShowSeason is told no team.
      links.season.Ssn_New(*team);
      links.screens.ShowSeason();
    }
  } else if (name == frame::kSeasonMatchPlay) {
    hideSeason();
    ShowBoostList(game_);
  } else if (name == frame::kSeasonMatchNew) {
    // The answer may arrive after this method has returned. The capture therefore binds to the
    // MenuScreens object itself, not to a local. Both answers are passed on, and the season menus
    // stay as they are until then.
    menus.Popup(links.loc.L("S_NewSeason"), links.loc.L("S_NewSeasonEx"),
                Menus::PopupAnswer([&screens = links.screens](bool yes) { screens.StartNewSeason(yes); }));
  } else if (name == frame::kSeasonMatchBack) {
    hideSeason();
    ShowPlay(game_);
  }
}

// --- Online play -------------------------------------------------------------

void OnlineScreens::Pressed(ScreenGroup group, std::string_view name) {
  const GameLinks& links = game_.Links();
  Menus& menus = links.menus;
  if (group == ScreenGroup::ChooseOnline) {
    // Regions in the seasons' division order: west, north, east, south.
    constexpr std::array<std::string_view, 4> kRegions = {frame::kChooseOnlineWest, frame::kChooseOnlineNorth,
                                                          frame::kChooseOnlineEast, frame::kChooseOnlineSouth};
    for (std::size_t r = 0; r < kRegions.size(); ++r) {
      if (name != kRegions[r]) continue;
      // The position in kRegions is the stored value: 0 west, 1 north, 2 east, 3 south. Reordering
      // the array would change the meaning of values already saved. The value is stored before
      // ShowOnline, which takes no region.
      links.saver.Set("OnlineTeam", static_cast<int>(r));
      links.saver.Save();
      links.screens.ShowOnline();
      return;
    }
    if (name == frame::kChooseOnlineBack) {
      menus.Hid(frame::kChooseOnlineMenu);
      ShowPlay(game_);
    }
    return;
  }
  if (name == frame::kOnlinePlay) {
    menus.Hid(frame::kOnlineMenu);
    ShowBoostList(game_);
  } else if (name == frame::kOnlineInvite) {
    links.live.GameCenterInviteFriend(1);
  } else if (name == frame::kOnlineChangeTeam) {
    menus.Hid(frame::kOnlineMenu);
    // -1 is the mark for no region chosen, the same value Game::OnStart writes at the first
    // launch.
    links.saver.Set("OnlineTeam", -1);
    links.screens.ShowOnline();
  } else if (name == frame::kOnlineBack) {
    menus.Hid(frame::kOnlineMenu);
    ShowPlay(game_);
  }
}

// --- The featured player -----------------------------------------------------

void FeatureScreen::Pressed(ScreenGroup, std::string_view name) {
  const GameLinks& links = game_.Links();
  if (name == frame::kFeatureSubmit) {
    links.sharing.SendText(kFeatureHashtag);
  } else if (name == frame::kFeatureBack) {
    links.menus.Hid(frame::kFeatureMenu);
    // The featured player hid the header with the main menu; the main menu
    // comes back under it.
    links.menus.Sho(frame::kTickerMenu);
    links.menus.Sho(frame::kMainMenu);
  }
}

// --- The game-over screen and the double-gold offer ---------------------------

std::string GameOverScreen::VideoGoldTitle(Game& game) {
  const std::string& language = game.Links().settings.language;
  if (language == "English") return "WATCH A VIDEO TO EARN DOUBLE GOLD?";
  Loc& loc = game.Links().loc;
  // Languages other than English join two texts, each in capitals, with a space between and a
  // question mark after. Spanish alone also gets the opening mark. The spacing and the marks are
  // added here, so the texts need none of their own.
  std::string title = language == "Spanish" ? "\u00bf" : "";
  return title + ToUpper(loc.L("Doubler_1")) + " " + ToUpper(loc.L("Doubler_2")) + "?";
}

void GameOverScreen::OfferVideoGold() {
  Menus& menus = game_.Links().menus;
  menus.Hid(frame::kGameOverMenu);
  menus.Sho(frame::kVideoGoldMenu);
  SetText(game_, frame::kVideoGoldTitle, VideoGoldTitle(game_));
  SetText(game_, frame::kVideoGoldGoldBefore, "+" + FormatInt(game_.CoinsEarned));
  // Display only, nothing is paid here. For 35 coins earned the two lines read +35 and +70,
  // matching the single further payment made once the video is watched to its end.
  SetText(game_, frame::kVideoGoldGoldAfter, "+" + FormatInt(2 * game_.CoinsEarned));
}

void GameOverScreen::Pressed(ScreenGroup group, std::string_view name) {
  const GameLinks& links = game_.Links();
  if (group == ScreenGroup::VideoGold) {
    if (name == frame::kVideoGoldButtonYes) {
      links.menus.Hid(frame::kVideoGoldMenu);
      game_.State().FoundOpponent = false;
      // No load is started on this path. The return to the menus comes with the
      // "FinishedRewardedVideo" message, whether or not the video was completed.
      links.ads.RunVideo();
    } else {
      // Every name other than the yes button counts as declining, so a button added to this group
      // would decline too unless it is handled above.
      links.ads.DeclinedVideo();
      game_.LoadGame(0);
    }
    return;
  }
  if (name == frame::kGameOverContinue || name == frame::kGameOverQuit) {
    // The flag tested is the Game's, set by the settlement; the call below it is this class's own
    // method of the same name. Quitting passes through the offer just as continuing does.
    if (game_.OfferVideoGold) {
      OfferVideoGold();
    } else {
      game_.LoadGame(0);
    }
  } else if (name == frame::kGameOverShare || name == frame::kGameOverShareFacebook) {
    if (name == frame::kGameOverShare) {
      links.sharing.SendText("I beat " + game_.OppName + " in " + std::string(kAppName) + ". It's free! " +
                             GameWebPage());
    } else {
      links.sharing.ShareFacebook(GameWebPage());
    }
    // Either share button hides both, so neither can be pressed again until something shows them.
    links.menus.Hid(frame::kGameOverShare);
    links.menus.Hid(frame::kGameOverShareFacebook);
  }
}

}  // namespace kv
