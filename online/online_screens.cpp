/*
 * Shows the weekly region board and the featured player, and reports a win for a region. Each is a
 * sequence that sends a GET, polls the request frame by frame and reads the answer; the two
 * screens watch the EXIT button as they wait, the report does not. The board and the report share
 * the stored "Secret": a board answer sets it, and a win report sends it and stores the one that
 * comes back, so no win goes out before a secret is stored. The classes at the end connect the
 * menus and the settlement to these sequences once the menus exist.
 */
#include "online/online_screens.h"

#include <array>
#include <chrono>
#include <string_view>

#include "career/ranks.h"
#include "career/shown_text.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/frame_names.h"
#include "match/hud_names.h"
#include "match/game.h"
#include "match/menu_ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/settings.h"
#include "menus/utf8.h"
#include "online/board.h"
#include "platform/device.h"
#include "platform/web.h"
#include "sim/text_codec.h"
#include "storage/saver.h"

namespace kv {

namespace {

// The board's elements, one of each per row ("OnlineRanks0".."3"); the
// flags' element is named so in the scene.
constexpr std::string_view kOnlineWeek = "OnlineWeek";
constexpr std::string_view kOnlineRanks = "OnlineRanks";
constexpr std::string_view kOnlineNames = "OnlineNames";
constexpr std::string_view kOnlineScores = "OnlineScores";
constexpr std::string_view kOnlineCountries = "OnlneCountries";
constexpr std::string_view kOnlinePastWeek = "OnlinePastWeek";
constexpr std::string_view kOnlinePastNames = "OnlinePastNames";
constexpr std::string_view kOnlinePastScores = "OnlinePastScores";
constexpr std::string_view kOnlinePastCountries = "OnlinePastCountries";
// Unlike the board's rows, which are numbered by place, these elements are numbered by region.
constexpr std::string_view kChooseOnlineFlags = "ChooseOnlineFlags";
constexpr std::array<std::string_view, kRegionCount> kChoiceTexts = {
    "ChooseOnlineWestText", "ChooseOnlineNorthText", "ChooseOnlineEastText", "ChooseOnlineSouthText"};
// The featured player's elements.
constexpr std::string_view kFeatureBannerDate = "FeatureBannerDate";
constexpr std::string_view kFeatureName = "FeatureName";
constexpr std::string_view kFeatureRank = "FeatureRank";
constexpr std::string_view kFeatureBadge = "FeatureBadge";
constexpr std::string_view kFeatureStatValues = "FeatureStatValues";
using names::kExit;
using names::kLoading;
using frame::kMainMenu;
using frame::kPlayMenu;
using frame::kTickerMenu;

// The board calls are waited for without a limit of the game's own: the
// transport's long one keeps a call that never ends from staying for ever.
WebRequestOptions BoardCallOptions() {
  WebRequestOptions options;
  options.transportLimit = kLongTransportLimit;
  options.maxAnswerBytes = kMaxBoardAnswerBytes;
  return options;
}

using hud::Indexed;

void SetText(Game& game, std::string_view name, std::string text) {
  if (ui::Text* t = menu_ui::TextOf(game, name)) t->SetContent(std::move(text));
}

// A flag, or none: the element is hidden when there is no region.
void SetFlag(Game& game, std::string_view name, int region) {
  Node* n = menu_ui::Find(game, name);
  if (!n) return;
  ImageRef flag = game.Flags.Region(region);
  // Set both ways, since a row hidden by a short list must come back when a later one fills it.
  n->SetActive(static_cast<bool>(flag));
  if (auto* image = n->Get<ui::Image>()) image->SetTexture(flag);
}

bool English(Game& game) { return game.Links().settings.language == "English"; }

std::string WeekDate(Game& game) { return SundayHeading(LocalDay(game.Links().device.Now())); }

// Null without a web layer or an address; callers skip the wait on null, and Failed counts it as a
// failure.
std::shared_ptr<const WebRequest> Get(const ServerLine& line, std::string url) {
  if (!line.web || line.address.base.empty()) return nullptr;
  return line.web->Get(std::move(url), BoardCallOptions());
}

// Meaningful only once the wait is over: a request still under way with no error yet would count
// as a success.
bool Failed(const std::shared_ptr<const WebRequest>& request) { return !request || !request->error.empty(); }

void StoreSecret(Saver& saver, const std::string& secret) {
  saver.Set("Secret", secret);
  // Saved at once, because the next win report has to carry the latest secret.
  saver.Save();
}

// Each week's rows are filled only if the answer has that list; otherwise its elements keep what
// they showed.
void ShowBoard(Game& game, const BoardAnswer& answer) {
  const GameLinks& links = game.Links();
  const Loc& loc = links.loc;
  const bool english = English(game);
  const int own = links.saver.GetInt("OnlineTeam");
  SetText(game, kOnlineWeek, ToUpper(loc.L("This Week")) + " - " + WeekDate(game));
  if (answer.thisWeek) {
    // The loop takes kRegionCount entries without a size check, so BoardRows has to give that
    // many.
    auto rows = BoardRows(*answer.thisWeek);
    for (int i = 0; i < kRegionCount; ++i) {
      const RegionWins& row = rows[static_cast<std::size_t>(i)];
      std::string name = RegionLabel(row.region, loc, english);
      if (row.region == own) name = "<color=green>" + name + "</color>";
      SetText(game, Indexed(kOnlineRanks, i), FormatInt(i + 1));
      SetText(game, Indexed(kOnlineNames, i), std::move(name));
      SetText(game, Indexed(kOnlineScores, i), FormatInt(row.wins));
      SetFlag(game, Indexed(kOnlineCountries, i), row.region);
    }
  }
  if (answer.lastWeek) {
    // A shorter list than the rows leaves the rest empty.
    const std::vector<RegionWins>& past = *answer.lastWeek;
    for (int i = 0; i < kRegionCount; ++i) {
      const bool has = static_cast<std::size_t>(i) < past.size();
      // -1 stands for no region: with two entries in the list, rows 2 and 3 get empty texts and no
      // flag.
      const int region = has ? past[static_cast<std::size_t>(i)].region : -1;
      SetText(game, Indexed(kOnlinePastNames, i), has ? RegionLabel(region, loc, english) : std::string());
      SetText(game, Indexed(kOnlinePastScores, i),
              has ? FormatInt(past[static_cast<std::size_t>(i)].wins) + " " + ToUpper(loc.L("Wins")) : std::string());
      SetFlag(game, Indexed(kOnlinePastCountries, i), region);
    }
    SetText(game, kOnlinePastWeek, ToUpper(loc.L("Last Week")));
  }
}

// The board's call failed: the popup, over the screen the player came
// from. After a match that screen is the main menu, which the board hid.
void BoardFailed(Game& game) {
  Menus& menus = game.Links().menus;
  menus.Popup(game.Links().loc.L("Error"), game.Links().loc.L("TryLater"));
  Node* play = Menus::FindActiveOrInactive(menus.NewUi(), kPlayMenu);
  // A play menu that is still on is the screen to go back to and stays; otherwise the main menu,
  // hidden when the sequence began, comes back.
  if (!play || !play->ActiveSelf()) menus.Sho(kMainMenu);
}

// line and settings are taken by value, because the sequence runs on after its caller returns; the
// game must outlive it.
Sequence ShowOnlineSequence(Game& game, ServerLine line, OnlineSettings settings) {
  const GameLinks& links = game.Links();
  Menus& menus = links.menus;
  menus.Hid(kMainMenu);
  // No region chosen yet (-1), or a stored one that is no region: the choice.
  const int own = links.saver.GetInt("OnlineTeam");
  if (own < 0 || own >= kRegionCount) {
    menus.Sho(frame::kChooseOnlineMenu);
    menus.Hid(kPlayMenu);
    LabelRegionChoice(game);
    menus.Hid(kLoading);
    co_return;
  }
  menus.Hid(frame::kChooseOnlineMenu);
  menus.LoadingExit(links.loc.L("LOADING"));
  // The close button's name stays until the next press: a wait must not
  // take an earlier one for its own.
  menus.SetSelectedButton("");
  // The check value is taken over the plain device id; only the copy in the address is encoded.
  auto request = Get(line, line.address.Folder("GetWins.php") + "?UserID=" + FormEncode(line.deviceId) +
                               "&scra=" + GetWinsScra(settings.keys, line.deviceId));
  // The request is tested before the button, so an answer that is in by the frame of an EXIT press
  // still wins. EXIT needs ReturnToMain, as the main menu is already hidden.
  while (request && !request->done) {
    if (menus.SelectedButton() == kExit) {
      menus.Hid(kLoading);
      game.ReturnToMain();
      co_return;
    }
    co_await NextFrame();
  }
  std::string error;
  std::optional<BoardAnswer> answer;
  if (!Failed(request)) answer = ParseBoardAnswer(request->text, &error);
  if (!answer) {
    // Only the parser fills error, so a failed request shows the popup without a log line.
    if (!error.empty()) game.GetEngine().GetLog().Error("GetWins: " + error);
    BoardFailed(game);
  } else {
    StoreSecret(links.saver, answer->secret);
    ShowBoard(game, *answer);
    // The play menu goes only once the board is filled, which lets BoardFailed leave the player on
    // it.
    menus.Hid(kPlayMenu);
    menus.Sho(frame::kOnlineMenu);
    if (Node* invite = menu_ui::Find(game, frame::kOnlineInvite)) invite->SetActive(settings.realtimeMultiplayer);
  }
  menus.Hid(kLoading);
}

void ShowFeatured(Game& game, const FeaturedAnswer& answer) {
  Menus& menus = game.Links().menus;
  menus.Hid(kMainMenu);
  menus.Hid(kTickerMenu);
  SetText(game, kFeatureBannerDate, WeekDate(game));
  menus.Sho(frame::kFeatureMenu);
  // The word filter sees the whole name before it is cut to kMaxFeaturedNameChars; capitals come
  // last.
  std::string name = ShowAsText(menus.Profanity(answer.name), kMaxFeaturedNameChars);
  SetText(game, kFeatureName, ToUpper(name));
  SetText(game, kFeatureRank, GetRankName(answer.level) + " (" + FormatInt(answer.level) + ")");
  if (ui::Image* badge = menu_ui::ImageOf(game, kFeatureBadge)) badge->SetTexture(game.RankBadges.Get(answer.level));
  for (int i = 0; i < static_cast<int>(answer.stats.size()); ++i) {
    std::string value = answer.stats[static_cast<std::size_t>(i)];
    // The third value is a percentage that comes without its sign: "57" shows as "57%".
    if (i == 2) value += "%";
    SetText(game, Indexed(kFeatureStatValues, i), std::move(value));
  }
}

// No menu is hidden until the answer has been read, so after EXIT or a failure the screen beneath
// is still there.
Sequence ShowFeatureSequence(Game& game, ServerLine line) {
  const GameLinks& links = game.Links();
  Menus& menus = links.menus;
  menus.LoadingExit(links.loc.L("Fetching Star"));
  menus.SetSelectedButton("");
  auto request = Get(line, line.address.Folder("FeaturedPlayer.php"));
  while (request && !request->done) {
    if (menus.SelectedButton() == kExit) {
      menus.Hid(kLoading);
      co_return;
    }
    co_await NextFrame();
  }
  std::string error;
  std::optional<FeaturedAnswer> answer;
  if (!Failed(request)) answer = ParseFeaturedAnswer(request->text, &error);
  if (!answer) {
    if (!error.empty()) game.GetEngine().GetLog().Error("FeaturedPlayer: " + error);
    menus.Popup(links.loc.L("Error"), links.loc.L("TryLater"));
  } else {
    ShowFeatured(game, *answer);
  }
  menus.Hid(kLoading);
}

// Runs unseen: a failure shows nothing and is not retried here, and the stored secret stays as it
// was.
Sequence ReportItSequence(Saver& saver, ServerLine line, OnlineSettings settings, int region) {
  const std::string secret = saver.Get("Secret");
  // No secret yet (the device never checked in): the server would refuse.
  if (!IsRollingSecret(secret)) co_return;
  // The check value is made from the same region and secret that stand in the address beside it,
  // so a change to one has to reach both.
  auto request = Get(line, line.address.Folder("AddWins.php") + "?UserID=" + FormEncode(line.deviceId) +
                               "&scra=" + AddWinsScra(settings.keys, line.deviceId, region, secret) +
                               "&Secret=" + secret + "&Group=" + FormatInt(region));
  while (request && !request->done) co_await NextFrame();
  // The body is the next secret. Text of another shape is not stored, so an error page cannot
  // replace the secret in use.
  if (Failed(request) || !IsRollingSecret(request->text)) co_return;
  StoreSecret(saver, request->text);
}

}  // namespace

void LabelRegionChoice(Game& game) {
  const Loc& loc = game.Links().loc;
  const bool english = English(game);
  for (int r = 0; r < kRegionCount; ++r) {
    SetText(game, kChoiceTexts[static_cast<std::size_t>(r)], RegionLabel(r, loc, english));
    SetFlag(game, Indexed(kChooseOnlineFlags, r), r);
  }
}

// Started on the game, so the sequence ends when the match's sequences are stopped.
void StartShowOnline(Game& game, ServerLine line, const OnlineSettings& settings) {
  game.Start("ShowOnline", ShowOnlineSequence(game, std::move(line), settings));
}

void StartShowFeature(Game& game, ServerLine line) {
  game.Start("ShowFeature", ShowFeatureSequence(game, std::move(line)));
}

void StartReportIt(Menus& menus, Saver& saver, ServerLine line, const OnlineSettings& settings, int region) {
  // On the menu framework: the match's own sequences all stop when the
  // player leaves the game-over screen, and the report must outlive that.
  menus.Start("ReportIt", ReportItSequence(saver, std::move(line), settings, region));
}

// Null until the menus exist and their node carries a Game; the screens then fall back to the
// wrapped object.
Game* OnlineMenuScreens::FindGame() const {
  Menus* m = menus_.menu;
  return m ? m->GetNode().Get<Game>() : nullptr;
}

void OnlineMenuScreens::ShowOnline() {
  if (Game* game = FindGame()) return StartShowOnline(*game, line_(), settings_);
  rest_->ShowOnline();
}

void OnlineMenuScreens::ShowFeature() {
  if (Game* game = FindGame()) return StartShowFeature(*game, line_());
  rest_->ShowFeature();
}

void WinReportSeams::ReportIt(int region) {
  // A value that is no region, such as -1 for none chosen, is dropped without a log line.
  if (region < 0 || region >= kRegionCount) return;
  Menus* m = menus_.menu;
  if (!m) return log_.Info("ReportIt: no menus, the win is not reported");
  StartReportIt(*m, saver_, line_(), settings_, region);
}

}  // namespace kv
