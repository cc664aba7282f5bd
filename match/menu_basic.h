// BasicMenus: the small stand-in for the menu framework that the match uses
// until the full framework is in the scene. It does what a match needs and
// no more: the registry of the "UI" tree (show, hide, back to the starting
// visibility), the frame's touches with those over the UI taken, buttons
// that broadcast "ButtonWasPressed" with their name, the screen fade's
// timing (no overlay is drawn), volume fades, the effects player and the
// default palette. Popups are not built here: they log once and answer
// nothing.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "match/menu_link.h"

namespace kv {

class Saver;

class BasicMenus : public Behaviour, public MenuLink {
 public:
  explicit BasicMenus(Saver& saver) : saver_(saver) {}

  void OnAwake() override;
  void OnStart() override;

  // Registers the "UI" tree now (OnStart does it once by itself).
  void RegisterMenus();

  MenuState& State() override { return state_; }
  Behaviour& Owner() override { return *this; }
  void Sho(std::string_view name) override;
  void Hid(std::string_view name) override;
  void RestartMenus() override;
  Node* FindElement(std::string_view name) override;
  void CheckButtons() override;
  std::vector<Touch>& Touches() override { return touches_; }
  void Popup(std::string_view head, std::string_view text) override;
  void Popup2(std::string_view text, std::string_view yes, std::string_view no,
              std::function<void(bool)> answer) override;
  SequenceHandle Fade(float alpha) override;
  bool ModeChangeFadeOut() const override { return true; }
  void FadeAudio(SoundSource& source, float volume, float speed) override;
  SoundSource* EffectsSource() override { return effects_; }
  Color PaletteColor(int index) const override;

  // The fade's cover now, 0..1.
  float FadeAlpha() const { return fadeAlpha_; }
  // The last popup asked for (tests).
  const std::string& LastPopup() const { return lastPopup_; }

 private:
  Sequence FadeInOut(float target, float speed);
  Sequence FadeAudioSequence(SoundSource* source, float volume, float speed);

  Saver& saver_;
  MenuState state_;
  NodeRef root_;
  std::vector<std::pair<NodeRef, bool>> original_;
  std::vector<Touch> touches_;
  // Pointer ids that were over the UI last frame.
  std::map<int, bool> overLastFrame_;
  bool registered_ = false;
  float fadeAlpha_ = 1;  // the scene starts covered
  SoundSource* effects_ = nullptr;
  std::string lastPopup_;
  std::set<std::string> loggedPopups_;
};

}  // namespace kv
