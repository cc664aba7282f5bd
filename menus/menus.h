// The menu framework: the one object that owns the game scene's menus.
//
// When the scene starts it registers the UI tree (every element found by its
// plain name, its visibility at that moment remembered), hooks the toolkit's
// buttons, fields and sliders, and sets up the popup, the loading overlay,
// the fade overlay and the sound effects. From then on the game shows, hides
// and finds elements by name, opens popups, fades the screen, and learns
// about button presses through the named message "ButtonWasPressed" sent to
// the framework's node (the camera).
//
// Two kinds of scene tree exist. The game's own is new-UI: a root "UI" with
// a canvas, whose buttons are the toolkit's. Old-UI trees (a root "GUI",
// elements with behaviour codes in their names, hit-tested and laid out by
// the framework) are registered, touched and laid out by OldUi
// (menus/old_ui.h); their popups, loading overlay and fade overlay are not
// built yet and say so in the log. With neither root the framework only
// tracks touches.
//
// One mechanism per file:
//   menus.cpp             the start order, the palette, seams of later steps
//   menus_registry.cpp    registration, Sho/Hid, lookups, RestartMenus
//   touches.cpp           CheckButtons: the frame's touches, which are taken
//   button_dispatch.cpp   button, field and slider broadcasts, the routing
//                         of the framework's own buttons, the tutorial
//                         filter, listener helpers
//   controller.cpp        a game controller's sticks, triggers and buttons
//   popups.cpp            one- and two-button popups
//   loading_overlay.cpp   the loading overlay
//   fades.cpp             the fade overlay
//   menu_audio.cpp        the effects player, mute flags, volume fades
//
// Beside it: the game's screens and the order their button groups are tried
// in (menus/screen_router.h), the framework's element names
// (menus/element_names.h), and text entry and the player's name
// (menus/text_entry.h, with the filters and the profanity mask).
//
// The framework's per-process state lives in this object (one per game, its
// slot owned by GameApp), so a test builds a fresh one. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/ui_file.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"

