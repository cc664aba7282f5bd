// Pictures painted in code, found by name: the HUD's art ("Hud/Pause",
// "Hud/Countdown3", ...) that the UI file names, and the scene's own
// painted textures.
//
// Each picture is made the first time it is asked for and then shared by
// everyone who asks again, in this process: pictures never change once
// painted, and painting them afresh for every game scene (a test builds
// hundreds) would cost more than the rest of building the scene. A picture
// is painted when it is first drawn (Image::Later), and kept in the picture
// cache under its name and its code's version.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"

namespace kv {

// The HUD picture of that name; null for a name there is no picture of.
ImageRef FindPicture(std::string_view name);
// Every name FindPicture knows, in order.
std::vector<std::string> PictureNames();

// The picture kept under `key`, painted by `paint` the first time.
ImageRef SharedPicture(std::string_view key, const std::function<ImageRef()>& paint);

}  // namespace kv
