// The two lessons a new player meets (the sequences are Game's, in
// match/tutorial.cpp):
//
//   "Tutorial"      the first-launch match's lesson (mode -9): three lesson
//                   boxes in English (lines of at most 28 characters), the
//                   hold shown by a hand with the meter running, the
//                   lesson's own kick, the no-wind boost shown by a second
//                   hand (the saved counts stay), and back to the menus. In
//                   any other language the boxes are left out and nothing
//                   waits for a tap.
//   "MenuTutorial"  once, the first time the menus appear after a real
//                   match: "MainShop", then "StorePrize", then "MainPlay",
//                   each flashing ("TutorialFlash") while the framework's
//                   tutorial filter lets only it take a press; then a
//                   popup. The first claim's completion is a step too.
//
// The lesson's HUD is assets/ui/tutorial.json, built under MatchHud: the
// lesson box TutorialMenu (its text TutorialText, its pictures Tutorial0..2,
// one enabled at a time) and the hand layer TapTutorialMenu with the hands
// TapTutorialHand0 (hold and swipe) and TapTutorialHand1 (press a boost),
// painted in code (content/tutorial_art.h).
#pragma once

#include <string>
#include <string_view>

namespace kv {

class Engine;

namespace tutorial {
inline constexpr std::string_view kTutorialHud = "TutorialHud";
inline constexpr std::string_view kTutorialMenu = "TutorialMenu";
inline constexpr std::string_view kTutorialText = "TutorialText";
// The lesson box's pictures "Tutorial0".."Tutorial2", and the keys of the
// texts shown with them (the same names).
inline constexpr std::string_view kTutorialPrefix = "Tutorial";
inline constexpr std::string_view kTapTutorialMenu = "TapTutorialMenu";
inline constexpr std::string_view kTapTutorialHand0 = "TapTutorialHand0";
inline constexpr std::string_view kTapTutorialHand1 = "TapTutorialHand1";
// The lesson texts' line length, in characters.
inline constexpr int kLessonLineLength = 28;
// The menu lesson's closing popup's texts (keys).
inline constexpr std::string_view kClaimedKey = "PR_Claimed";
inline constexpr std::string_view kComeBackKey = "PR_ComeBack";
}  // namespace tutorial

// A lesson text as its box shows it: broken into lines of at most 28
// characters (Menus.BreakText), each line flush left.
std::string LessonText(std::string_view text);

// Builds the lesson's HUD under MatchHud (before the first frame, so the
// menus register it) and gives its pictures: the hands, the swipe's sign,
// and the no-wind boost's badge (after the boosts' scene, whose badge it
// shares).
void AddTutorialScene(Engine& engine);

}  // namespace kv
