#include "sim/tuning.h"

#include "engine/log.h"

namespace kv {

void TuneTable::TuneAdd(std::string_view name, float value) { tunes_.emplace(std::string(name), value); }

float TuneTable::Tune(std::string_view name) const {
  auto it = tunes_.find(name);
  if (it == tunes_.end()) {
    log_.Error("Tune key " + std::string(name) + " not present in Tunes dictionary");
    return 0;
  }
  return it->second;
}

void TuneTable::Set(std::string_view name, float value) {
  auto it = tunes_.find(name);
  if (it != tunes_.end()) it->second = value;
}

}  // namespace kv
