#include "storage/saver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/engine.h"
#include "storage/save_values.h"

namespace kv {

namespace {
// Bools draw from a stream of their own, so saving one never moves the
// draws of a match.
constexpr std::string_view kChanceStream = "saver";
}  // namespace

Saver::Saver(Engine& engine) : engine_(engine), path_(engine.DataDirectory()) {}

void Saver::Debug(std::string_view text) {
  if (showDebug_ > 0) engine_.GetLog().Info(std::string("Saver: ") + std::string(text));
}

void Saver::Damaged(const char* line, bool backup, const std::string& text) {
  // A developer must see a damaged save at once, not lose it to the
  // backup: the whole file goes to the log and the app stops.
  engine_.GetLog().Error(std::string("SaverFailed") + line + (backup ? "True" : "False") + ": " + text);
  engine_.Quit();
}

void Saver::NoteProblem(bool unreadable, std::string reason) {
  if (!problem_ && !problemTaken_) problem_ = SaveProblem{unreadable, std::move(reason)};
}

std::optional<SaveProblem> Saver::TakeProblemToReport() {
  if (!problem_) return std::nullopt;
  problemTaken_ = true;
  return std::exchange(problem_, std::nullopt);
}

void Saver::Open(bool openBackup) {
  path_ = engine_.DataDirectory();
  std::string_view name = openBackup ? kBackupFileName : kFileName;
  Debug(std::string("opening ") + std::string(name));
  if (!openBackup) readFailure_.clear();
  FileText file;
  if (!path_.empty()) file = ReadFileUpTo(path_ / name, std::numeric_limits<std::size_t>::max());
  std::optional<std::string>& text = file.text;
  if (!text) {
    // Not there: the backup, if this was the main file; otherwise the
    // store stays as it was, not open. There but unreadable: the same, and
    // unless the backup gives the table, nothing is saved over the file.
    Debug(std::string("cannot read ") + std::string(name));
    if (!path_.empty() && !file.missing) {
      // Every get tries again while the store is not open: one line each.
      if (std::find(readErrorsLogged_.begin(), readErrorsLogged_.end(), file.error) == readErrorsLogged_.end()) {
        engine_.GetLog().Error("Saver: the saved progress cannot be read: " + file.error);
        readErrorsLogged_.push_back(file.error);
      }
      if (readFailure_.empty()) readFailure_ = file.error;
    }
    if (!openBackup) {
      Open(true);
    } else if (!readFailure_.empty()) {
      NoteProblem(true, readFailure_);
    }
    return;
  }

  ParsedSaveFile parsed = ParseSaveFile(*text);
  switch (parsed.status) {
    case SaveFileStatus::Good:
      // This file's table is the progress: a file that could not be read
      // beside it is written over as a damaged one would be.
      readFailure_.clear();
      data_ = std::move(parsed.table);
      state_ = SaverState::Written;
      source_ = openBackup ? SaveSource::Backup : SaveSource::Main;
      Debug(std::string("read ") + std::to_string(data_.size()) + " pairs from " + std::string(name));
      return;
    case SaveFileStatus::Unreadable:
      Debug(std::string(name) + " has no second line or a pair without a value");
      if (!openBackup) Open(true);
      else if (!readFailure_.empty()) NoteProblem(true, readFailure_);
      return;
    case SaveFileStatus::DamagedFirstLine:
      if (engine_.Development()) return Damaged("000", openBackup, *text);
      Debug(std::string(name) + " has a damaged first line");
      data_.clear();
      source_ = SaveSource::None;
      if (!openBackup) Open(true);
      else if (!readFailure_.empty()) NoteProblem(true, readFailure_);
      return;
    case SaveFileStatus::FailedVerification:
      if (engine_.Development()) return Damaged("111", openBackup, *text);
      Debug(std::string(name) + " failed verification");
      data_.clear();
      source_ = SaveSource::None;
      if (!openBackup) {
        Open(true);
      } else {
        // Both files are bad: the player starts again with an empty store.
        state_ = SaverState::Written;
        if (!readFailure_.empty()) NoteProblem(true, readFailure_);
      }
      return;
  }
}

void Saver::VerifySaver() {
  if (state_ == SaverState::NotOpen) Open();
}

std::string Saver::Get(std::string_view key) {
  VerifySaver();
  auto it = data_.find(key);
  return it == data_.end() ? std::string() : it->second;
}

void Saver::Set(std::string_view key, std::string_view text) {
  VerifySaver();
  if (text.empty()) {
    if (auto it = data_.find(key); it != data_.end()) data_.erase(it);
  } else {
    data_.insert_or_assign(std::string(key), std::string(text));
  }
  state_ = SaverState::Changed;
}

int Saver::GetInt(std::string_view key) { return RevealInt(Get(key)).value_or(0); }

void Saver::Set(std::string_view key, int value) { Set(key, std::string_view(DisguiseInt(value))); }

void Saver::SetInt(std::string_view key, float value) {
  // nearbyint rounds half to even in the default rounding mode; the clamp
  // keeps the conversion defined for any float.
  float rounded = std::isnan(value) ? 0.0f : std::nearbyint(value);
  constexpr float kLowest = static_cast<float>(std::numeric_limits<int>::min());
  constexpr float kAboveHighest = -kLowest;  // 2^31, the first float past the highest int
  int n = rounded < kLowest ? std::numeric_limits<int>::min()
          : rounded >= kAboveHighest ? std::numeric_limits<int>::max()
                                     : static_cast<int>(rounded);
  Set(key, n);
}

float Saver::GetFloat(std::string_view key) { return RevealFloat(Get(key)).value_or(0.0f); }

void Saver::Set(std::string_view key, float value) { Set(key, std::string_view(DisguiseFloat(value))); }

bool Saver::GetBoolean(std::string_view key) { return RevealBool(Get(key)).value_or(false); }

void Saver::Set(std::string_view key, bool value) {
  std::string text = DisguiseBool(value, engine_.GetRandom().Stream(kChanceStream));
  Set(key, std::string_view(text));
}

DateTime Saver::GetDate(std::string_view key) { return ParseUsDate(Get(key)).value_or(DefaultSaveDate()); }

void Saver::Set(std::string_view key, DateTime value) { Set(key, std::string_view(FormatUsDate(value))); }

bool Saver::Save(bool isBackup) {
  std::string_view name = isBackup ? kBackupFileName : kFileName;
  if (path_.empty()) {
    Debug("no data directory: nothing saved");
    return false;
  }
  std::string error;
  if (!readFailure_.empty()) {
    error = "the saved progress could not be read, so nothing is written over it (" + readFailure_ + ")";
  } else {
    SaveFileLines lines = BuildSaveFile(data_);
    const std::array<std::string_view, 4> pieces = {lines.first, "\n", lines.second, "\n"};
    error = WriteFileDurably(path_ / name, pieces, writeHook_);
  }
  if (!error.empty()) {
    // The table is kept and goes out with the next save; the game plays
    // on, and the player is told once (TakeProblemToReport).
    engine_.GetLog().Error(std::string("Saver: ") + std::string(name) + " was not saved: " + error);
    lastFailure_ = error;
    NoteProblem(!readFailure_.empty(), readFailure_.empty() ? error : readFailure_);
    return false;
  }
  if (!lastFailure_.empty()) engine_.GetLog().Info(std::string("Saver: ") + std::string(name) + " saved again");
  lastFailure_.clear();
  state_ = SaverState::Written;
  Debug(std::string("saved ") + std::to_string(data_.size()) + " pairs to " + std::string(name));
  return true;
}

}  // namespace kv
