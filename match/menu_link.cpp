/*
 * Scales the seed's magnitude by its limit, and claims a touch by setting its finger id to -1.
 */
#include "match/menu_link.h"

#include <cstdlib>

namespace kv {

float MenuState::RandomValue() const {
  return static_cast<float>(std::abs(RandomSeed)) / static_cast<float>(kRandomLimit);
}

bool MenuLink::Take(Touch& touch, TouchPhase phase) {
  if (touch.phase != phase || touch.fingerId < 0) return false;
  touch.fingerId = -1;
  return true;
}

}  // namespace kv
