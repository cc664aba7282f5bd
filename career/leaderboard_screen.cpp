/*
 * Fills and opens the leaderboard screen, whose labels are found by a name prefix plus a
 * zero-based index. ShowLeaderboards checks sign-in and boards, writes the local names, scores and
 * achievements, starts one web request per board and then shows the screen. The answers arrive
 * over later frames: a sequence polls the requests and writes each board's line as it finishes.
 * Server text is size-limited, split and decoded by ParseTopScores before TopsLine formats it.
 */
#include "career/leaderboard_screen.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <cmath>
#include <memory>
#include <string>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/selectables.h"
#include "menus/utf8.h"
#include "career/shown_text.h"
#include "platform/web.h"

namespace kv {

namespace {

// The trophies' colours by TrophyImage: bronze to diamond.
constexpr Color kTrophyColors[] = {
    {0.80f, 0.50f, 0.25f, 1}, {0.75f, 0.78f, 0.82f, 1}, {1.00f, 0.80f, 0.30f, 1},
    {0.45f, 0.85f, 0.55f, 1}, {0.55f, 0.85f, 1.00f, 1},
};
// A trophy still to be won is drawn dark.
constexpr Color kLockedTrophy = {0.25f, 0.27f, 0.32f, 1};

// A missing node, or one without a Text, is passed over silently, so a layout may leave labels
// out.
void SetText(Node& root, const std::string& name, const std::string& text) {
  if (Node* n = Menus::FindActiveOrInactive(&root, name)) {
    if (auto* t = n->Get<ui::Text>()) t->SetContent(text);
  }
}

// "%XX" a byte, "+" a space; a "%" without two hexadecimal digits stays.
std::string PercentDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A; the two digits are then skipped.
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Accepts only a whole run of digits: from_chars must stop at the very end, so "12x" is refused,
// and so are negative numbers. Ten characters at most always fit a long long.
std::optional<long long> Score(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The board's best as one line: "ANN 12  BOB 9  CY 4".
std::string TopsLine(const std::vector<TopScore>& tops, Menus& menus) {
  std::string line;
  for (const TopScore& top : tops) {
    if (!line.empty()) line += "  ";
    line += ToUpper(ShowAsText(menus.Profanity(top.name), leaderboards::kMaxTopNameChars)) + " " +
            FormatInt(top.score);
  }
  return line;
}

// Runs across frames, so it owns its list of calls and holds the screen by reference handle, while
// `menus` must outlive it. Each call is written once, in the order the calls finish rather than by
// index. A null or failed call counts as finished and leaves its label blank.
Sequence FillTops(Menus& menus, NodeRef screen, std::vector<std::shared_ptr<const WebRequest>> calls) {
  std::vector<bool> shown(calls.size(), false);
  std::size_t left = calls.size();
  while (left > 0) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (shown[i] || (calls[i] && !calls[i]->done)) continue;
      shown[i] = true;
      --left;
      // Looked up again for each result, because the screen may have gone while the sequence
      // waited; the rest is then dropped.
      Node* root = screen.Get();
      if (!root) co_return;
      const bool ok = calls[i] && calls[i]->error.empty();
      SetText(*root, std::string(leaderboards::kBoardTops) + std::to_string(i),
              ok ? TopsLine(ParseTopScores(calls[i]->text), menus) : std::string());
    }
    if (left > 0) co_await NextFrame();
  }
}

}  // namespace