namespace kv {

class Device;
class Loc;
class Menus;
class OldUi;
class Saver;
class SoundSource;
class TextEntry;
struct DeviceSettings;

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// One touch as the framework sees it this frame.
struct CustomTouch {
  // The platform's finger id; -1 once a consumer (the menus, the swipe)
  // has taken the touch.
  int fingerId = 0;
  // Pixels, origin at the bottom-left corner.
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
  // Movement in pixels since the previous frame.
  Vec2 delta;
  // Seconds of game time since the touch last began or moved.
  float time = 0;
};

// Last frame's answer for one pointer: was it over a UI element.
struct TouchObject {
  int touchId = 0;
  bool isOverObject = false;
};

enum class UiMode { None, New, Old };

// A game controller's sticks, triggers and face buttons.
enum class Xbox { StickLeftX, StickLeftY, StickRightX, StickRightY, TriggerRight, TriggerLeft, A, B };
// A button's state this frame: held, pressed this frame, released this
// frame, not pressed.
enum class Controller { Down, Began, Ended, Up };

// Groups of the framework's own buttons that later features handle, by the
// prefix of their names, in the order the router tries them.
enum class ButtonGroup { Keyboard, More, Leaderboards, Login, Friends, GameOver };

struct FadeAudioParams {
  SoundSource* source = nullptr;
  float volume = 0;
  float speed = 1;
  bool destroyAfterFade = false;
};

// Settings the scene gives the framework, with their defaults.
struct MenusConfig {
  // The match fades the screen out before it switches modes.
  bool modeChangeFadeOut = true;
  // Old UI: popup texts are wrapped at this many characters.
  int popupBreakLength = 25;
  // Old UI: the fade overlay's sorting order.
  int fadeDepth = 300;
  // New UI: the fade overlay's depth coordinate.
  float newUiFadeDepth = 0;
  // The click and popup sounds (clips of the engine's audio library).
  std::string tapSound = "Tap";
  float tapVolume = 0.8f;
  std::string backSound = "Back";
  float backVolume = 0.3f;
  int playNameMaxLength = 20;
  // The back key is reported as "PublishingBackButton" instead of quitting.
  bool isPublishingProject = false;
  bool publishingCaptureBackButton = false;
};

// Steps of the framework's start that belong to features built later; each
// is a seam, skipped while empty, called in this order.
struct MenusStartHooks {
  // When no remote-data object exists: create "Remote" with it and start
  // its unlock check.
  std::function<void(Menus&)> createRemoteData;
  std::function<void(Menus&)> downloadTuning;
  std::function<void(Menus&)> initializePrizes;
  std::function<void(Menus&)> initializeAchievements;  // and the leaderboards
  std::function<void(Menus&)> initializeAdsCache;
  // The login dialog and the online-participant list (the player's name is
  // read by the framework itself).
  std::function<void(Menus&)> initializeUser;
  std::function<void(Menus&)> initializeFriends;
  std::function<void(Menus&)> initializeRematch;
  // The cross-promotion list, given the element "MoreButtons" under "More".
  std::function<void(Menus&, Node&)> initializeCrossPromotion;
  // After the whole start (the match controller's first LoadGame stands
  // here until it exists).
  std::function<void(Menus&)> started;
};

// Two registered elements of one plain name: look-ups by that name find only
// the first. Paths are the plain names from the scene's root
// ("UI/MatchHud/PauseMenu/Pause").
struct DuplicateName {
  std::string name;
  std::string first;
  std::string second;
};
// Among `elements`, in look-up order, each one whose plain name an earlier
// one has, with both paths. "DARK" and "EXIT" are exempt: every overlay has
// its own, and they are never looked up by name.
std::vector<DuplicateName> FindDuplicateNames(const std::vector<NodeRef>& elements);
// The same over every element below `root` (not `root` itself), depth-first
// in child order.
std::vector<DuplicateName> FindDuplicateNames(const Node& root);
// An element's path of plain names from the scene's root.
std::string ElementPath(const Node& element);

// Which framework object is the game's; GameApp owns it. A second framework
// object finding it taken removes itself.
struct MenusInstance {
  Menus* menu = nullptr;
};

struct MenusContext {
  Saver& saver;
  Loc& loc;
  DeviceSettings& settings;
  const Device& device;
  MenusInstance& instance;
  // The scene's palette; empty gives the default ten entries.
  std::vector<PaletteColor> palette;
  MenusConfig config;
  MenusStartHooks hooks;
};

class Menus : public Behaviour {
 public:
  using PopupAction = std::function<void()>;
  using PopupAnswer = std::function<void(bool)>;

  explicit Menus(MenusContext context);
  ~Menus() override;

  void OnStart() override;
  void OnDestroy() override;
  // Old UI: pictures without a picture file are not drawn.
  void OnLateUpdate() override;

  // --- State the rest of the game reads --------------------------------

  UiMode Mode() const { return mode_; }
  MenusConfig& Config() { return config_; }
  const MenusConfig& Config() const { return config_; }
  MenusStartHooks& Hooks() { return hooks_; }
  // The root "UI" (new UI), or null.
  Node* NewUi() const { return newUi_.Get(); }
  // Old UI: the registry, touches and layout of the "GUI" tree (menus/old_ui.h);
  // null in the other modes.
  OldUi* GetOldUi() const { return oldUi_.get(); }
  // The named colour palette, addressed by index; an index outside it logs
  // an error and gives white.
  const std::vector<PaletteColor>& Colors() const { return colors_; }
  Color ColorAt(int index) const;
  const std::string& PlayerName() const { return playerName_; }
  // The name in memory; storing it is the caller's (SetPlayerName).
  void SetPlayerName(std::string name) { playerName_ = std::move(name); }

  // --- Text entry and the player's name (menus/text_entry.h) ------------

  // The dialog, the platform and scene keyboards, the name flow.
  TextEntry& GetTextEntry() { return *textEntry_; }
  // The name flow: KeyboardName as the filter.
  void Login();
  // Another player's name as it may be shown: listed words masked.
  std::string Profanity(std::string_view name);

  // --- Registry and visibility (menus_registry.cpp) ---------------------

