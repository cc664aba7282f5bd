// The scripted player (`kickvale --script FILE`): plays a whole flow
// through the game's own input, one action a line, as a person would with a
// finger and a keyboard, and checks what the screen shows on the way.
//
//   wait S                        S seconds of game time
//   await ELEMENT shown|hidden T  until it is, at most T seconds of game time;
//                                 ELEMENT may be several joined by "|": until
//                                 any of them is
//   tap ELEMENT                   a touch down and up at the element's centre
//                                 as it is on the screen
//   tap-if ELEMENT                the same when it is shown, else nothing (a
//                                 notice that may or may not come up)
//   swipe X1 Y1 X2 Y2 HOLD MOVE   down at (X1, Y1), held HOLD seconds, moved
//                                 to (X2, Y2) over MOVE seconds, up there;
//                                 fractions of the screen from its
//                                 bottom-left corner, as touches count
//   type TEXT                     TEXT (the rest of the line) typed into the
//                                 input field that has the focus
//   key back|enter|backspace      the back key, or a key to the focused field
//   shot FILE                     a PNG of the frame (in the window only)
//   expect ELEMENT shown|hidden
//   expect-text ELEMENT TEXT      the element's text (or its field's) is
//                                 TEXT, the rest of the line, as written or
//                                 as shown (upper-cased)
//   end-if ELEMENT shown|hidden   when it is so, the script ends here, played
//                                 to its end (a flow that may stop early: a
//                                 season ends when it is lost)
//
// Blank lines and lines starting with "#" are skipped. Elements are named
// as in the UI tree (the first element of that name below "UI"); shown
// means active with all its ancestors.
//
// Game time here is the clock's unscaled time: a pause of the game does not
// stop a wait or a timeout. Touches go through the backend's touch input
// (TouchScript) on a finger of the script's own, so the UI, the menus and
// the match see them as a finger's: a tap on a shown but disabled button
// does nothing, and a tap on something covered lands on what covers it.
// Typing goes through the frame's input (Input::QueueTypedText).
//
// A script that does not parse is refused before the game starts, naming
// the line. While it plays, a tap of an element that is not shown, an
// expect or await that fails, typing with no field focused, or a name that
// is not in the tree stops it: the line (file:line: action: reason) goes to
// the log and as the event {"event":"scriptFailed",...}. The program then
// exits 3, as it does when the run ends (--frames, the game quitting)
// before the script does; at the script's end it quits with 0.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace kv {

class Engine;
class Node;
class TouchScript;

struct ScriptAction {
  enum class Kind { Wait, Await, Tap, TapIf, Swipe, Type, Key, Shot, Expect, ExpectText, EndIf };
  enum class KeyName { Back, Enter, Backspace };

  Kind kind = Kind::Wait;
  int line = 0;
  // The line as written (trimmed), for messages.
  std::string text;
  std::string element;
  // Await, Expect: shown (true) or hidden.
  bool shown = true;
  // Wait: the seconds; Await: the timeout.
  double seconds = 0;
  // Swipe: from and to (screen fractions), hold and move seconds.
  Vec2 from, to;
  double hold = 0, move = 0;
  // Type, ExpectText: the text; Shot: the file.
  std::string argument;
  KeyName key = KeyName::Enter;
};

struct Script {
  // The file's name as given, for messages.
  std::string file;
  std::vector<ScriptAction> actions;
  // The first line that takes a picture, or 0.
  int FirstShotLine() const;
};

struct ScriptParse {
  std::optional<Script> script;
  // "FILE:LINE: reason", or why the file could not be read.
  std::string error;
};

// A script's limits: a flow of many screens is a few hundred lines.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
inline constexpr std::size_t kMaxElementNameBytes = 256;
// Seconds of a wait, a timeout, a hold or a move: an hour at most.
inline constexpr double kMaxScriptSeconds = 3600;

ScriptParse ParseScript(std::string_view text, std::string file);
// Reads no more than kMaxScriptBytes.
ScriptParse LoadScript(const std::string& path);

class ScriptPlayer {
 public:
  // Takes the frame (the frame last shown) as a PNG in `file`; the error, or
  // empty. Null: no pictures (headless, refused before the run).
  using TakeShot = std::function<std::string(const std::string& file)>;

  // The finger the script's touches use, apart from the bot's.
  static constexpr int kFinger = 7;

  ScriptPlayer(Engine& engine, TouchScript& touches, Script script, TakeShot shot = {});

  // After each frame: plays actions until one waits for a later frame, the
  // script ends or it fails.
  void AfterFrame();

  bool Finished() const { return state_ != State::Playing; }
  bool Failed() const { return state_ == State::Failed; }
  // The program's exit status: 0 when the script played to its end, 3
  // otherwise; for a run that ended first it logs the line it stopped at.
  int Finish();

 private:
  enum class State { Playing, Done, Failed };
  enum class Step { Next, Later };

  Step Play(const ScriptAction& a);
  Step Fail(const ScriptAction& a, const std::string& reason);
  // The element of that name in the UI tree, or null.
  Node* Element(std::string_view name) const;
  std::optional<Vec2> ScreenPoint(Vec2 fraction) const;
  double Now() const;

  Engine& engine_;
  TouchScript& touches_;
  Script script_;
  TakeShot shot_;
  std::size_t next_ = 0;
  State state_ = State::Playing;
  // The running action's progress.
  bool begun_ = false;
  double since_ = 0;
  int phase_ = 0;
  Vec2 from_, to_;
};

}  // namespace kv
