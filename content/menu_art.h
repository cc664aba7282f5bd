// The menus' own pictures, painted in code in the look of the match's HUD
// (content/pictures.h finds them by name with the HUD's): the header's
// coin and player icon, and the menus' buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"

namespace kv {

// The picture of that name ("Menu/Coin"), or null.
ImageRef FindMenuPicture(std::string_view name);
std::vector<std::string> MenuPictureNames();

}  // namespace kv