// Entries are "name,score" separated by "~". A malformed entry is skipped without losing the
// others and does not count towards kTopEntries, but an oversized body is dropped whole.
std::vector<TopScore> ParseTopScores(std::string_view body) {
  std::vector<TopScore> out;
  if (body.empty() || body.size() > leaderboards::kMaxTopScoresBytes) return out;
  std::size_t start = 0;
  while (start <= body.size() && out.size() < static_cast<std::size_t>(leaderboards::kTopEntries)) {
    std::size_t end = body.find('~', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view entry = body.substr(start, end - start);
    // Splits at the last comma and before decoding, so a name may hold commas of its own: "A,B,12"
    // gives the name "A,B" and the score 12.
    std::size_t comma = entry.rfind(',');
    if (comma != std::string_view::npos && comma > 0) {
      auto score = Score(entry.substr(comma + 1));
      std::string name = PercentDecode(entry.substr(0, comma));
      if (score && !name.empty()) out.push_back({std::move(name), *score});
    }
    // After the last entry `end` is the body's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return out;
}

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
    // The popup's index is read afresh for each root, since every insertion ahead of it can shift
    // it.
    if (above) n->SetSiblingIndex(above->SiblingIndex());
  }
}

// Finds the screen on first use and again if the node has since been destroyed; the result is null
// when the layout has none. The close button's handler is registered once, on the first call,
// whether or not the screen was found.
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
    // Rounded down, so 99.9 reads "99%" and "100%" appears only once progress is complete.
    std::string percent = std::to_string(static_cast<int>(std::floor(a.Progress))) + "%";
    // Without a text table, a reported achievement falls back to its percentage.
    SetText(screen, std::string(leaderboards::kAchievementProgress) + index,
            a.LocalReported && loc ? loc->L("AchievementDone") : percent);
    if (Node* n = Menus::FindActiveOrInactive(&screen, std::string(leaderboards::kTrophies) + index)) {
      if (auto* image = n->Get<ui::Image>()) {
        int t = a.TrophyImage;
        // An index outside the colour table gets the locked colour instead of reading past the
        // array.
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
  // Being signed out or having no board with an ID both end here with the popup, before any label
  // is touched or request sent.
  if (!reports_.GameCenterAuthenticated() || !anyBoard) {
    const Loc* loc = reports_.Texts();
    std::string text = loc ? loc->L("PleaseLogInTo") + loc->L("GameServices") : "Please log in to Game Services";
    m->Popup(text);
    return;
  }
  log_.Info("AdHold: not built yet");
  Node* screen = Screen(*m);
  if (!screen) return log_.Info("ShowLeaderboards: the leaderboard screen is missing");
  // The local values are in place before the screen is shown; the server's column fills in
  // afterwards.
  Fill(*screen);
  FillServerColumn(*m, *screen);
  m->Sho(leaderboards::kMenu);
}

void LeaderboardMenuScreens::FillServerColumn(Menus& menus, Node& screen) {
  const std::size_t boards = reports_.Leaderboards().size();
  // Cleared before the server check, so lines from an earlier opening do not linger when there is
  // no server or while answers are pending.
  for (std::size_t i = 0; i < boards; ++i) SetText(screen, std::string(leaderboards::kBoardTops) + std::to_string(i), "");
  BoardServer server = server_ ? server_() : BoardServer{};
  if (!server.web || server.address.base.empty()) return;
  WebRequestOptions options;
  options.transportLimit = std::chrono::milliseconds(16000);
  // The same limit that ParseTopScores applies to the body.
  options.maxAnswerBytes = leaderboards::kMaxTopScoresBytes;
  std::vector<std::shared_ptr<const WebRequest>> calls;
  for (std::size_t i = 0; i < boards; ++i) {
    // Categories count from 1 while labels count from 0: board 0 asks for cat=1 and its answer
    // goes to label 0. Calls are pushed in board order because FillTops uses their position as the
    // label index.
    calls.push_back(server.web->Get(server.address.System("TopScores.php?game=Kickvale&cat=" + std::to_string(i + 1) +
                                                          "&count=" + std::to_string(leaderboards::kTopEntries)),
                                    options));
  }
  // Ends a fill left from an earlier opening, so that two sequences do not write to the same
  // labels.
  menus.Stop("LeaderboardTops");
  menus.Start("LeaderboardTops", FillTops(menus, NodeRef(&screen), std::move(calls)));
}

}  // namespace kv
