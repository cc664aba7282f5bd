// The tuning store: the game's tuning variables kept in the save store
// under their own names, so a value the server sent once is used from the
// next start on, before the server answers.
//
// InitializeTunes runs when the game scene starts: it defines the game's
// variables afresh (Game::InitializeTune) in the match's table, each with
// its saved value, or its default on the very first run (the save key
// "RefreshedTunes" not yet set) or when nothing is saved under it. Then it
// waits for the first status answer of a check-in (online/remotes.h) and
// reads the server's values from it (ParseServerTunes) in the order the
// variables were defined. Mismatches only log; the variables keep their
// values.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events.h"
#include "engine/log.h"
#include "sim/tuning.h"

namespace kv {

class Saver;

class TuneStore {
 public:
  TuneStore(Log& log, Saver& saver, TuneTable& table) : log_(log), saver_(saver), table_(table) {}

  // {"event":"tune","name":...,"value":...} each time the server's value
  // is set (null: none).
  void SetEvents(EventStream* events) { events_ = events; }

  // Defines the variables (`initializeTune` calls TuneAdd for each) and
  // from then waits for the server's values.
  void InitializeTunes(const std::function<void(TuneStore&)>& initializeTune);
  void TuneAdd(std::string_view name, float defaultValue);
  void TuneAdd(std::string_view name, std::string defaultValue);
  float Tune(std::string_view name) const { return table_.Tune(name); }
  std::string TuneString(std::string_view name) const { return table_.TuneString(name); }

  // The server's values: `fields` from index `first` on, one per variable.
  void ParseServerTunes(const std::vector<std::string>& fields, int first);

  // Variables are defined and the server's values not yet read.
  bool WaitingForServer() const { return waiting_; }
  // Reads them from a check-in's status answer when waiting.
  void OfferServerTunes(const std::vector<std::string>& fields, int first);
  bool ReceivedTuneVariable() const { return received_; }

 private:
  Log& log_;
  Saver& saver_;
  TuneTable& table_;
  EventStream* events_ = nullptr;
  bool refreshed_ = false;
  bool received_ = false;
  bool waiting_ = false;
};

}  // namespace kv
