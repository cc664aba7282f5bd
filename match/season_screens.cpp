/*
 * Fills the season screens from the stored season and sets up and reports its matches. ShowSeason
 * loads the season, then ends in the team choice, the playoff bracket or the four standings,
 * drawing the coming match's ball and strength for the latter two. For a match, NoteSeasonWeek
 * must run before the result is recorded and ReportSeasonMatch after it, because recording moves
 * the season on. SeasonMenuScreens leads the menu's calls here once a Game exists.
 */
#include "match/season_screens.h"

#include "career/flags.h"
#include "career/season.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/frame_names.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/menu_ui.h"
#include "menus/loc.h"
#include "menus/utf8.h"

namespace kv {

namespace {

void SetText(Game& game, std::string_view name, std::string text) {
  if (ui::Text* t = menu_ui::TextOf(game, name)) t->SetContent(std::move(text));
}

// An empty picture leaves the one already shown in place.
void SetPicture(Game& game, std::string_view name, ImageRef picture) {
  if (ui::Image* image = menu_ui::ImageOf(game, name); image && picture) image->SetTexture(std::move(picture));
}

// An index outside the team table gives an empty name instead of reading past its end.
std::string TeamName(int team) {
  if (team < 0 || team >= Season::kSsnTeams) return "";
  return std::string(kTeamNames[static_cast<std::size_t>(team)]);
}

// The player's team in the standings is green: a light one, as the named
// green (#008000) is too dark to read on the standings' dark card.
constexpr std::string_view kMyTeamTag = "<color=#5BE870>";

// "wins-losses" of a team after the weeks played before this one.
std::string Record(Season& season, int team) {
  // Losses are the weeks already played less the wins: in week 6 with 3 wins, 6 - 1 - 3 gives
  // "3-2".
  const int wins = season.Ssn_WinsForTeam(team);
  return FormatInt(wins) + "-" + FormatInt(season.Ssn_CurWeek() - 1 - wins);
}

}  // namespace

void PrepareSeasonMatch(Game& game) {
  Season& season = game.Links().season;
  const int week = season.Ssn_CurWeek();
  // The opponent's ball grows with the round: the first four balls in the
  // regular season, the next three in the first two playoff rounds, the
  // three after them in the final.
  int first = 0, count = 4;
  // The final is tested first, since its week would also pass the playoff test below. The ranges
  // drawn are balls 0 to 3, 4 to 6 and 7 to 9.
  if (week > Season::kSsnWeeksReg + 2) {
    first = 7;
    count = 3;
  } else if (week > Season::kSsnWeeksReg) {
    first = 4;
    count = 3;
  }
  // Each call draws anew, so reopening the season screen can change the opponent's ball.
  game.ChooseBall(false, first + game.GetRandom().Game().Range(0, count), 0);
  game.OppDifficulty = season.Ssn_CurDifficulty();
}

void PrepareSeasonPlay(Game& game, int team) {
  Season& season = game.Links().season;
  game.IsSeason = true;
  game.IsOnline = false;
  season.Ssn_Load();
  // A won season is replaced as well, even if it still counts as in progress. When a season goes
  // on, `team` is ignored.
  if (!season.Ssn_InProgress() || season.Ssn_CurWeek() == Season::kSsnWeekChampion) season.Ssn_New(team);
  PrepareSeasonMatch(game);
}

SeasonWeek NoteSeasonWeek(Game& game) {
  Season& season = game.Links().season;
  return {season.Ssn_CurWeek(), season.Ssn_CurOpponent()};
}

// OppDifficulty must still be the played match's, so call this before PrepareSeasonMatch sets the
// next one. A week outside the season, such as SeasonWeek's default 0, reports nothing.
void ReportSeasonMatch(Game& game, SeasonWeek played, bool won) {
  if (played.week < 1 || played.week > Season::kSsnWeeks) return;
  MatchEvents& events = game.Links().events;
  Season& season = game.Links().season;
  events.Season(played.week, played.opponent, won, game.OppDifficulty);
  // Read after the match was recorded: week 0 or the champion week means that it ended the season.
  const int now = season.Ssn_CurWeek();
  if (now == 0 || now == Season::kSsnWeekChampion) events.SeasonEnd(season.LastHistory());
}

std::string StandingsTeams(Game& game, int division) {
  Season& season = game.Links().season;
  const int mine = season.Ssn_YourTeam();
  std::string lines;
  for (int team : season.Ssn_OrderedDivision(division)) {
    if (!lines.empty()) lines += '\n';
    lines += team == mine ? std::string(kMyTeamTag) + TeamName(team) + "</color>" : TeamName(team);
  }
  return lines;
}

// Walks the same ordered division as StandingsTeams, so line n of both lists belongs to the same
// team. Changing the order or the line breaks in one alone would pair teams with wrong records.
std::string StandingsRecords(Game& game, int division) {
  Season& season = game.Links().season;
  std::string lines;
  for (int team : season.Ssn_OrderedDivision(division)) {
    if (!lines.empty()) lines += '\n';
    lines += Record(season, team);
  }
  return lines;
}

void ShowSeason(Game& game) {
  const GameLinks& links = game.Links();
  Menus& menus = links.menus;
  Season& season = links.season;
  menus.RestartMenus();
  menus.Sho(frame::kTickerMenu);
  // Hidden up front because the team choice below returns early and would otherwise leave the
  // match menu as it was.
  menus.Hid(frame::kSeasonMatchMenu);
  season.Ssn_Load();
  const int week = season.Ssn_CurWeek();
  if (!season.Ssn_InProgress() || week == Season::kSsnWeekChampion) {
    menus.Sho(frame::kChooseSeasonMenu);
    return;
  }

  menus.Sho(frame::kSeasonMatchMenu);
  PrepareSeasonMatch(game);
  const int you = season.Ssn_YourTeam(), opp = season.Ssn_CurOpponent();
  SetPicture(game, frame::kSeasonMatchCountryYou, game.Flags.Team(you));
  SetPicture(game, frame::kSeasonMatchCountryOpp, game.Flags.Team(opp));
  SetText(game, frame::kSeasonMatchNameYou, ToUpper(TeamName(you)));
  SetText(game, frame::kSeasonMatchNameOpp, ToUpper(TeamName(opp)));
  SetText(game, frame::kSeasonMatchRecordYou, "(" + Record(season, you) + ")");
  SetText(game, frame::kSeasonMatchRecordOpp, "(" + Record(season, opp) + ")");

  if (week > Season::kSsnWeeksReg) {
    menus.Sho(frame::kSeasonPMenu);
    const int round = week - Season::kSsnWeeksReg;
    SetText(game, frame::kSeasonPRound,
            ToUpper("PLAYOFFS - " + FormatInt(round) + "/" + FormatInt(Season::kSsnPlfRounds)));
    // Rounds count from 1 and their labels from 0. In round 2, labels 0 and 1 get names and later
    // ones are emptied, which also wipes text left from an earlier showing.
    for (int k = 1; k <= Season::kSsnPlfRounds; ++k) {
      SetText(game, hud::Indexed(frame::kSeasonPNamesPrefix, k - 1),
              round >= k ? season.Ssn_PlayoffNames(Season::kSsnWeeksReg + k) : std::string());
    }
    return;
  }
  menus.Sho(frame::kSeasonRMenu);
  SetText(game, frame::kSeasonRWeek,
          ToUpper(links.loc.L("Season") + " - " + links.loc.L("Week") + " " + FormatInt(week) + "/" +
                  FormatInt(Season::kSsnWeeksReg)));
  for (int d = 0; d < 4; ++d) {
    SetText(game, hud::Indexed(frame::kSeasonRStandingsDivisionPrefix, d), std::string(kSssnDivisions[static_cast<std::size_t>(d)]));
    SetText(game, hud::Indexed(frame::kSeasonRStandingsTeamsPrefix, d), StandingsTeams(game, d));
    SetText(game, hud::Indexed(frame::kSeasonRStandingsRecordsPrefix, d), StandingsRecords(game, d));
  }
}

void StartNewSeason(Game& game, bool yes) {
  if (!yes) return;
  game.Links().season.Ssn_Reset();
  ShowSeason(game);
}

// Looked up on every call, since the menus may not exist yet; null sends the caller to the wrapped
// screens.
Game* SeasonMenuScreens::FindGame() const {
  Menus* m = menus_.menu;
  return m ? m->GetNode().Get<Game>() : nullptr;
}

void SeasonMenuScreens::ShowSeason() {
  if (Game* game = FindGame()) {
    // The kv:: is needed: inside the class the plain name finds the member, which takes no Game.
    kv::ShowSeason(*game);
  } else {
    rest_->ShowSeason();
  }
}

void SeasonMenuScreens::StartNewSeason(bool yes) {
  if (Game* game = FindGame()) {
    kv::StartNewSeason(*game, yes);
  } else {
    rest_->StartNewSeason(yes);
  }
}

}  // namespace kv
