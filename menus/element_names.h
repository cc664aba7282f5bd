// The plain names of UI elements that code and tests both use, so the two
// cannot drift apart and a renamed element fails to compile instead of
// failing to be found. One header per layer, each with the elements its
// layer owns: this one the framework's (the roots, the popup, the loading
// overlay, the fade overlay); match/hud_names.h the match's HUD and screens.
// A screen's names sit beside its class.
//
// A plain name is the first word of an element's name in its UI file; names
// are looked up across the whole UI tree and the first one found wins, which
// is why the menus report two elements of one plain name (menus/menus.h).
#pragma once

#include <string_view>

namespace kv::names {

// The root of the game's own UI (new UI) and of an old-UI tree.
inline constexpr std::string_view kUi = "UI";
inline constexpr std::string_view kGui = "GUI";

// The popup (assets/ui/game.json), its texts and its two buttons:
//   Popup / PopupImage / PopupHeadText, PopupText
//         / PopupButtons / PopupTwo1 / PopupButton1Text, PopupButtonIcon
//                        / PopupTwo2 / PopupButton2Text
inline constexpr std::string_view kPopup = "Popup";
inline constexpr std::string_view kPopupImage = "PopupImage";
inline constexpr std::string_view kPopupButtons = "PopupButtons";
inline constexpr std::string_view kPopupText = "PopupText";
inline constexpr std::string_view kPopupHeadText = "PopupHeadText";
inline constexpr std::string_view kPopupButton1 = "PopupTwo1";
inline constexpr std::string_view kPopupButton2 = "PopupTwo2";
inline constexpr std::string_view kPopupButton1Text = "PopupButton1Text";
inline constexpr std::string_view kPopupButton2Text = "PopupButton2Text";
inline constexpr std::string_view kPopupButtonIcon = "PopupButtonIcon";

// The loading overlay, its two lines and its full-screen close area.
inline constexpr std::string_view kLoading = "Loading";
inline constexpr std::string_view kLoadingText = "LoadingText";
inline constexpr std::string_view kLoadingMatchText = "LoadingMatchText";
inline constexpr std::string_view kExit = "EXIT";

// The fade overlay the framework makes, last child of the UI root.
inline constexpr std::string_view kFade = "Fade";

}  // namespace kv::names