  // Switches on (Sho) or off (Hid) the element of that plain name: new UI,
  // the first found by FindActiveOrInactive under "UI"; a name that is not
  // found changes nothing (and is reported in development).
  void Sho(std::string_view menuName);
  void Hid(std::string_view menuName);
  // Old UI only; new UI logs an error.
  void ShoRec(std::string_view menuName);
  void HidRec(std::string_view menuName);
  // Depth-first in child order over every descendant of `root`, active or
  // not, each child compared before its subtree: the first of that name.
  static Node* FindActiveOrInactive(const Node* root, std::string_view name);
  // New UI: a direct child of "UI" has that name.
  bool MenuParentExists(std::string_view name) const;
  // Switches off every direct child of the main canvas.
  void HideRootParents();
  // Every registered element back to its own active flag at registration.
  void RestartMenus();
  // Old UI (a name not found is logged); new UI logs that they are not
  // supported and gives null.
  ui::Image* GetTexture(std::string_view menuName);
  ui::Text* GetText(std::string_view menuName);
  Node* GetTransform(std::string_view menuName);

  // Development: a look-up of `name` that found nothing is logged, once per
  // name (a HUD written every frame would otherwise repeat it each frame).
  // `by` names the look-up ("Sho", "Game::Element"). Sho and Hid report
  // themselves; other finders of elements call this when they find none.
  void ReportMissingElement(std::string_view name, std::string_view by);
  // The same for an element that is there but lacks the component a
  // look-up wants ("text", "image"), once per name and component.
  void ReportMissingPart(std::string_view name, std::string_view part, std::string_view by);

  const std::vector<NodeRef>& RootParents() const { return rootParents_; }
  const std::vector<NodeRef>& MenusObjects() const { return menusObjects_; }
  const std::vector<bool>& OriginalState() const { return originalState_; }
  const std::vector<std::string>& OriginalMenuNames() const { return originalMenuNames_; }

  // Whether the button being handled (SelectedButton) is longer than
  // `prefix` and starts with it; its trailing number (ui/text_helpers.h).
  bool Begins(std::string_view prefix) const;
  int Trim() const;

  // --- Touches (touches.cpp) --------------------------------------------

  // The per-frame step the match controller calls before it reads any
  // touch: the back key, this frame's touches, and which of them the menus
  // take (new UI: those over a UI element, or that end over one they were
  // over last frame).
  void CheckButtons();
  const std::vector<CustomTouch>& Touches() const { return touches_; }
  // True when the touch is in that phase and the caller takes it now: only
  // the first consumer to ask gets true.
  bool Began(const CustomTouch& touch);
  bool Moved(const CustomTouch& touch);
  bool Stationary(const CustomTouch& touch);
  bool Ended(const CustomTouch& touch);
  // Marks the touch of that finger taken; false when it already was, or
  // when there is none.
  bool RemoveTouch(const CustomTouch& touch);

  // --- Buttons (button_dispatch.cpp) ------------------------------------

  // A new-UI button was clicked: the click sound, the tutorial filter, and
  // "ButtonWasPressed" with the name to the framework's node.
  void ButtonWasPressedBroadcast(std::string_view name);
  // "InputFieldChanged" with the field's name.
  void InputFieldChangedBroadcast(std::string_view name);
  // Keeps the value (SliderChangedValue) and sends "SliderChanged".
  void SliderChangedBroadcast(std::string_view name, float value);
  // The framework's own receiver of "ButtonWasPressed": popups, then the
  // groups of later features; unknown names are ignored.
  void ButtonWasPressed(std::string_view name);
  // Gives a group of framework buttons its handler (empty: none).
  void SetButtonGroup(ButtonGroup group, std::function<void(std::string_view)> handler);

  const std::string& SelectedButton() const { return selectedButton_; }
  void SetSelectedButton(std::string name) { selectedButton_ = std::move(name); }
  float SliderChangedValue() const { return sliderChangedValue_; }

