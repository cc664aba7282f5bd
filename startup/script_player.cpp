/*
 * Turns a text script into a list of actions and plays them against the running engine. LoadScript
 * reads the file and ParseScript has LineParser fill one action per line; a bad line leaves only
 * an error and no script. After each frame AfterFrame hands the current action to Play, which
 * answers Next when it is finished or Later when it needs another frame. The members next_,
 * begun_, since_ and phase_ carry the progress between those calls. Fail stops the playing for
 * good, and Finish turns the final state into the exit status.
 */
#include "startup/script_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/utf8.h"
#include "platform/touch_script.h"

namespace kv {

namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(kSpaces);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(kSpaces);
  return s.substr(b, e - b + 1);
}

// The first word of `s` and what follows it (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  s = Trim(s);
  std::size_t end = s.find_first_of(kSpaces);
  if (end == std::string_view::npos) return {s, {}};
  return {s.substr(0, end), Trim(s.substr(end))};
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  // Each pass takes one word off the front. Runs of blanks vanish because the rest is trimmed
  // again, so "a  b" gives two words and a blank string gives none.
  while (!(s = Trim(s)).empty()) {
    auto [word, rest] = SplitWord(s);
    words.push_back(word);
    s = rest;
  }
  return words;
}

// Why a line does not parse; empty when it does.
class LineParser {
 public:
  explicit LineParser(ScriptAction& a) : a_(a) {}

  // Fills a_ while it checks, so after an error the action may be half written and must be
  // dropped, as ParseScript does. Actions with fixed arguments read args; type, shot and
  // expect-text read rest, which keeps the blanks inside their text.
  std::string Parse(std::string_view line) {
    auto [verb, rest] = SplitWord(line);
    std::vector<std::string_view> args = Words(rest);
    if (verb == "wait") {
      a_.kind = ScriptAction::Kind::Wait;
      if (args.size() != 1) return "wait takes the seconds to wait: wait 1.5";
      return Seconds(args[0], &a_.seconds);
    }
    if (verb == "await" || verb == "expect") {
      bool await = verb == "await";
      a_.kind = await ? ScriptAction::Kind::Await : ScriptAction::Kind::Expect;
      if (args.size() != (await ? 3u : 2u)) {
        return await ? "await takes an element, shown or hidden, and the timeout: await MainMenu shown 5"
                     : "expect takes an element and shown or hidden: expect MainMenu shown";
      }
      if (std::string e = await ? Elements(args[0]) : Element(args[0]); !e.empty()) return e;
      if (args[1] != "shown" && args[1] != "hidden") return "expected shown or hidden, not " + std::string(args[1]);
      a_.shown = args[1] == "shown";
      return await ? Seconds(args[2], &a_.seconds) : "";
    }
    if (verb == "end-if") {
      a_.kind = ScriptAction::Kind::EndIf;
      if (args.size() != 2) return "end-if takes an element and shown or hidden: end-if ChooseSeasonMenu shown";
      if (std::string e = Element(args[0]); !e.empty()) return e;
      if (args[1] != "shown" && args[1] != "hidden") return "expected shown or hidden, not " + std::string(args[1]);
      a_.shown = args[1] == "shown";
      return "";
    }
    if (verb == "tap" || verb == "tap-if") {
      a_.kind = verb == "tap" ? ScriptAction::Kind::Tap : ScriptAction::Kind::TapIf;
      if (args.size() != 1) return std::string(verb) + " takes one element: " + std::string(verb) + " MainPlay";
      return Element(args[0]);
    }
    if (verb == "swipe") {
      a_.kind = ScriptAction::Kind::Swipe;
      if (args.size() != 6) return "swipe takes X1 Y1 X2 Y2 HOLD MOVE: swipe 0.5 0.2 0.5 0.6 0.3 0.15";
      // The four fractions go in the order of the arguments: "swipe 0.5 0.2 0.5 0.6 ..." sets from
      // to (0.5, 0.2) and to to (0.5, 0.6).
      float* ends[] = {&a_.from.x, &a_.from.y, &a_.to.x, &a_.to.y};
      for (int i = 0; i < 4; ++i) {
        auto v = Number(args[static_cast<std::size_t>(i)]);
        if (!v || *v < 0 || *v > 1) {
          return std::string(args[static_cast<std::size_t>(i)]) + " is not a fraction of the screen from 0 to 1";
        }
        *ends[i] = static_cast<float>(*v);
      }
      if (std::string e = Seconds(args[4], &a_.hold); !e.empty()) return e;
      return Seconds(args[5], &a_.move);
    }
    if (verb == "type") {
      a_.kind = ScriptAction::Kind::Type;
      if (rest.empty()) return "type takes the text to type: type Kicker";
      a_.argument = std::string(rest);
      return "";
    }
    if (verb == "key") {
      a_.kind = ScriptAction::Kind::Key;
      if (args.size() == 1 && args[0] == "back") {
        a_.key = ScriptAction::KeyName::Back;
      } else if (args.size() == 1 && args[0] == "enter") {
        a_.key = ScriptAction::KeyName::Enter;
      } else if (args.size() == 1 && args[0] == "backspace") {
        a_.key = ScriptAction::KeyName::Backspace;
      } else {
        return "key takes back, enter or backspace";
      }
      return "";
    }
    if (verb == "shot") {
      a_.kind = ScriptAction::Kind::Shot;
      if (rest.empty()) return "shot takes the PNG file to write: shot main.png";
      a_.argument = std::string(rest);
      return "";
    }
    if (verb == "expect-text") {
      a_.kind = ScriptAction::Kind::ExpectText;
      // Only the element is required. With nothing after it the argument stays empty, and the
      // action then expects an element whose text is empty.
      auto [element, text] = SplitWord(rest);
      if (element.empty()) return "expect-text takes an element and the text: expect-text TickerName KICKER";
      a_.argument = std::string(text);
      return Element(element);
    }
    return "unknown action " + std::string(verb) +
           " (wait, await, tap, tap-if, swipe, type, key, shot, expect, expect-text, end-if)";
  }

