// The online screens and the regional board's win: the region choice, the
// weekly board of the four regions (ShowOnline), the featured player
// (ShowFeature) and the win each match that is not a season match reports
// for its winner's region (ReportIt).
//
// The screens and the win are timed sequences of the match controller:
// they wait, frame by frame, for the server's answer (found through
// ServerLine each time, so they use the web layer that is there when they
// start). The board and the featured player wait without a limit of their
// own; the player leaves the wait with the loading overlay's close button.
// The win's report waits too and shows nothing; a failed one changes
// nothing.
//
// The rolling secret ("Secret"): every board answer and every win's answer
// carries a new one, which is stored as it arrives. Calls overlap (a win is
// reported while the board loads); the server takes the device's current
// or previous secret, so whichever answer arrives last, the one kept is
// still taken by the next report.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "career/menu_screens.h"
#include "career/settlement.h"
#include "menus/menus.h"
#include "menus/server_address.h"
#include "sim/check_values.h"

namespace kv {

class Game;
class Saver;
class Web;

// What the online screens reach the server through: the web layer (null:
// every call fails at once), the server's address and the device's id.
struct ServerLine {
  Web* web = nullptr;
  ServerAddress address;
  std::string deviceId;
};
using ServerLineSource = std::function<ServerLine()>;

struct OnlineSettings {
  // The check values' keys, shared with the server.
  CheckKeys keys;
  // Live matches can be played (the board's invite button shows).
  bool realtimeMultiplayer = false;
};

// The region choice: the four buttons labelled ("THE NORTH" in English,
// the region's text upper-cased in other languages) with their flags.
void LabelRegionChoice(Game& game);

// The timed sequences themselves, started on the match controller.
void StartShowOnline(Game& game, ServerLine line, const OnlineSettings& settings);
void StartShowFeature(Game& game, ServerLine line);
// The win's report runs on the menu framework (it outlives the match).
void StartReportIt(Menus& menus, Saver& saver, ServerLine line, const OnlineSettings& settings, int region);

// Takes ShowOnline and ShowFeature from the screens it wraps; the others
// go on to them.
class OnlineMenuScreens : public ForwardingMenuScreens {
 public:
  OnlineMenuScreens(std::unique_ptr<MenuScreens> rest, const MenusInstance& menus, ServerLineSource line,
                    OnlineSettings settings)
      : ForwardingMenuScreens(std::move(rest)), menus_(menus), line_(std::move(line)), settings_(std::move(settings)) {}

  void ShowOnline() override;
  void ShowFeature() override;

 private:
  Game* FindGame() const;

  const MenusInstance& menus_;
  ServerLineSource line_;
  OnlineSettings settings_;
};

// Takes ReportIt from the seams it wraps; the others go on to them.
class WinReportSeams : public ForwardingSettlementSeams {
 public:
  WinReportSeams(std::unique_ptr<SettlementSeams> rest, Log& log, Saver& saver, const MenusInstance& menus,
                 ServerLineSource line, OnlineSettings settings)
      : ForwardingSettlementSeams(std::move(rest)),
        log_(log),
        saver_(saver),
        menus_(menus),
        line_(std::move(line)),
        settings_(std::move(settings)) {}

  // A win for region 0..3; -1 (no region) reports nothing.
  void ReportIt(int region) override;

 private:
  LogOnce log_;
  Saver& saver_;
  const MenusInstance& menus_;
  ServerLineSource line_;
  OnlineSettings settings_;
};

}  // namespace kv
