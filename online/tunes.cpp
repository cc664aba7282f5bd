/*
 * Fills the tuning table from the save store, then from the server. InitializeTunes runs a
 * callback that defines the variables through TuneAdd; the order of those calls matters, because
 * ParseServerTunes matches server values to names by position alone. OfferServerTunes lets one
 * answer through for each InitializeTunes, and what it brings goes to the table, the save store
 * and the event stream.
 */
#include "online/tunes.h"

#include <optional>

#include "engine/text.h"
#include "storage/save_values.h"
#include "storage/saver.h"

namespace kv {

void TuneStore::InitializeTunes(const std::function<void(TuneStore&)>& initializeTune) {
  table_.Clear();
  received_ = false;
  waiting_ = false;
  // Read before the callback, since TuneAdd decides by it; the key set below counts from the next
  // start on, whether or not a server ever answered.
  refreshed_ = saver_.GetBoolean("RefreshedTunes");
  if (initializeTune) initializeTune(*this);
  saver_.Set("RefreshedTunes", true);
  saver_.Save();
  // Only now, with all names in the table, may an answer be taken. If the callback defined
  // nothing, there is nothing to wait for.
  waiting_ = received_;
}

void TuneStore::TuneAdd(std::string_view name, float defaultValue) {
  received_ = true;
  float value = defaultValue;
  std::optional<float> stored = RevealFloat(saver_.Get(name));
  if (!stored || !refreshed_) {
    // Never refreshed from the server, or unreadable: the game's own value.
    saver_.Set(name, defaultValue);
  } else {
    value = *stored;
  }
  table_.TuneAdd(name, value);
  table_.Set(name, value);
}

void TuneStore::TuneAdd(std::string_view name, std::string defaultValue) {
  received_ = true;
  std::string value = std::move(defaultValue);
  std::string saved = saver_.Get(name);
  // An empty saved string counts as nothing saved, so the default replaces it.
  if (saved.empty() || !refreshed_) {
    saver_.Set(name, std::string_view(value));
  } else {
    value = std::move(saved);
  }
  table_.TuneAddString(name, value);
  table_.SetString(name, value);
}

void TuneStore::OfferServerTunes(const std::vector<std::string>& fields, int first) {
  if (!waiting_) return;
  // The first answer ends the wait even if it turns out empty or too short.
  waiting_ = false;
  ParseServerTunes(fields, first);
}

void TuneStore::ParseServerTunes(const std::vector<std::string>& fields, int first) {
  std::vector<std::string> values;
  // A negative first reads from index 0; one past the end leaves no values.
  for (std::size_t i = first < 0 ? 0 : static_cast<std::size_t>(first); i < fields.size(); ++i) {
    values.push_back(fields[i]);
  }
  if (values.empty()) {
    log_.Error("Game.InitializeTune() defined tune variables, but we didn't receive any back from server");
    return;
  }
  const std::vector<std::string>& names = table_.Names();
  bool changed = false;
  // Too few values set nothing, as with 3 for 5 names. With 5 for 3 names, the first three are set
  // and the other two only logged.
  if (values.size() >= names.size()) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string& value = values[i];
      if (i >= names.size()) {
        log_.Warning("More server tunes than expected. Value: " + value);
        continue;
      }
      const std::string& name = names[i];
      if (table_.IsString(name)) {
        table_.SetString(name, value);
        saver_.Set(name, std::string_view(value));
        if (events_) events_->Emit({{"event", "tune"}, {"name", name}, {"value", value}});
        changed = true;
        continue;
      }
      std::optional<float> number = ParseFloat(value);
      if (!number) {
        log_.Error("Tuning variable named " + name +
                   " is a number according to Game.InitializeTune(), but the server variable couldn't be parsed");
        // The index still moves on, so the values after a bad one keep their own names.
        continue;
      }
      table_.Set(name, *number);
      saver_.Set(name, *number);
      if (events_) events_->Emit({{"event", "tune"}, {"name", name}, {"value", ParseDouble(value).value_or(*number)}});
      changed = true;
    }
  }
  if (values.size() != names.size()) {
    log_.Error("Game.InitializeTune() defined " + FormatInt(static_cast<long long>(names.size())) +
               " tunes, but we received " + FormatInt(static_cast<long long>(values.size())) + " from server");
  }
  // A value received is kept for the next start, even one cut short.
  if (changed) saver_.Save();
}

}  // namespace kv
