/*
 * Plays a season as a week counter moving through a drawn schedule, with a win count for each
 * team, kept in the save store. Ssn_New fills these members, or Loaded() reads them back once
 * before an answer that needs them. Ssn_GameFinished drives the season: it credits the winner,
 * hands out the other teams' wins in a regular week, moves the week on and saves. After the last
 * regular week the standings give the bracket, and the player's three possible playoff opponents
 * are drawn in advance.
 */
#include "career/season_sports.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "career/flags.h"
#include "engine/random.h"
#include "engine/text.h"
#include "storage/saver.h"

namespace kv {

namespace {

// The bracket's positions as (division, place in it): W1, N2, N1, W2, E1,
// S2, S1, E2. Quarter-finals pair 0-1, 2-3, 4-5, 6-7; 0-3 is one half.
constexpr std::array<std::pair<int, int>, 8> kBracket = {
    {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {2, 0}, {3, 1}, {3, 0}, {2, 1}}};

std::string Joined(const int* values, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    out += FormatInt(values[i]);
  }
  return out;
}

// Reads "a,b,c" into `out`: an entry missing or not a number reads as 0.
template <std::size_t N>
void ReadList(std::string_view text, std::array<int, N>& out) {
  // Cleared first, so a short text leaves zeros behind it: "3,x,7" gives 3, 0, 7 and then zeros.
  // Entries beyond N are ignored.
  out.fill(0);
  std::size_t i = 0;
  while (i < N && !text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    out[i++] = ParseInt(item).value_or(0);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

std::string TeamName(int team) {
  return std::string(kTeamNames[static_cast<std::size_t>(std::clamp(team, 0, Season::kSsnTeams - 1))]);
}

bool IsTeam(int t) { return t >= 0 && t < Season::kSsnTeams; }

}  // namespace

Sports::Sports(Saver& saver, std::function<RandomStream*()> random) : saver_(saver), random_(std::move(random)) {}

Sports::~Sports() = default;

// The given source is asked at each draw and may answer null. The fallback is made once and kept,
// since a new stream from the same seed would repeat its first number.
RandomStream& Sports::Draws() {
  if (random_) {
    if (RandomStream* s = random_()) return *s;
  }
  if (!ownDraws_) ownDraws_ = std::make_unique<RandomStream>(1);
  return *ownDraws_;
}

int Sports::Draw(int n) { return Draws().Range(0, n); }

Sports& Sports::Loaded() {
  if (!loaded_) Ssn_Load();
  return *this;
}

// Fills 6 + 4 + 4 + 2 = 16 weeks and leaves the three playoff weeks at 0 for DrawPlayoffs. For
// team 5, d is 4: teams 4, 6 and 7 twice, 8 to 11, 0 to 3, and two of 12 to 15.
std::string Sports::Ssn_SchedForTeam(int team) {
  team = std::clamp(team, 0, kSsnTeams - 1);
  const int d = team / kSsnTeamsPerDiv * kSsnTeamsPerDiv;
  std::array<int, kSsnWeeks> s{};
  int k = 0;
  // The division's three other teams, twice each in a row.
  for (int t = d; t < d + kSsnTeamsPerDiv; ++t) {
    if (t == team) continue;
    s[k++] = t;
    s[k++] = t;
  }
  // The next division, then the one before.
  for (int j = 0; j < 4; ++j) s[k++] = (d + 4 + j) % kSsnTeams;
  for (int j = 0; j < 4; ++j) s[k++] = (d + 12 + j) % kSsnTeams;
  // Two different teams of the opposite division.
  const int b = Draw(4);
  int c = Draw(4);
  while (c == b) c = Draw(4);
  s[k++] = (d + 8 + b) % kSsnTeams;
  s[k++] = (d + 8 + c) % kSsnTeams;
  // Shuffles the regular weeks only, each swapped with a drawn one at or before it, so the playoff
  // entries keep their places at the end.
  for (int w = kSsnWeeksReg - 1; w >= 1; --w) std::swap(s[static_cast<std::size_t>(w)], s[static_cast<std::size_t>(Draw(w + 1))]);
  return Joined(s.data(), s.size());
}

void Sports::Ssn_New(int team) {
  team = std::clamp(team, 0, kSsnTeams - 1);
  const std::string sched = Ssn_SchedForTeam(team);
  ReadList(sched, sched_);
  myTeam_ = team;
  curWeek_ = 1;
  teamWins_.fill(0);
  myMakes_ = myMisses_ = 0;
  loaded_ = true;
  saver_.Set("ssnhiscor", 0);
  saver_.Set("snhisma", 0);
  saver_.Set("snhismi", 0);
  saver_.Set("snmt", team);
  saver_.Set("snsc", sched);
  saver_.Set("snwe", 1);
  saver_.Set("twns", Joined(teamWins_.data(), teamWins_.size()));
  saver_.Save();
}

void Sports::Ssn_Load() {
  loaded_ = true;
  curWeek_ = saver_.GetInt("snwe");
  myTeam_ = saver_.GetInt("snmt");
  // A week or team the store should never hold is no season.
  if (curWeek_ < 0 || curWeek_ > kSsnWeekChampion || !IsTeam(myTeam_)) {
    curWeek_ = 0;
    myTeam_ = std::clamp(myTeam_, 0, kSsnTeams - 1);
  }
  if (curWeek_ > 0) {
    myMakes_ = saver_.GetInt("snhisma");
    myMisses_ = saver_.GetInt("snhismi");
    ReadList(saver_.Get("snsc"), sched_);
    ReadList(saver_.Get("twns"), teamWins_);
    for (int& t : sched_) {
      // As in Ssn_CurOpponent, the team is the remainder by 100: 105 counts as team 5, while 40 is
      // no team and becomes 0.
      if (!IsTeam(t % 100)) t = 0;
    }
    for (int& w : teamWins_) w = std::clamp(w, 0, kSsnWeeks);
  }
}

void Sports::Ssn_Save() {
  saver_.Set("snmt", myTeam_);
  saver_.Set("snwe", curWeek_);
  saver_.Set("snhisma", myMakes_);
  saver_.Set("snhismi", myMisses_);
  saver_.Set("snsc", Joined(sched_.data(), sched_.size()));
  saver_.Set("twns", Joined(teamWins_.data(), teamWins_.size()));
  saver_.Save();
}

// Only the week is cleared. The team stays stored, so Ssn_YourTeam still answers, and a later load
// finds week 0 and reads it as no season.
void Sports::Ssn_Reset() {
  saver_.Set("snwe", 0);
  curWeek_ = 0;
  saver_.Save();
}

// From the week as loaded (a stored week that cannot be reads as none).
bool Sports::Ssn_InProgress() { return Loaded().curWeek_ > 0; }

float Sports::Ssn_Progress() { return static_cast<float>(Loaded().curWeek_) / kSsnWeeks; }

int Sports::Ssn_CurWeek() { return Loaded().curWeek_; }

int Sports::Ssn_YourTeam() { return std::clamp(saver_.GetInt("snmt"), 0, kSsnTeams - 1); }

int Sports::Ssn_CurOpponent() {
  Loaded();
  if (curWeek_ < 1 || curWeek_ > kSsnWeeks) return 0;
  return sched_[static_cast<std::size_t>(curWeek_ - 1)] % 100;
}

int Sports::Ssn_WinsForTeam(int team) { return IsTeam(team) ? Loaded().teamWins_[static_cast<std::size_t>(team)] : 0; }

// Neighbours change places only when the later one has strictly more wins, so ties keep team
// order: wins of 3, 5, 5, 1 for teams 0 to 3 give the order 1, 2, 0, 3.
void Sports::Ssn_SortDivision(std::array<int, 4>& division) const {
  auto wins = [this](int t) { return IsTeam(t) ? teamWins_[static_cast<std::size_t>(t)] : 0; };
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < division.size(); ++i) {
      if (wins(division[i]) < wins(division[i + 1])) {
        std::swap(division[i], division[i + 1]);
        swapped = true;
      }
    }
  }
}

