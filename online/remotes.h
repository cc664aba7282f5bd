// Remotes: the game's standing link with its server, one per run. It keeps
// the server's clock in step (the sync of "firstScript.php", the time of
// every check-in, the seconds the app spent paused), and runs the check-in
// ("checkUnlocks.php"): the friend code, the rolling secret, popularity,
// the ban flag, grants of gold and other currencies (kept in "PDelivery0"
// ... "PDelivery9" until the prize delivery pays them) and the tuning
// values (online/tunes.h).
//
// Everything is on the main thread: requests go through the web layer and
// are looked at once per frame (Update), the check-in given up after 16 s
// of game time, the sync waited for as long as the transport lets it
// (60 s). Messages go to the menu object (the camera) once it exists:
// "RemoteServerSyncSucceeded", "RemoteServerSyncFailed", "RemoteGameData",
// "ProcessRemotePrizes" and "CheckUnlocksCompleted" (a bool). The call into
// the friend side when popularity arrives is a hook (SetPopularityHook).
//
// The check-in's end writes {"event":"checkin","ok":...,"status":...} when
// events are on: status is the answer's code, null when none was read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events.h"
#include "engine/log.h"
#include "engine/node.h"
#include "menus/server_address.h"
#include "menus/server_seams.h"
#include "platform/device.h"
#include "platform/web.h"
#include "storage/save_date.h"

namespace kv {

class Clock;
class Saver;
class TuneStore;

class Remotes : public ServerClock {
 public:
  // Game-time limit of a check-in.
  static constexpr float kCheckInLimit = 16;
  // Paused seconds after which resuming resyncs and checks in again.
  static constexpr int kResyncPause = 60;
  static constexpr int kResyncPauseDevelopment = 10;
  // The transport's limit for the sync, which the game waits for without
  // a limit of its own.
  static constexpr std::chrono::milliseconds kUnlimitedTransport = kLongTransportLimit;
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
  // Popularity is full at this many players who entered the code.
  static constexpr int kFullPopularity = 13;
  static constexpr int kDeliverySlots = 10;
  // Grant answers one check-in follows with another before it gives up (a
  // server that grants for ever would otherwise keep it asking).
  static constexpr int kMaxGrantRounds = 20;
  // A count of friends above this is no count the server could have.
  static constexpr int kMaxFriends = 1000000;

  Remotes(Log& log, Saver& saver, Web& web, const ServerAddress& address, const Device& device)
      : log_(log), saver_(saver), web_(web), address_(address), device_(device) {}

  struct Binding {
    // Game time (seconds since the app started).
    const Clock& clock;
    // The menu object's node (messages go to it while it exists).
    NodeRef menuObject;
    // The device id the server knows the player by (the settings').
    std::function<std::string()> deviceId;
    // Where the tuning values go (may be null).
    TuneStore* tunes = nullptr;
    // The check-in's event lines (null: none).
    EventStream* events = nullptr;
    bool development = false;
  };
  void Bind(Binding binding);
  // The friend side's answer to new popularity ("PopularityRetrieved").
  void SetPopularityHook(std::function<void()> hook) { popularityHook_ = std::move(hook); }

  // --- The server's clock ---------------------------------------------
  void ResyncServerTime();
  void StoreServerTime(std::string_view seconds);
  DateTime ServerTime() override;
  void ServerSyncSucceeded();
  void ServerSyncFailed();
  // The app's pause and resume (the device's clock measures the pause).
  void OnPause();
  void OnResume();

  // --- The check-in ---------------------------------------------------
  void CheckUnlocks();
  void HandleUnlocks(const std::vector<std::string>& fields);
  void CheckUnlocksCompleted(bool success);
  void RemoteAddPrize(int currency, int amount);
  void RemoteAddGameData(std::string data);
  void RemotePopularityRetrieved();

  // Once per frame: answers in, limits run out, messages waiting for the
  // menu object. `gameDelta` is the frame's game time.
  void Update(float gameDelta);

  // --- State ----------------------------------------------------------
  bool ServerTimeSynced() const { return synced_; }
  bool UsesServerTime() const { return usesServerTime_; }
  DateTime LastServerTime() const { return lastServerTime_; }
  std::int64_t ServerTimeReverifySubtraction() const { return reverifySubtraction_; }
  std::int64_t SupplementalServerSeconds() const { return supplementalSeconds_; }
  bool FinishedCheckUnlocksProcess() const { return finishedCheckIn_; }
  // The last status answer and where its tuning values start (empty
  // before one arrived).
  const std::vector<std::string>& TuneData() const { return tuneData_; }
  int TuneOffset() const { return tuneOffset_; }
  // Check-ins and syncs waiting for their answers.
  int CheckInsInFlight() const { return static_cast<int>(checkIns_.size()); }
  int SyncsInFlight() const { return static_cast<int>(syncs_.size()); }

 private:
  struct CheckIn {
    std::shared_ptr<const WebRequest> request;
    float waited = 0;
  };
  double GameTime() const;
  // One request of the check-in (CheckUnlocks starts a new check-in).
  void SendCheckIn();
  Node* MenuObject() const { return menuObject_.Get(); }
  void SendToMenus(std::string_view name, const Message& arg = {});
  // Runs `action` now if the menu object exists, else once it does.
  void WhenMenuObject(std::function<void()> action);
  void Emit(bool ok);
  void DeliverCompletion();
  void AddDelivery(int slot, std::int64_t amount);

  Log& log_;
  Saver& saver_;
  Web& web_;
  const ServerAddress& address_;
  const Device& device_;
  const Clock* clock_ = nullptr;
  NodeRef menuObject_;
  std::function<std::string()> deviceId_;
  TuneStore* tunes_ = nullptr;
  EventStream* events_ = nullptr;
  bool development_ = false;
  std::function<void()> popularityHook_;

  bool synced_ = false;
  DateTime lastServerTime_{};
  bool usesServerTime_ = false;
  std::int64_t reverifySubtraction_ = 0;
  std::int64_t supplementalSeconds_ = 0;
  std::optional<DateTime> lastPauseTime_;

  std::vector<std::string> tuneData_;
  int tuneOffset_ = 0;
  bool finishedCheckIn_ = false;
  // The code of the answer being handled, for the check-in's event.
  std::optional<std::int64_t> answerCode_;

  std::vector<CheckIn> checkIns_;
  // Grant answers the running check-in has followed so far.
  int grantRounds_ = 0;
  std::vector<std::shared_ptr<const WebRequest>> syncs_;
  // The completion waiting for the menu object (a restart replaces it).
  std::optional<bool> completion_;
  std::vector<std::function<void()>> whenMenuObject_;
};

}  // namespace kv
