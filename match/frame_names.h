// The plain names of the menu screens whose frames stand between matches
// (the prize screen, the more list, the equipment, the season, online and
// featured-player screens, the game-over screen and the double-gold offer)
// that code and tests share. Each group of screens is a file of its own
// under assets/ui/ (frame_screens.h lists them), built under "UI" below the
// popups. Indexed names are a prefix and a number (hud::Indexed).
#pragma once

#include <string_view>

#include "career/login_prizes.h"
#include "career/ticker_names.h"
#include "match/menu_names.h"

namespace kv::frame {

// Screens the other menus show and hide by name (theirs).
inline constexpr std::string_view kMainMenu = menu::kMainMenu;
inline constexpr std::string_view kTickerMenu = ticker::kTickerMenu;
inline constexpr std::string_view kPlayMenu = menu::kPlayMenu;
inline constexpr std::string_view kBoostListMenu = menu::kBoostListMenu;

// The prize screen (assets/ui/store.json).
inline constexpr std::string_view kStoreMenu = "StoreMenu";
inline constexpr std::string_view kStorePrizePayouts = "StorePrizePayouts";
inline constexpr std::string_view kStorePrizeIconPrefix = "StorePrizeIcons";
inline constexpr std::string_view kStorePrize = prizes::kStorePrize;
inline constexpr std::string_view kStorePrizeText = prizes::kStorePrizeText;
inline constexpr std::string_view kStoreBack = "StoreBack";

// The more list (assets/ui/more.json); "More" and "MoreButtons" are the
// cross-promotion list's, filled by the framework's hook.
inline constexpr std::string_view kMoreMenu = "MoreMenu";
inline constexpr std::string_view kMoreBack = "MoreBack";
inline constexpr std::string_view kMore = "More";
inline constexpr std::string_view kMoreButtons = "MoreButtons";

// The equipment screen (assets/ui/equipment.json).
inline constexpr std::string_view kEquipmentMenu = "EquipmentMenu";
inline constexpr std::string_view kEquipmentBack = "EquipmentBack";
inline constexpr std::string_view kEquipmentButtonPrefix = "EquipmentButton";
inline constexpr std::string_view kEquipmentStatValuePrefix = "EquipmentStatValues";
inline constexpr std::string_view kEquipmentFillPrefix = "EquipmentFills";
inline constexpr std::string_view kEquipmentHeaderPrefix = "EquipmentHeaders";
inline constexpr std::string_view kEquipmentHeaderTextPrefix = "EquipmentHeaderTexts";
inline constexpr std::string_view kEquipmentCheckPrefix = "EquipmentChecks";
inline constexpr std::string_view kEquipmentUnlockBadgePrefix = "EquipmentUnlockBadges";
inline constexpr std::string_view kEquipmentUnlockButton = "EquipmentUnlockButton";
inline constexpr std::string_view kEquipmentButtonDiamondSprite = "EquipmentButtonDiamondSprite";
// The ball on show, a 3D node under the camera drawn while the screen shows.
inline constexpr std::string_view kEquipmentBall = "EquipmentBall";
inline constexpr int kEquipmentHeaders = 5;
inline constexpr int kEquipmentItems = 11;
inline constexpr int kEquipmentStats = 3;

// The season screens (assets/ui/season.json).
inline constexpr std::string_view kChooseSeasonMenu = "ChooseSeasonMenu";
inline constexpr std::string_view kSeasonRMenu = "SeasonRMenu";
inline constexpr std::string_view kSeasonPMenu = "SeasonPMenu";
inline constexpr std::string_view kSeasonMatchMenu = "SeasonMatchMenu";
inline constexpr std::string_view kChooseSeasonButtonPrefix = "ChooseSeasonButton";
inline constexpr std::string_view kChooseSeasonBack = "ChooseSeasonBack";
inline constexpr std::string_view kSeasonMatchPlay = "SeasonMatchPlay";
inline constexpr std::string_view kSeasonMatchNew = "SeasonMatchNew";
inline constexpr std::string_view kSeasonMatchBack = "SeasonMatchBack";
inline constexpr std::string_view kPlayoffsPlay = "PlayoffsPlay";
inline constexpr int kSeasonTeams = 16;
// What the season screens fill: the coming match's flags, names and
// records, the standings' week and four divisions, the bracket's round and
// its three lists.
inline constexpr std::string_view kSeasonMatchCountryYou = "SeasonMatchCountryYou";
inline constexpr std::string_view kSeasonMatchCountryOpp = "SeasonMatchCountryOpp";
inline constexpr std::string_view kSeasonMatchNameYou = "SeasonMatchNameYou";
inline constexpr std::string_view kSeasonMatchNameOpp = "SeasonMatchNameOpp";
inline constexpr std::string_view kSeasonMatchRecordYou = "SeasonMatchRecordYou";
inline constexpr std::string_view kSeasonMatchRecordOpp = "SeasonMatchRecordOpp";
inline constexpr std::string_view kSeasonRWeek = "SeasonRWeek";
inline constexpr std::string_view kSeasonRStandingsDivisionPrefix = "SeasonRStandingsDivisions";
inline constexpr std::string_view kSeasonRStandingsTeamsPrefix = "SeasonRStandingsTeams";
inline constexpr std::string_view kSeasonRStandingsRecordsPrefix = "SeasonRStandingsRecords";
inline constexpr std::string_view kSeasonPRound = "SeasonPRound";
inline constexpr std::string_view kSeasonPNamesPrefix = "SeasonPNames";

// Online play (assets/ui/online.json).
inline constexpr std::string_view kChooseOnlineMenu = "ChooseOnlineMenu";
inline constexpr std::string_view kOnlineMenu = "OnlineMenu";
inline constexpr std::string_view kChooseOnlineWest = "ChooseOnlineWest";
inline constexpr std::string_view kChooseOnlineNorth = "ChooseOnlineNorth";
inline constexpr std::string_view kChooseOnlineEast = "ChooseOnlineEast";
inline constexpr std::string_view kChooseOnlineSouth = "ChooseOnlineSouth";
inline constexpr std::string_view kChooseOnlineBack = "ChooseOnlineBack";
inline constexpr std::string_view kOnlinePlay = "OnlinePlay";
inline constexpr std::string_view kOnlineInvite = "OnlineInvite";
inline constexpr std::string_view kOnlineChangeTeam = "OnlineChangeTeam";
inline constexpr std::string_view kOnlineBack = "OnlineBack";

// The featured player (assets/ui/feature.json).
inline constexpr std::string_view kFeatureMenu = "FeatureMenu";
inline constexpr std::string_view kFeatureSubmit = "FeatureSubmit";
inline constexpr std::string_view kFeatureBack = "FeatureBack";

// The game-over screen and the double-gold offer (assets/ui/game_over.json).
inline constexpr std::string_view kGameOverMenu = "GameOverMenu";
inline constexpr std::string_view kGameOverContinue = "GameOverContinue";
inline constexpr std::string_view kGameOverQuit = "GameOverQuit";
inline constexpr std::string_view kGameOverShare = "GameOverShare";
inline constexpr std::string_view kGameOverShareFacebook = "GameOverShareFacebook";
inline constexpr std::string_view kGameOverFinalCurrency = "GameOverFinalCurrency";
inline constexpr std::string_view kVideoGoldMenu = "VideoGoldMenu";
inline constexpr std::string_view kVideoGoldTitle = "VideoGoldTitle";
inline constexpr std::string_view kVideoGoldGoldBefore = "VideoGoldGoldBefore";
inline constexpr std::string_view kVideoGoldGoldAfter = "VideoGoldGoldAfter";
inline constexpr std::string_view kVideoGoldButtonYes = "VideoGoldButtonYes";
inline constexpr std::string_view kVideoGoldButtonNo = "VideoGoldButtonNo";

}  // namespace kv::frame