std::array<int, 4> Sports::Ssn_OrderedDivision(int division) {
  Loaded();
  const int first = std::clamp(division, 0, 3) * kSsnTeamsPerDiv;
  std::array<int, 4> teams = {first, first + 1, first + 2, first + 3};
  Ssn_SortDivision(teams);
  return teams;
}

float Sports::Ssn_CurDifficulty() {
  Loaded();
  const int opp = Ssn_CurOpponent();
  // Week 8 gives 0.2, or 0.25 against a team of the player's own division.
  float d = static_cast<float>(curWeek_) / 40.0f;
  if (Ssn_DivisionForTeam(opp) == Ssn_DivisionForTeam(myTeam_)) d += 0.05f;
  // An opponent's wins over 17, in whole numbers: no team reaches 17, so
  // this adds nothing, as the game has always played.
  d += 0.04f * static_cast<float>(Ssn_WinsForTeam(opp) / 17);
  return d;
}

void Sports::Ssn_GameFinished(bool won) { Ssn_GameFinished(won, 1, 1, 1); }

void Sports::Ssn_GameFinished(bool won, int score, int makes, int misses) {
  Loaded();
  const int last = curWeek_;
  // Only a week of a season in play has a match to record.
  if (last < 1 || last > kSsnWeeks) return;
  // Taken before the week moves on, since the opponent is looked up by curWeek_.
  const int opp = Ssn_CurOpponent();
  teamWins_[static_cast<std::size_t>(won ? myTeam_ : opp)] += 1;
  myMakes_ += makes;
  myMisses_ += misses;
  // Must come before AppendHistory, which reads the best score from the store.
  saver_.Set("ssnhiscor", std::max(saver_.GetInt("ssnhiscor"), score));
  if (last > kSsnWeeksReg) {
    if (won) {
      curWeek_ = last + 1;
      if (last == kSsnWeeks) AppendHistory(kSsnWeeks, true);
    } else {
      AppendHistory(last);
      curWeek_ = 0;
    }
  } else {
    Ssn_AddWins(myTeam_, opp);
    curWeek_ = last + 1;
    // Comes last, because the bracket needs this week's wins and DrawPlayoffs sets the week back
    // to 0 when the team did not qualify.
    if (last == kSsnWeeksReg) DrawPlayoffs();
  }
  Ssn_Save();
}

