// The game's screens between matches: the elements that are shown or
// hidden as a whole, each a child of the UI tree. The header strip counts
// as one; pop-ups do not. `kScreens` is the list the screen events report
// from ({"event":"screen","shown":[...]}), in this order.
#pragma once

#include <array>
#include <string_view>

namespace kv::screens {

inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kTickerMenu = "TickerMenu";
inline constexpr std::string_view kPlayMenu = "PlayMenu";
inline constexpr std::string_view kProfileMenu = "ProfileMenu";
inline constexpr std::string_view kSettingsMenu = "SettingsMenu";
inline constexpr std::string_view kBoostListMenu = "BoostListMenu";
inline constexpr std::string_view kStoreMenu = "StoreMenu";
inline constexpr std::string_view kMoreMenu = "MoreMenu";
inline constexpr std::string_view kEquipmentMenu = "EquipmentMenu";
inline constexpr std::string_view kChooseSeasonMenu = "ChooseSeasonMenu";
inline constexpr std::string_view kSeasonRMenu = "SeasonRMenu";
inline constexpr std::string_view kSeasonPMenu = "SeasonPMenu";
inline constexpr std::string_view kSeasonMatchMenu = "SeasonMatchMenu";
inline constexpr std::string_view kChooseOnlineMenu = "ChooseOnlineMenu";
inline constexpr std::string_view kOnlineMenu = "OnlineMenu";
inline constexpr std::string_view kFeatureMenu = "FeatureMenu";
inline constexpr std::string_view kGameOverMenu = "GameOverMenu";
inline constexpr std::string_view kVideoGoldMenu = "VideoGoldMenu";
inline constexpr std::string_view kRankedUpMenu = "RankedUpMenu";

inline constexpr std::array<std::string_view, 19> kScreens = {
    kMainMenu,      kTickerMenu,       kPlayMenu,         kProfileMenu,  kSettingsMenu,
    kBoostListMenu, kStoreMenu,        kMoreMenu,         kEquipmentMenu, kChooseSeasonMenu,
    kSeasonRMenu,   kSeasonPMenu,      kSeasonMatchMenu,  kChooseOnlineMenu, kOnlineMenu,
    kFeatureMenu,   kGameOverMenu,     kVideoGoldMenu,    kRankedUpMenu,
};

}  // namespace kv::screens
