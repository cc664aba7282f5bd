/*
 * Stands in for operations of the match by reporting that they were asked for. The public methods
 * drop their arguments and pass a fixed name to Seam, which remembers it in called_ and logs it
 * the first time. Those that must return something answer with zero or false.
 */
#include "match/seams.h"

#include "engine/log.h"

namespace kv {

// The emplace succeeds only for a name not yet in called_, so ten calls of one operation give one
// log line. Nothing empties the set, so this holds for the object's whole life.
void MatchSeams::Seam(std::string_view operation) {
  if (called_.emplace(operation).second) log_.Info(std::string(operation) + ": not built yet");
}

void MatchSeams::AddCurrency(int) { Seam("AddCurrency"); }
void MatchSeams::AddXP(int) { Seam("AddXP"); }
void MatchSeams::TickerName(std::string_view) { Seam("TickerName"); }
void MatchSeams::PrizeTable() { Seam("PrizeTable"); }
void MatchSeams::PrizeCounter() { Seam("PrizeCounter"); }
void MatchSeams::MenuTutorial() { Seam("MenuTutorial"); }
void MatchSeams::ShowSeason() { Seam("ShowSeason"); }
void MatchSeams::ShowOnline() { Seam("ShowOnline"); }
void MatchSeams::RateApp() { Seam("RateApp"); }
void MatchSeams::Tutorial() { Seam("Tutorial"); }
void MatchSeams::RankedUp(int) { Seam("RankedUp"); }
void MatchSeams::GameOver() { Seam("GameOver"); }
void MatchSeams::Ssn_GameFinished(bool) { Seam("Ssn_GameFinished"); }
int MatchSeams::Ssn_CurWeek() {
  Seam("Ssn_CurWeek");
  return 0;
}
bool MatchSeams::Ssn_InProgress() {
  Seam("Ssn_InProgress");
  return false;
}
// Zero is also a valid team index, so this answer alone doesn't tell a caller that no season is
// running.
int MatchSeams::Ssn_YourTeam() {
  Seam("Ssn_YourTeam");
  return 0;
}
void MatchSeams::SendLive(std::string_view, std::string_view) { Seam("SendLive"); }
void MatchSeams::CloseLiveSession() { Seam("CloseLiveSession"); }
void MatchSeams::StopGameCenterTimeout() { Seam("StopGameCenterTimeout"); }
void MatchSeams::RematchReset() { Seam("RematchReset"); }
void MatchSeams::Achievement(std::string_view, float) { Seam("Achievement"); }
void MatchSeams::PostScore(std::string_view, int, int) { Seam("PostScore"); }
void MatchSeams::ReportGameServicesScore(std::string_view, int) { Seam("ReportGameServicesScore"); }

}  // namespace kv
