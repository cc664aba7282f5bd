// `kickvale --popup NAME`: opens a popup as soon as the menus are up, so a
// picture (or a check of the texts) can be taken of it.
//
//   QuitWarning   the match's pause popup: the quit question with the
//                 buttons Quit and Resume
//   any other     a yes/no popup whose text is that text key's translation
//
// The screen is uncovered at once (not over the usual 1.25 s), and the
// popup's texts, as the popup's elements show them, go out as the event
// line {"event":"popup","name":…,"head":…,"text":…,"buttons":[…,…]}; an
// answer is the line {"event":"popupAnswer","name":…,"yes":true|false}.
#pragma once

#include <string>

namespace kv {

class GameApp;

// False (with a log line) when the game scene has no menu framework.
bool OpenPopupAtStart(GameApp& app, std::string name);

}  // namespace kv
