// The start scene's sound board: a key plays each of the game's clips, so a
// person at the window can hear every sound the game makes.
//
// Keys 1..9 and 0 play the first ten clips (in the library's name order),
// then q, w, e, r, t, y, u, i, o, p the next ten. Each press is logged with
// the clip's name.
#pragma once

#include <string_view>

#include "engine/behaviour.h"

namespace kv {

class SoundSource;

class SoundBoard : public Behaviour {
 public:
  static constexpr std::string_view kKeys = "1234567890qwertyuiop";

  void OnAwake() override;
  void OnUpdate() override;
  // Plays the tap, as a button press does.
  void PlayTap();

 private:
  SoundSource* source_ = nullptr;
};

}  // namespace kv