  // Tutorial filter: while on, only the button named TutorialAllow (any
  // button when it is "") is delivered, and each press of it counts
  // TutorialState up.
  bool IsTutorial() const { return isTutorial_; }
  void SetTutorial(bool on) { isTutorial_ = on; }
  const std::string& TutorialAllow() const { return tutorialAllow_; }
  void SetTutorialAllow(std::string name) { tutorialAllow_ = std::move(name); }
  int TutorialState() const { return tutorialState_; }
  void SetTutorialState(int state) { tutorialState_ = state; }

  // A click on the button, a pointer going down on or entering the element,
  // calls `func` with `i`.
  static void AddButtonListener(ui::Button& button, std::function<void(int)> func, int i);
  static void AddOnPointerDownListener(Node& element, std::function<void(int)> func, int i);
  static void AddOnPointerEnterListener(Node& element, std::function<void(int)> func, int i);

  // --- Game controller (controller.cpp) ---------------------------------

  // Starts the poll "CheckController": it runs while a controller is
  // connected and re-arms the triggers.
  void StartControllerPoll();
  bool IsController() const { return isController_; }
  Controller ControllerButton(Xbox choice);
  float ControllerAxis(Xbox choice) const;

  // --- Popups (popups.cpp) ----------------------------------------------
  //
  // Texts arrive translated (callers use Loc::L). A single popup closes on
  // a tap anywhere on it and then calls its callback; a two-button popup
  // closes when a button is pressed, broadcasts that button's name and
  // calls back with true for the first button, false for the second. Button
  // labels default to "Yes" and "No" and are shown upper-cased. `delay`
  // keeps the popup from being dismissed for that long.

  void Popup(std::string_view text);
  void Popup(std::string_view head, std::string_view text, PopupAction callback, float delay);
  void Popup(std::string_view text, PopupAction callback);
  void Popup(std::string_view head, std::string_view text);
  void Popup(std::string_view text, float delay);
  void Popup(std::string_view text, PopupAction callback, float delay);
  void Popup(std::string_view head, std::string_view text, float delay);