 private:
  // Infinity and NaN count as no number. NaN compares false with both bounds, so without this test
  // it would pass the range checks of Seconds and of the swipe's fractions.
  static std::optional<double> Number(std::string_view word) {
    auto v = ParseDouble(word);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
  }

  static std::string Seconds(std::string_view word, double* out) {
    auto v = Number(word);
    if (!v || *v < 0 || *v > kMaxScriptSeconds) {
      return std::string(word) + " is not a number of seconds from 0 to " + FormatDouble(kMaxScriptSeconds);
    }
    *out = *v;
    return "";
  }

  // One element, or several joined by "|" (any of them).
  std::string Elements(std::string_view word) {
    // The length limit covers the whole joined word, not each name in it. A word that is too long
    // goes to Element, which refuses it with the right message.
    if (word.size() > kMaxElementNameBytes) return Element(word);
    // Checks every name between the bars without splitting the word for good; Play splits it
    // again. "A|B" passes, while "|A", "A||B" and "A|" are refused, the last one by the test after
    // the bar is removed.
    for (std::string_view rest = word; !rest.empty();) {
      std::size_t bar = rest.find('|');
      if (rest.substr(0, bar).empty()) return "an empty element name in " + std::string(word);
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
      if (rest.empty()) return "an empty element name in " + std::string(word);
    }
    a_.element = std::string(word);
    return "";
  }

  std::string Element(std::string_view word) {
    if (word.size() > kMaxElementNameBytes) {
      return "an element's name is at most " + std::to_string(kMaxElementNameBytes) + " bytes";
    }
    a_.element = std::string(word);
    return "";
  }

  ScriptAction& a_;
};

}  // namespace

int Script::FirstShotLine() const {
  for (const ScriptAction& a : actions) {
    if (a.kind == ScriptAction::Kind::Shot) return a.line;
  }
  // Lines are numbered from 1, so 0 can't be mistaken for a real line.
  return 0;
}

