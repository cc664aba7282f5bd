// The plain names of the match's HUD elements and screens that code and
// tests share (the framework's are in menus/element_names.h). The HUD is
// "MatchHud" in assets/ui/game.json; the boosts and the pause button are
// screens of their own files (assets/ui/boosts.json, assets/ui/pause.json)
// built under it.
#pragma once

#include <string>
#include <string_view>

namespace kv::hud {

inline constexpr std::string_view kMatchHud = "MatchHud";

// The score board.
inline constexpr std::string_view kScoreMenu = "ScoreMenu";
inline constexpr std::string_view kScoreBox = "ScoreBox";
inline constexpr std::string_view kScoreNameLeft = "ScoreNameLeft";
inline constexpr std::string_view kScoreNameRight = "ScoreNameRight";
inline constexpr std::string_view kScoreFontLeft = "ScoreFontLeft";
inline constexpr std::string_view kScoreFontRight = "ScoreFontRight";
inline constexpr std::string_view kScoreFlagLeft = "ScoreFlagLeft";
inline constexpr std::string_view kScoreFlagRight = "ScoreFlagRight";
inline constexpr std::string_view kScoreFlagCoverLeft = "ScoreFlagCoverLeft";
inline constexpr std::string_view kScoreFlagCoverRight = "ScoreFlagCoverRight";
inline constexpr std::string_view kScoreCenterMiddleMenu = "ScoreCenterMiddleMenu";
inline constexpr std::string_view kTimerFont = "TimerFont";
inline constexpr std::string_view kScoreMeter = "ScoreMeter";
inline constexpr std::string_view kScoreMeterBarGreen = "ScoreMeterBarGreen";
inline constexpr std::string_view kScoreMeterBarMulti = "ScoreMeterBarMulti";
inline constexpr std::string_view kScoreMeterDark = "ScoreMeterDark";
inline constexpr std::string_view kScoreDistance = "ScoreDistance";
inline constexpr std::string_view kScoreDistanceText = "ScoreDistanceText";
inline constexpr std::string_view kScoreDistanceLabel = "ScoreDistanceLabel";
inline constexpr std::string_view kScoreDistanceIcon = "ScoreDistanceIcon";
inline constexpr std::string_view kScoreWind = "ScoreWind";
inline constexpr std::string_view kScoreWindText = "ScoreWindText";
inline constexpr std::string_view kScoreWindLabel = "ScoreWindLabel";
inline constexpr std::string_view kScoreWindArrow = "ScoreWindArrow";
inline constexpr std::string_view kScoreWindBoost = "ScoreWindBoost";

// The call-outs of judged kicks: the player's near the goal, the
// opponent's smaller on its side. Each is a backing with its text inside.
inline constexpr std::string_view kCallout = "Callout";
inline constexpr std::string_view kCalloutText = "CalloutText";
inline constexpr std::string_view kCalloutOpp = "CalloutOpp";
inline constexpr std::string_view kCalloutOppText = "CalloutOppText";

// The countdown, the letterbox bars, the notices and the versus card.
inline constexpr std::string_view kCountdownMenu = "CountdownMenu";
// Its pictures, "Countdown1".."Countdown3", each with its digit after it
// ("Countdown1Digit").
inline constexpr std::string_view kCountdownPrefix = "Countdown";
inline constexpr std::string_view kCountdownDigitSuffix = "Digit";
inline constexpr std::string_view kBarsMenu = "BarsMenu";
inline constexpr std::string_view kBarsTop = "BarsTop";
inline constexpr std::string_view kBarsBottom = "BarsBottom";
inline constexpr std::string_view kWaitPopupMenu = "WaitPopupMenu";
inline constexpr std::string_view kWaitPopup = "WaitPopup";
inline constexpr std::string_view kWaitPopupText = "WaitPopupText";
inline constexpr std::string_view kOvertimePopupMenu = "OvertimePopupMenu";
inline constexpr std::string_view kOvertimePopup = "OvertimePopup";
inline constexpr std::string_view kOvertimePopupText = "OvertimePopupText";
inline constexpr std::string_view kVersusMenu = "VersusMenu";
inline constexpr std::string_view kVersusFlagYou = "VersusFlagYou";
inline constexpr std::string_view kVersusFlagOpp = "VersusFlagOpp";
inline constexpr std::string_view kVersusNameYou = "VersusNameYou";
inline constexpr std::string_view kVersusNameOpp = "VersusNameOpp";
inline constexpr std::string_view kVersusRankYou = "VersusRankYou";
inline constexpr std::string_view kVersusRankOpp = "VersusRankOpp";
inline constexpr std::string_view kVersusBadgeYou = "VersusBadgeYou";
inline constexpr std::string_view kVersusBadgeOpp = "VersusBadgeOpp";
// Each kicker's ball: its picture and its name.
inline constexpr std::string_view kVersusBallYou = "VersusBallYou";
inline constexpr std::string_view kVersusBallOpp = "VersusBallOpp";
inline constexpr std::string_view kVersusBallNameYou = "VersusBallNameYou";
inline constexpr std::string_view kVersusBallNameOpp = "VersusBallNameOpp";

// The pause screen (assets/ui/pause.json): its group is exactly the
// button's name.
inline constexpr std::string_view kPauseMenu = "PauseMenu";
inline constexpr std::string_view kPauseButton = "Pause";

// The boosts screen (assets/ui/boosts.json): one row per kind, each named
// by the prefix and the kind ("Boosts2"); the buttons' prefix is their
// dispatch group.
inline constexpr std::string_view kBoostsHud = "BoostsHud";
inline constexpr std::string_view kBoostsMenu = "BoostsMenu";
inline constexpr std::string_view kBoostButtonPrefix = "Boosts";
inline constexpr std::string_view kBoostLabelPrefix = "BoostsLabel";
inline constexpr std::string_view kBoostLabelBackPrefix = "BoostsLabelBack";
inline constexpr std::string_view kBoostCrossPrefix = "BoostsXs";
inline constexpr std::string_view kBoostUsedPrefix = "BoostsUsed";
inline constexpr std::string_view kScoreBoostTop = "ScoreBoostTop";
inline constexpr std::string_view kScoreBoostBottom = "ScoreBoostBottom";

// An indexed name: the prefix and the number ("Boosts" and 2: "Boosts2").
inline std::string Indexed(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

}  // namespace kv::hud