void Sports::Ssn_AddWins(int team, int opponent) {
  std::vector<int> others;
  for (int t = 0; t < kSsnTeams; ++t) {
    if (t != team && t != opponent) others.push_back(t);
  }
  for (int j = static_cast<int>(others.size()) - 1; j >= 1; --j) {
    std::swap(others[static_cast<std::size_t>(j)], others[static_cast<std::size_t>(Draw(j + 1))]);
  }
  // Seven of the fourteen other teams win, which with the player's match makes eight wins for
  // sixteen teams. Who beat whom is not kept.
  for (std::size_t k = 0; k < 7 && k < others.size(); ++k) teamWins_[static_cast<std::size_t>(others[k])] += 1;
}

std::array<int, 8> Sports::PlayoffBracket() {
  Loaded();
  std::array<std::array<int, 4>, 4> divisions{};
  for (int d = 0; d < 4; ++d) divisions[static_cast<std::size_t>(d)] = Ssn_OrderedDivision(d);
  std::array<int, 8> bracket{};
  for (std::size_t p = 0; p < kBracket.size(); ++p) {
    bracket[p] = divisions[static_cast<std::size_t>(kBracket[p].first)][static_cast<std::size_t>(kBracket[p].second)];
  }
  return bracket;
}

void Sports::DrawPlayoffs() {
  const std::array<int, 8> bracket = PlayoffBracket();
  auto names = [&bracket](std::initializer_list<int> positions) {
    std::string out;
    for (int p : positions) {
      if (!out.empty()) out += ',';
      out += TeamName(bracket[static_cast<std::size_t>(p)]);
    }
    return out;
  };
  saver_.Set("seasonPlf1", names({0, 1, 2, 3, 4, 5, 6, 7}));
  auto at = std::find(bracket.begin(), bracket.end(), myTeam_);
  // A team outside its division's top two ends its season here, recorded as a loss in week 16.
  if (at == bracket.end()) {
    AppendHistory(kSsnWeeksReg);
    curWeek_ = 0;
    return;
  }
  const int i = static_cast<int>(at - bracket.begin());
  const int r1 = Draw(2), r2 = Draw(2), r3 = Draw(2), r4 = Draw(2);
  // Flipping the last bit of a position gives its quarter-final partner, flipping the next bit the
  // neighbouring pair. With i = 5, quarter is 4 and s is 6 or 7; m is 1, so c is 1 or 0, d is 2 or
  // 3, and final is one of these two, from the other half.
  const int quarter = i ^ 1;
  const int s = ((i & ~1) ^ 2) + r1;
  const int m = (i + 4) % 8;
  const int c = r2 == 0 ? m : m ^ 1;
  const int d = ((c & ~1) ^ 2) + r3;
  const int final = r4 == 1 ? d : c;
  // Entries 16 to 18 are weeks 17 to 19.
  sched_[16] = bracket[static_cast<std::size_t>(quarter)];
  sched_[17] = bracket[static_cast<std::size_t>(s)];
  sched_[18] = bracket[static_cast<std::size_t>(final)];
  // Each pair in position order, the pair of positions 0-3 first.
  const std::pair<int, int> mine = std::minmax(i, s), theirs = std::minmax(c, d);
  const bool mineFirst = mine.first < 4;
  const std::pair<int, int> firstPair = mineFirst ? mine : theirs, secondPair = mineFirst ? theirs : mine;
  saver_.Set("seasonPlf2", names({firstPair.first, firstPair.second, secondPair.first, secondPair.second}));
  const std::pair<int, int> finalists = std::minmax(i, final);
  saver_.Set("seasonPlf3", names({finalists.first, finalists.second}));
}

// A record is team, week, makes, misses and best score with colons between, as commas separate the
// records: 5:-18:30:12:7 is team 5 beaten in week 18.
void Sports::AppendHistory(int lastWeek, bool champion) {
  // A lost final is no title: it keeps the "-" of every season that ended
  // in a loss.
  std::string record = FormatInt(myTeam_) + ":" + (champion ? "" : "-") + FormatInt(lastWeek) + ":" +
                       FormatInt(myMakes_) + ":" + FormatInt(myMisses_) + ":" + FormatInt(saver_.GetInt("ssnhiscor"));
  std::string history = saver_.Get("snckhis");
  if (!history.empty()) history += ',';
  history += record;
  saver_.Set("snckhis", history);
  lastHistory_ = std::move(record);
}

std::string Sports::Ssn_PlayoffNames(int week) {
  if (week <= kSsnWeeksReg || week > kSsnWeeks) return "";
  // Week 17 reads seasonPlf1. The names were joined with commas, so no team name may contain one.
  std::string names = saver_.Get("seasonPlf" + FormatInt(week - kSsnWeeksReg));
  std::replace(names.begin(), names.end(), ',', '\n');
  return names;
}

}  // namespace kv