ScriptParse ParseScript(std::string_view text, std::string file) {
  ScriptParse result;
  auto refuse = [&](int line, const std::string& why) {
    result.error = file + ":" + std::to_string(line) + ": " + why;
    return result;
  };
  if (text.size() > kMaxScriptBytes) return refuse(0, "larger than the " + std::to_string(kMaxScriptBytes) +
                                                          " bytes a script may hold");
  Script script;
  script.file = file;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // The last line may lack a newline. It then ends at the text's end, and at becomes size + 1,
    // which still ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // Trim strips only spaces and tabs, so the carriage return of a CRLF file has to go here;
    // otherwise "shown\r" would not match "shown".
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxScriptLineBytes) {
      return refuse(number, "longer than the " + std::to_string(kMaxScriptLineBytes) + " bytes a line may hold");
    }
    // This and the length check come before comments are skipped, so they hold for comment lines
    // too.
    if (raw.find('\0') != std::string_view::npos) return refuse(number, "holds a NUL byte");
    std::string_view line = Trim(raw);
    // Only a "#" at the start makes a comment. Later in the line it is part of the action: "type
    // #1" types "#1".
    if (line.empty() || line.front() == '#') continue;
    ScriptAction action;
    action.line = number;
    action.text = std::string(line);
    // The first bad line ends the parse. Actions already collected are lost with the local script,
    // so a partly valid script is never played.
    if (std::string why = LineParser(action).Parse(line); !why.empty()) {
      return refuse(number, "'" + action.text + "': " + why);
    }
    script.actions.push_back(std::move(action));
  }
  result.script = std::move(script);
  return result;
}

ScriptParse LoadScript(const std::string& path) {
  FileText file = ReadFileUpTo(path, kMaxScriptBytes);
  ScriptParse result;
  if (file.tooLarge) {
    result.error = path + ": larger than the " + std::to_string(kMaxScriptBytes) + " bytes a script may hold";
    return result;
  }
  if (!file.text) {
    result.error = file.missing ? path + ": no such file" : file.error;
    return result;
  }
  return ParseScript(*file.text, path);
}

ScriptPlayer::ScriptPlayer(Engine& engine, TouchScript& touches, Script script, TakeShot shot)
    : engine_(engine), touches_(touches), script_(std::move(script)), shot_(std::move(shot)) {}

double ScriptPlayer::Now() const { return engine_.GetClock().UnscaledTime(); }

// When there is a UI node, the search stays inside it and a name found elsewhere in the scene does
// not count. The whole scene is searched only when that node is absent.
Node* ScriptPlayer::Element(std::string_view name) const {
  Scene& scene = engine_.GetScene();
  if (Node* ui = scene.Find(names::kUi)) {
    if (ui->Name() == name) return ui;
    return ui->Find(name);
  }
  return scene.Find(name);
}

// Scales by the current screen size: (0.5, 0.2) on 1280 by 720 gives (640, 144). Every path
// returns a value, which is why the swipe dereferences the result unchecked.
std::optional<Vec2> ScriptPlayer::ScreenPoint(Vec2 fraction) const {
  const ScreenInfo& s = engine_.GetInput().Screen();
  return Vec2{fraction.x * static_cast<float>(s.width), fraction.y * static_cast<float>(s.height)};
}

// Answers Later so that AfterFrame returns at once with next_ still on the failed action. The
// state is no longer Playing, so later calls do nothing.
ScriptPlayer::Step ScriptPlayer::Fail(const ScriptAction& a, const std::string& reason) {
  state_ = State::Failed;
  std::string where = script_.file + ":" + std::to_string(a.line);
  engine_.GetLog().Error(where + ": " + a.text + ": " + reason);
  engine_.GetEvents().Emit({{"event", "scriptFailed"},
                            {"file", script_.file},
                            {"line", a.line},
                            {"action", a.text},
                            {"reason", reason},
                            {"time", engine_.GetClock().Time()}});
  return Step::Later;
}

void ScriptPlayer::AfterFrame() {
  // Actions that finish at once run one after another in the same frame; only Later or the end of
  // the script leaves the loop.
  while (state_ == State::Playing) {
    if (next_ >= script_.actions.size()) {
      state_ = State::Done;
      engine_.GetEvents().Emit({{"event", "scriptEnded"},
                                {"file", script_.file},
                                {"actions", script_.actions.size()},
                                {"time", engine_.GetClock().Time()}});
      return;
    }
    const ScriptAction& a = script_.actions[next_];
    // The clock of an action starts when it is first played, not when the script does. Clearing
    // begun_ after Next makes the following action take its own start time and begin in phase 0.
    if (!begun_) {
      begun_ = true;
      since_ = Now();
      phase_ = 0;
    }
    if (Play(a) == Step::Later) return;
    begun_ = false;
    ++next_;
  }
}

