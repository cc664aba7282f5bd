// What the match controller needs of the menu framework, and nothing more:
// the shared match state that lives on the framework object, the registry's
// show and hide, the frame's touches, popups, the screen fade, volume fades,
// the effects player and the palette.
//
// The match reaches the framework only through this interface, so it runs
// the same over the full framework and over BasicMenus (menu_basic.h), the
// small stand-in that the match uses until then.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "online/record.h"

namespace kv {

class Behaviour;
class Node;
class SoundSource;

// The framework's fields the match reads and writes (statics of the menu
// framework object: one per scene).
struct MenuState {
  // 0 menus, -1 season match, -2 solo match, -9 tutorial, 1..999 online.
  int GameMode = 0;
  int LastMode = 0;
  int NextMode = 0;
  // The match seed, non-zero in [-1000, 1000).
  int RandomSeed = 1;
  static constexpr int kRandomLimit = 1000;
  bool RetainingRandomSeed = false;
  bool IsSim = false;
  bool IsSinglePlayer = true;
  bool GameEnded = false;
  bool FirstOpen = true;
  bool LoadingGame = false;
  bool IsRematch = false;
  bool IsFriendMatch = false;
  bool FoundOpponent = false;
  // The player's own record (MatchAction) and the opponent's log.
  MatchRecord Record;
  std::string MatchActionOpp;
  std::string PlayerName;
  std::string OpponentName;

  // |RandomSeed| / RandomLimit.
  float RandomValue() const;
};

class MenuLink {
 public:
  virtual ~MenuLink() = default;

  virtual MenuState& State() = 0;
  // The framework behaviour: LoadGame runs as its sequence, so stopping
  // every sequence of the match does not stop the load itself.
  virtual Behaviour& Owner() = 0;

  // Registry: elements by plain name; a name not found changes nothing.
  virtual void Sho(std::string_view name) = 0;
  virtual void Hid(std::string_view name) = 0;
  virtual void RestartMenus() = 0;
  // The element of that name under the UI root, active or not, or null.
  virtual Node* FindElement(std::string_view name) = 0;

  // Touches: captured once per frame; a touch the menus took keeps its
  // place with finger id -1.
  virtual void CheckButtons() = 0;
  virtual std::vector<Touch>& Touches() = 0;
  // Whether `touch` is in that phase and not yet taken; takes it if so.
  bool Began(Touch& touch) { return Take(touch, TouchPhase::Began); }

  // Popups, texts already translated.
  virtual void Popup(std::string_view head, std::string_view text) = 0;
  virtual void Popup2(std::string_view text, std::string_view yes, std::string_view no,
                      std::function<void(bool)> answer) = 0;

  // The screen fade "Fade" towards `alpha` (0.5 covers, 0 uncovers).
  virtual SequenceHandle Fade(float alpha) = 0;
  virtual bool ModeChangeFadeOut() const = 0;
  // Fades a source's volume at `speed` per second (playing it first when
  // the target is not 0).
  virtual void FadeAudio(SoundSource& source, float volume, float speed) = 0;
  virtual SoundSource* EffectsSource() = 0;
  // Entry `index` of the palette.
  virtual Color PaletteColor(int index) const = 0;

 private:
  bool Take(Touch& touch, TouchPhase phase);
};

}  // namespace kv
