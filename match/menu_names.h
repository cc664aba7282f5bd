// The plain names of the menu screens' elements between matches that code
// and tests share: the main menu, the play choice, the profile, the
// settings and the boost list (the header strip's and the rank-up notice's
// are career/ticker_names.h). Each screen is a UI file of its own under
// assets/ui/ (main_menu.json, play.json, profile.json, settings.json,
// boost_list.json), built under "UI" below the popups.
#pragma once

#include <string_view>

namespace kv::menu {

// The main menu, over the stadium seen by the menu camera.
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kMainPlay = "MainPlay";
inline constexpr std::string_view kMainEquipment = "MainEquipment";
inline constexpr std::string_view kMainLogo = "MainLogo";
inline constexpr std::string_view kMainShop = "MainShop";
inline constexpr std::string_view kMainProfile = "MainProfile";
inline constexpr std::string_view kMainStar = "MainStar";
inline constexpr std::string_view kMainSettings = "MainSettings";
inline constexpr std::string_view kMainMore = "MainMore";
// The football turning in front of the menu camera (a scene node, not UI).
inline constexpr std::string_view kMainMenuBall = "MainMenuBall";
// The other titles' screen (its frame is another screen's).
inline constexpr std::string_view kMoreMenu = "MoreMenu";

// The play choice.
inline constexpr std::string_view kPlayMenu = "PlayMenu";
inline constexpr std::string_view kPlaySingle = "PlaySingle";
inline constexpr std::string_view kPlayOnline = "PlayOnline";
inline constexpr std::string_view kPlayBack = "PlayBack";

// The profile: "ProfileStatValues0".."7" and their labels.
inline constexpr std::string_view kProfileMenu = "ProfileMenu";
inline constexpr std::string_view kProfileName = "ProfileName";
inline constexpr std::string_view kProfileRank = "ProfileRank";
inline constexpr std::string_view kProfileBadge = "ProfileBadge";
inline constexpr std::string_view kProfileStatValuesPrefix = "ProfileStatValues";
inline constexpr int kProfileStatCount = 8;
inline constexpr std::string_view kProfileLeaderboards = "ProfileLeaderboards";
inline constexpr std::string_view kProfileBack = "ProfileBack";
// The friend-code box on the profile (its entry is the friend codes').
inline constexpr std::string_view kFriendMyBoxCode = "FriendMyBoxCode";
inline constexpr std::string_view kFriendBonusValue = "FriendBonusValue";
inline constexpr std::string_view kFriendCodeText = "FriendCodeText";
inline constexpr std::string_view kFriendAdd = "FriendAdd";
inline constexpr std::string_view kFriendEnterBoxBody = "FriendEnterBoxBody";

// The settings.
inline constexpr std::string_view kSettingsMenu = "SettingsMenu";
inline constexpr std::string_view kSettingsVibration = "SettingsVibration";
inline constexpr std::string_view kSettingsVibrationText = "SettingsVibrationText";
inline constexpr std::string_view kSettingsChangeName = "SettingsChangeName";
inline constexpr std::string_view kSettingsPrivacy = "SettingsPrivacy";
inline constexpr std::string_view kSettingsBack = "SettingsBack";

// The boost list before a match: "BoostListValues0".."2".
inline constexpr std::string_view kBoostListMenu = "BoostListMenu";
inline constexpr std::string_view kBoostListValuesPrefix = "BoostListValues";
inline constexpr std::string_view kBoostListPlay = "BoostListPlay";
inline constexpr std::string_view kBoostListBack = "BoostListBack";
inline constexpr std::string_view kBoostListMore = "BoostListMore";
// The online board the boost list goes back to outside a season.
inline constexpr std::string_view kOnlineMenu = "OnlineMenu";

// The palette's entries the boost list colours its counts with.
inline constexpr int kPaletteLevel = 6;
inline constexpr int kPaletteTimer = 7;

}  // namespace kv::menu