ScriptPlayer::Step ScriptPlayer::Play(const ScriptAction& a) {
  using K = ScriptAction::Kind;
  // Half a frame early counts as on time: frame times add up in floats.
  const double slack = engine_.GetClock().UnscaledDeltaTime() / 2;
  Node* element = nullptr;
  // A tap's element matters as it goes down; the wait for the finger after
  // it does not look again (the tap may have closed its screen for good).
  if (a.kind == K::Await && a.element.find('|') != std::string::npos) {
    // Any of several: the first that is so.
    std::string_view rest = a.element;
    // Names are tried from left to right and the first match ends the action, so a later name that
    // is missing goes unnoticed. A missing name met before a match fails at once, without waiting
    // for the timeout.
    while (!rest.empty()) {
      std::size_t bar = rest.find('|');
      std::string_view name = rest.substr(0, bar);
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      Node* one = Element(name);
      if (!one) return Fail(a, "there is no element named " + std::string(name) + " in the UI tree");
      if (one->ActiveInHierarchy() == a.shown) return Step::Next;
    }
    if (Now() + slack < since_ + a.seconds) return Step::Later;
    return Fail(a, std::string("none of ") + a.element + " is " + (a.shown ? "shown" : "hidden") + " after " +
                       FormatDouble(a.seconds) + " s");
  }
  const bool tapping = a.kind == K::Tap || a.kind == K::TapIf;
  // The element is looked up again on each call, so an await follows a node that was replaced in
  // the meantime. A missing name fails every action that has an element, tap-if included: that one
  // forgives a hidden element, not an unknown one.
  if (!a.element.empty() && !(tapping && phase_ == 1)) {
    element = Element(a.element);
    if (!element) return Fail(a, "there is no element named " + a.element + " in the UI tree");
  }
  switch (a.kind) {
    case K::Wait:
      // With frames of 0.02 s the slack is 0.01 s, so a wait of 1 s ends on the frame where the
      // clock has reached 0.9999 instead of one frame later.
      return Now() + slack >= since_ + a.seconds ? Step::Next : Step::Later;

    case K::EndIf:
      // AfterFrame still adds one after Next, which leaves next_ beyond the size. Its end test
      // therefore uses >= and not ==.
      if (element->ActiveInHierarchy() == a.shown) next_ = script_.actions.size();
      return Step::Next;

    case K::Await:
    case K::Expect: {
      // The state is checked before the time, so an element that changes on the very frame of the
      // deadline still passes. A timeout of 0 makes await fail on its first frame, much like
      // expect.
      if (element->ActiveInHierarchy() == a.shown) return Step::Next;
      if (a.kind == K::Await && Now() + slack < since_ + a.seconds) return Step::Later;
      std::string state = a.shown ? "hidden" : "shown";
      if (a.kind == K::Expect) return Fail(a, a.element + " is " + state);
      return Fail(a, a.element + " is still " + state + " after " + FormatDouble(a.seconds) + " s");
    }

    case K::Tap:
    case K::TapIf: {
      if (phase_ == 0) {
        if (!element->ActiveInHierarchy()) {
          return a.kind == K::TapIf ? Step::Next : Fail(a, a.element + " is not shown");
        }
        auto place = engine_.GetUi().Place(*element);
        if (!place) return Fail(a, a.element + " is not on the screen (no canvas above it)");
        // The rectangle is read at the moment of the tap, so an element that is still moving is
        // touched where it is now.
        const PixelRect& r = place->rect;
        Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        // A finger lands on whatever is on top; say so when that is not
        // the element, since the tap will not reach it.
        Node* top = engine_.GetUi().Raycast(at);
        bool reaches = false;
        // Walks up from the node that was hit, so a touch on a child of the element, such as a
        // button's label, counts as reaching it. A covered element only gives a warning, and the
        // touch is sent all the same.
        for (Node* n = top; n && !reaches; n = n->Parent()) reaches = n == element;
        if (top && !reaches) {
          engine_.GetLog().Warning(script_.file + ":" + std::to_string(a.line) + ": " + a.text + ": the touch lands on " +
                                   top->Name() + ", which covers " + a.element);
        }
        touches_.TouchBegan(kFinger, at);
        touches_.TouchEnded(kFinger, at);
        phase_ = 1;
        return Step::Later;
      }
      // The same finger serves every tap and swipe, so the action lasts until it is free;
      // otherwise the next touch could begin while this one is still being played.
      return touches_.FingerBusy(kFinger) ? Step::Later : Step::Next;
    }

    case K::Swipe: {
      if (phase_ == 0) {
        // Both ends are turned into pixels once, when the finger goes down, so the path stays the
        // same if the screen size changes during the swipe.
        from_ = *ScreenPoint(a.from);
        to_ = *ScreenPoint(a.to);
        touches_.TouchBegan(kFinger, from_);
        phase_ = 1;
        return Step::Later;
      }
      if (phase_ == 1) {
        if (Now() + slack < since_ + a.hold) return Step::Later;
        // Restarts the clock for the move, which is timed from the end of the hold. The code then
        // goes on into phase 2, so the first move belongs to this same frame.
        since_ = Now();
        phase_ = 2;
      }
      // The coming frame's time is added so that the first move already makes progress. With a
      // move of 0.5 s and frames of 0.25 s, f is 0.5 and then 1, two moves in all. A move of 0
      // goes straight to 1 and avoids dividing by zero. The finger is lifted only after a move to
      // the end point.
      if (phase_ == 2) {
        // One move a frame, as a finger reports it, until it arrives.
        double f = a.move <= 0 ? 1 : std::min(1.0, (Now() + engine_.GetClock().UnscaledDeltaTime() - since_) / a.move);
        touches_.TouchMoved(kFinger, from_ + (to_ - from_) * static_cast<float>(f));
        if (f >= 1) {
          touches_.TouchEnded(kFinger, to_);
          phase_ = 3;
        }
        return Step::Later;
      }
      return touches_.FingerBusy(kFinger) ? Step::Later : Step::Next;
    }

    case K::Type:
    case K::Key: {
      if (phase_ == 1) return Step::Next;  // the frame that took it has run
      Input& input = engine_.GetInput();
      bool back = a.kind == K::Key && a.key == ScriptAction::KeyName::Back;
      // Typing, enter and backspace need a focused field to receive them. Back is for the game as
      // a whole and skips this check.
      if (!back && !engine_.GetUi().TextEntryActive()) return Fail(a, "no input field has the focus");
      if (a.kind == K::Type) {
        input.QueueTypedText(a.argument);
      } else if (back) {
        // Back is queued both as the back action and as the Escape key, so code that listens for
        // either one gets it.
        input.QueueBack();
        input.QueueKey(kKeyEscape);
      } else {
        input.QueueKey(a.key == ScriptAction::KeyName::Enter ? kKeyReturn : kKeyBackspace);
      }
      phase_ = 1;
      return Step::Later;
    }

    case K::Shot: {
      // Without a callback the action fails instead of being skipped, so a script can't pass
      // without its pictures.
      if (!shot_) return Fail(a, "this run draws no frames (headless): pictures are taken in the window");
      if (std::string error = shot_(a.argument); !error.empty()) return Fail(a, "the picture was not written: " + error);
      return Step::Next;
    }

    case K::ExpectText: {
      std::string shown;
      // An input field is asked first, so an element that has both a field and a text is judged by
      // what the field holds.
      if (auto* field = element->Get<ui::InputField>()) {
        shown = field->GetText();
      } else if (auto* text = element->Get<ui::Text>()) {
        shown = text->Content();
        // For an upper-cased text either form passes: content "Kicker" matches "KICKER" here and
        // "Kicker" below, but not "kicker".
        if (text->UpperCase() && a.argument == ToUpper(shown)) return Step::Next;
      } else {
        return Fail(a, a.element + " has no text");
      }
      if (shown == a.argument) return Step::Next;
      return Fail(a, a.element + " shows \"" + shown + "\"");
    }
  }
  return Step::Next;
}

int ScriptPlayer::Finish() {
  if (state_ == State::Done) return 0;
  // A failed script was already reported by Fail and only returns 3. A script still playing is
  // reported here with the action it stopped at. No action is left to name only when the script is
  // empty and AfterFrame never ran, hence the bounds checks on next_.
  if (state_ == State::Playing) {
    std::string at = next_ < script_.actions.size()
                         ? script_.file + ":" + std::to_string(script_.actions[next_].line) + ": " +
                               script_.actions[next_].text
                         : script_.file;
    engine_.GetLog().Error(at + ": the run ended before the script did");
    engine_.GetEvents().Emit({{"event", "scriptFailed"},
                              {"file", script_.file},
                              {"line", next_ < script_.actions.size() ? script_.actions[next_].line : 0},
                              {"action", next_ < script_.actions.size() ? script_.actions[next_].text : ""},
                              {"reason", "the run ended before the script did"},
                              {"time", engine_.GetClock().Time()}});
  }
  return 3;
}

}  // namespace kv
