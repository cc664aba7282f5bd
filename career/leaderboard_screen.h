// The leaderboard and achievement screen of the game's own: the desktop's
// game services are ours, so "LeaderboardsMenu" (assets/ui/leaderboards.json)
// lists the seven boards with their values and the five achievements with
// their progress and trophies. It is opened from the profile's button
// (MenuScreens::ShowLeaderboards) and closed by its own "LeaderboardsClose",
// heard through the framework's leaderboards button group.
//
// Signed out (the player has no name yet), or with no board the services
// know, the button shows the log-in message popup instead.
//
// Beside each board's own value, the screen shows the board's best entries
// on the game server ("TopScores.php", one call per board as the screen
// opens; a column "LeaderboardsBoardTops0".."6"). The answers come from
// outside: each is read up to kMaxTopScoresBytes, at most kTopEntries
// entries are taken, an entry that is not "NAME,SCORE" (URL-encoded name,
// whole score) is left out, and names pass the profanity filter and show
// as text only. Without a server, or when a call fails, the column shows
// nothing for that board.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "career/menu_screens.h"
#include "career/score_reports.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "menus/menus.h"
#include "menus/server_address.h"

namespace kv {

namespace leaderboards {
inline constexpr std::string_view kMenu = "LeaderboardsMenu";
inline constexpr std::string_view kClose = "LeaderboardsClose";
// "LeaderboardsBoardNames0".."6" with "LeaderboardsBoardValues0".."6".
inline constexpr std::string_view kBoardNames = "LeaderboardsBoardNames";
inline constexpr std::string_view kBoardValues = "LeaderboardsBoardValues";
// "LeaderboardsAchievementNames0".."4" with their descriptions, progress
// texts and trophies.
inline constexpr std::string_view kAchievementNames = "LeaderboardsAchievementNames";
inline constexpr std::string_view kAchievementDescriptions = "LeaderboardsAchievementDescriptions";
inline constexpr std::string_view kAchievementProgress = "LeaderboardsAchievementProgress";
inline constexpr std::string_view kTrophies = "LeaderboardsTrophies";
// "LeaderboardsBoardTops0".."6": the server's best of each board.
inline constexpr std::string_view kBoardTops = "LeaderboardsBoardTops";
inline constexpr int kTopEntries = 3;
inline constexpr std::size_t kMaxTopScoresBytes = 4096;
inline constexpr std::size_t kMaxTopNameChars = 10;
}  // namespace leaderboards

class Web;

struct TopScore {
  std::string name;  // decoded, not yet filtered
  long long score = 0;
  bool operator==(const TopScore&) const = default;
};

// A "TopScores.php" answer: "NAME,SCORE" joined by "~", best first (see the
// guards above).
std::vector<TopScore> ParseTopScores(std::string_view body);

// Where the server's boards are read from: the web layer (null: no server
// column) and the server's address.
struct BoardServer {
  Web* web = nullptr;
  ServerAddress address;
};
using BoardServerSource = std::function<BoardServer()>;

// Builds the screen's UI under "UI", below the popups: before the menus
// start, so the framework hooks its button and puts its texts in.
void AddLeaderboardScreenUi(Scene& scene);

// The other screens stay `inner`'s; this one takes ShowLeaderboards.
class LeaderboardMenuScreens : public ForwardingMenuScreens {
 public:
  LeaderboardMenuScreens(std::unique_ptr<MenuScreens> inner, Log& log, CareerReports& reports,
                         const MenusInstance& menus, BoardServerSource server = {})
      : ForwardingMenuScreens(std::move(inner)), log_(log), reports_(reports), menus_(menus), server_(std::move(server)) {}

  void ShowLeaderboards() override;

 private:
  // The screen's UI (AddLeaderboardScreenUi), with its close button heard.
  Node* Screen(Menus& menus);
  void Fill(Node& screen);
  // Starts the calls for the server's column ("LeaderboardTops" on the
  // menus; a new opening stops the last one's).
  void FillServerColumn(Menus& menus, Node& screen);

  LogOnce log_;
  CareerReports& reports_;
  const MenusInstance& menus_;
  BoardServerSource server_;
  NodeRef screen_;
  bool closeHeard_ = false;
};

}  // namespace kv
