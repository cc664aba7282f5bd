/*
 * Keeps numbers and texts in two maps by name, and a list of the names in the order they were
 * added. Both adding calls look in both maps, so a name is either a number or a text until Clear
 * empties all three. Names must be added before they are set or read.
 */
#include "sim/tuning.h"

#include "engine/log.h"

namespace kv {

void TuneTable::TuneAdd(std::string_view name, float value) {
  if (Contains(name)) return;
  tunes_.emplace(std::string(name), value);
  names_.emplace_back(name);
}

void TuneTable::TuneAddString(std::string_view name, std::string value) {
  if (Contains(name)) return;
  strings_.emplace(std::string(name), std::move(value));
  names_.emplace_back(name);
}

float TuneTable::Tune(std::string_view name) const {
  auto it = tunes_.find(name);
  if (it == tunes_.end()) {
    log_.Error("Tune key " + std::string(name) + " not present in Tunes dictionary");
    return 0;
  }
  return it->second;
}

std::string TuneTable::TuneString(std::string_view name) const {
  auto it = strings_.find(name);
  if (it == strings_.end()) {
    log_.Error("Tune key " + std::string(name) + " not present in TunesStrings dictionary");
    return "";
  }
  return it->second;
}

// A name that is unknown, or registered as a text, is ignored without a log line.
void TuneTable::Set(std::string_view name, float value) {
  auto it = tunes_.find(name);
  if (it != tunes_.end()) it->second = value;
}

void TuneTable::SetString(std::string_view name, std::string value) {
  auto it = strings_.find(name);
  if (it != strings_.end()) it->second = std::move(value);
}

void TuneTable::Clear() {
  tunes_.clear();
  strings_.clear();
  names_.clear();
}

}  // namespace kv