  void Popup(std::string_view text, PopupAnswer callback);
  void Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
             PopupAnswer callback, float delay);
  void Popup(std::string_view text, PopupAnswer callback, float delay);
  void Popup(std::string_view head, std::string_view text, PopupAnswer callback);
  void Popup(std::string_view head, std::string_view text, PopupAnswer callback, float delay);
  void Popup(std::string_view text, std::string_view button0, std::string_view button1, PopupAnswer callback);
  void Popup(std::string_view text, std::string_view button0, std::string_view button1, PopupAnswer callback,
             float delay);
  void Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
             PopupAnswer callback);
  void Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
             std::shared_ptr<const Image> image, PopupAnswer callback, float delay);
  void Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
             std::shared_ptr<const Image> image, PopupAnswer callback);

  // A question whose first answer ends something (quitting a match): the
  // first button is drawn in the "no" colour, the second, the safe answer,
  // in the "yes" colour. It answers as any two-button popup does.
  void WarningPopup(std::string_view text, std::string_view ends, std::string_view keeps, PopupAnswer callback);
  // The colours the two buttons are drawn in now (first, second).
  std::pair<Color, Color> PopupButtonColors() const;

  // Old UI only; new UI logs an error (Popup1, Popup2, PopupShare) or does
  // nothing (ShowPopup, PopupWasPressed).
  void Popup1(std::string_view head, std::string_view text, std::string_view instance, std::string_view buttonOne);
  void Popup2(std::string_view head, std::string_view text, std::string_view instance);
  void Popup2(std::string_view head, std::string_view text, std::string_view instance, std::string_view buttonOne,
              std::string_view buttonTwo);
  void PopupShare(std::string_view head, std::string_view text, std::string_view instance);
  void ShowPopup(std::string_view head, std::string_view text, std::string_view instance, bool dontBreakText);
  void PopupWasPressed(std::string_view name);

  Node* PopupMenu() const { return popupMenu_.Get(); }
  // The save store's first problem of the run (a failed save, progress that
  // cannot be read), as a single popup with the reason; at most once a run.
  // Called every frame; nothing happens without a problem or a popup, while
  // another popup is open, or while `wait` says so (a match is played: the
  // popup would take its touches).
  void ReportSaveProblem();
  void SetSaveProblemWait(std::function<bool()> wait) { saveProblemWait_ = std::move(wait); }

  // --- Loading overlay (loading_overlay.cpp) ----------------------------
  //
  // Shows the overlay with its text upper-cased and pulsing until someone
  // hides it (Hid("Loading")). Loading: no backdrop, no way out;
  // LoadingDark: with the dimming backdrop; LoadingExit: with the backdrop
  // and its close area "EXIT", whose press is SelectedButton "EXIT" for the
  // routines waiting behind it, and closes the overlay.
  void Loading(std::string_view text);
  void LoadingDark(std::string_view text);
  void LoadingExit(std::string_view text);
  void LoadingExit(std::string_view text, std::string_view matchText);
  // The second line, keeping its case.
  void LoadingMatchTextSet(std::string_view text);
  Node* LoadingMenu() const { return loadingMenu_.Get(); }

  // --- Fades (fades.cpp) --------------------------------------------------
  //
  // The fade overlay covers the screen in a colour (black, white or any)
  // towards `targetAlpha` at `speed`; the returned sequence ends when the
  // fade has (co_await it to wait). A new fade stops the running one and
  // starts from the overlay's alpha now. The overlay starts covered.
  //   Fade(0.5): from clear to covered in 1.25 s, ending covered.
  //   Fade(1):   covered halfway, held as long again, then ends.
  //   Fade(0):   from covered to clear in 1.25 s; the overlay goes away.
  SequenceHandle Fade(float targetAlpha, float speed = kFadeSpeed);
  SequenceHandle FadeLight(float targetAlpha, float speed = kFadeSpeed);
  SequenceHandle FadeColor(float targetAlpha, Color color, float speed = kFadeSpeed);
  // The fade itself, with the colour and speed as they stand.
  SequenceHandle FadeInOut(float targetAlpha);
  bool IsFadingOut() const { return isFadingOut_; }
  Node* FadeMenu() const { return fadeMenu_.Get(); }
  static constexpr float kFadeSpeed = 0.4f;

  // --- Audio (menu_audio.cpp) ---------------------------------------------

  // All audio off (master volume 0) or on; stored under "Mute" and saved.
  void MuteAudio(bool shouldMute);
  // Music and sound effects off or on; stored under "MuteMusic" and
  // "MuteSounds" and saved when that changes. Without an argument: flips.
  void ToggleMusic(bool shouldMute);
  void ToggleSounds(bool shouldMute);
  void ToggleMusic() { ToggleMusic(!muteMusic_); }
  void ToggleSounds() { ToggleSounds(!muteSounds_); }
  bool Mute() const { return mute_; }
  bool MuteMusic() const { return muteMusic_; }
  bool MuteSounds() const { return muteSounds_; }
  // Plays the player's clip unless sound effects are off.
  void PlaySound(SoundSource& source);
  // The framework's player for clicks and popups (null before the start).
  SoundSource* EffectsSource() const;
  // Moves the player's volume to `targetVolume` at `speed` per second,
  // starting it first unless the target is 0, stopping it at 0 (and
  // removing it with `destroyAfterFadeout`). Ends quietly when the player
  // is gone.
  SequenceHandle FadeAudio(SoundSource& source, float targetVolume, float speed, bool destroyAfterFadeout = false);
  SequenceHandle FadeAudio(const FadeAudioParams& params);
  // The same through the named message "FadeAudio" to the framework's node.
  void FadeAudioAsync(SoundSource& source, float targetVolume, float speed, bool destroyAfterFadeout);

 private:
  // Sho and Hid.
  void SetShown(std::string_view menuName, bool shown);
  // Start steps.
  void InitializeTouch();
  void InitializeMenus();
  void InitializePopup();
  void InitializeLoading();
  void InitializeFade();
  void InitializeAudio();
  void InitializeUser();
  void InitializePublishing();
  void FitRootParentsToSafeArea();
  void LocalizeMaterials();

  // Registration.
  void TraverseMenuHierarchy(Node& parent);
  void ReportDuplicateNames();
  void HookSelectables(Node& element);
  void GetUnsupported(std::string_view operation, std::string_view menuName);

  // Touches and buttons.
  void CaptureTouches();
  void CaptureNewUi();
  bool PassesTutorialFilter(std::string_view name);

  // Popups and the loading overlay.
  void SinglePopup(std::string_view head, std::string_view text, PopupAction callback, float delay);
  void TwoButtonPopup(std::string_view head, std::string_view text, std::string_view button0,
                      std::string_view button1, std::shared_ptr<const Image> image, PopupAnswer callback,
                      float delay, bool firstEnds = false);
  void SetPopupTexts(std::string_view head, std::string_view text);
  void ShowLoading(std::string_view text, bool closable, bool backdrop);
  Sequence PopupExitDelay(bool both, float delay);
  Sequence CycleWheel();

  // Fades and audio.
  Sequence FadeTo(Color rgb, float targetAlpha, float speed);
  Sequence FadeInOutSequence(float targetAlpha);
  Sequence FadeAudioSequence(NodeRef node, SoundSource* source, float targetVolume, float speed, bool destroy);

  // Old UI (menus/old_ui.h): it works on this object's registry and touches.
  friend class OldUi;
  void RegisterOldUi();
  void CheckButtonsOldUi();
  void OldUiNotBuilt(std::string_view operation);

  // Calls `f` later only while this object lives (for listeners on UI
  // elements, which may outlive it).
  template <class F>
  auto Guarded(F f) {
    return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
      if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }

  Saver& saver_;
  Loc& loc_;
  std::function<bool()> saveProblemWait_;
  DeviceSettings& settings_;
  const Device& device_;
  MenusInstance& instance_;
  MenusConfig config_;
  MenusStartHooks hooks_;
  std::vector<PaletteColor> colors_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::string playerName_;
  std::unique_ptr<TextEntry> textEntry_;

  // Registry.
  UiMode mode_ = UiMode::None;
  NodeRef newUi_;
  NodeRef gui_;
  std::unique_ptr<OldUi> oldUi_;
  std::vector<NodeRef> rootParents_;
  std::vector<NodeRef> menusObjects_;
  std::vector<bool> originalState_;
  std::vector<std::string> originalMenuNames_;
  // The names (and "name/part") a look-up has already reported missing.
  std::set<std::string, std::less<>> reportedMissing_;

  // Touches and buttons.
  std::vector<CustomTouch> touches_;
  std::optional<std::vector<TouchObject>> activeButtonsLastFrame_;
  // Game time each finger last began or moved.
  std::unordered_map<int, double> touchChanged_;
  std::string selectedButton_;
  float sliderChangedValue_ = 0;
  bool isTutorial_ = false;
  std::string tutorialAllow_;
  int tutorialState_ = 0;
  std::array<std::function<void(std::string_view)>, 6> buttonGroups_;
  bool isController_ = false;
  bool triggerRightReleased_ = true;
  bool triggerLeftReleased_ = true;

  // Popups.
  NodeRef popupMenu_;
  NodeRef popupButton1_;
  NodeRef popupButton2_;
  NodeRef popupButton1Text_;
  NodeRef popupButton2Text_;
  NodeRef popupButtonIcon_;
  // The two buttons' colours as the popup file draws them: the first is
  // the "yes" colour, the second the "no" colour.
  Color popupYesColor_{1, 1, 1, 1};
  Color popupNoColor_{1, 1, 1, 1};
  NodeRef popupText_;
  NodeRef popupHeadText_;

  // Loading overlay.
  NodeRef loadingMenu_;
  NodeRef loadingText_;
  NodeRef loadingMatchText_;
  NodeRef loadingExit_;

  // Fades.
  NodeRef fadeMenu_;
  float fadeSpeed_ = kFadeSpeed;
  bool isFadingOut_ = false;
  bool firstFade_ = true;

  // Audio.
  SoundSource* effectsSource_ = nullptr;
  AudioClipRef tapSound_;
  AudioClipRef backSound_;
  bool mute_ = false;
  bool muteMusic_ = false;
  bool muteSounds_ = false;
};

}  // namespace kv
