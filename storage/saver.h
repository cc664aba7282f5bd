// The save store: all of the game's progress as one table of text keys to
// text values, kept in the app's private data directory.
//
// The table is loaded from "faults.def" when first used and written back,
// whole, by an explicit Save(). A second copy, "2faults.def", is written
// by the backup timer (menus/settings.h) and read when the main file is
// missing or damaged. The file format is in storage/save_format.h; typed
// values are disguised as in storage/save_values.h.
//
// Opening (Open):
//
//   main file                       backup               result
//   good                            -                    main's contents, open
//   missing, damaged line 1 or      good                 backup's contents, open
//     failed verification
//   any failure                     failed verification  empty table, open
//   any failure                     missing or damaged   empty table, not open
//                                     line 1               (the next get or set
//                                                          tries again)
//
// In a development build a damaged line 1 or a failed verification logs
// "SaverFailed000" or "SaverFailed111" (then "True" for the backup or
// "False", ": " and the file's text) and quits the app instead.
//
// Every get and set opens the store first if it is not open. Sets change
// only the table; nothing reaches the disk before Save(). Saves are
// durable: the new file is written beside the old one, flushed and renamed
// over it, so a crash at any moment leaves the old save or the new one.
//
// Trouble with the disk is never silent. A save that fails (a read-only
// or full disk, a directory where the file should be) logs an error line,
// keeps the table and is tried again by the next save. A file that is there
// but cannot be read (no permission, an I/O error) logs an error line too,
// and when neither file could be read, no save is made for the rest of the
// run: a save must never write an empty store over progress that is only
// out of reach. The first problem of a run is kept for the player to be
// told (TakeProblemToReport); the menus show it once.
//
// One store per running game: GameApp owns it. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "storage/save_date.h"
#include "storage/save_format.h"

namespace kv {

class Engine;

enum class SaverState {
  NotOpen = 0,
  Written = 1,  // open, and the disk holds the table
  Changed = 2,  // changed since the last save
};

// Where the table came from when the store was last opened.
enum class SaveSource { None, Main, Backup };

// Why the player's progress is not safe on the disk.
struct SaveProblem {
  // True: the saved progress could not be read (and is not written over);
  // false: a save failed.
  bool unreadable = false;
  std::string reason;  // the system's words: "create <path>: Read-only file system"
};

class Saver {
 public:
  static constexpr std::string_view kFileName = "faults.def";
  static constexpr std::string_view kBackupFileName = "2faults.def";

  // Uses the engine's data directory, log, development switch, quit and a
  // random stream of its own (for bools).
  explicit Saver(Engine& engine);

  void Open(bool openBackup = false);
  bool IsOpen() const { return state_ != SaverState::NotOpen; }
  bool NeedsSave() const { return state_ == SaverState::Changed; }
  SaverState State() const { return state_; }
  // Opens the store if it is not open.
  void VerifySaver();
  const std::filesystem::path& GetPath() const { return path_; }

  // Text: "" when absent; setting "" (or no text) removes the key.
  std::string Get(std::string_view key);
  void Set(std::string_view key, std::string_view text);
  // Without this a string literal would choose the bool overload.
  void Set(std::string_view key, const char* text) { Set(key, text ? std::string_view(text) : std::string_view()); }
  // Numbers and bools read as 0 and false when absent or not of their type.
  int GetInt(std::string_view key);
  void Set(std::string_view key, int value);
  // Rounds half to even, then stores an int.
  void SetInt(std::string_view key, float value);
  float GetFloat(std::string_view key);
  void Set(std::string_view key, float value);
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  bool GetBoolean(std::string_view key);
  void Set(std::string_view key, bool value);
  // DefaultSaveDate() when absent or not a date.
  DateTime GetDate(std::string_view key);
  void Set(std::string_view key, DateTime value);

  // Writes the main file, or the backup. Returns whether it was written; a
  // failure logs an error line and changes nothing (the table is written by
  // the next save).
  bool Save(bool isBackup = false);

  // The reason of the last failed save; empty once a save has worked.
  const std::string& LastFailure() const { return lastFailure_; }
  // Set when a save file is there but could not be read and no file gave
  // the table: saves are refused while it stands.
  const std::string& ReadFailure() const { return readFailure_; }
  // The first problem of the run, once: the caller tells the player. Later
  // calls give nothing, so the player is told once per run.
  std::optional<SaveProblem> TakeProblemToReport();

  // The decoded table as it stands (nothing is opened for it), for
  // support tools.
  const SaveTable& Data() const { return data_; }
  SaveSource Source() const { return source_; }

  // When greater than 0, every step of open and save is logged.
  void SetShowDebug(int level) { showDebug_ = level; }
  // Called before every step of every save (crash tests).
  void SetWriteStepHook(WriteStepHook hook) { writeHook_ = std::move(hook); }

 private:
  void Damaged(const char* line, bool backup, const std::string& text);
  void Debug(std::string_view text);
  void NoteProblem(bool unreadable, std::string reason);

  Engine& engine_;
  SaveTable data_;
  std::filesystem::path path_;
  SaverState state_ = SaverState::NotOpen;
  SaveSource source_ = SaveSource::None;
  int showDebug_ = 0;
  WriteStepHook writeHook_;
  std::string lastFailure_;
  std::string readFailure_;
  std::vector<std::string> readErrorsLogged_;
  std::optional<SaveProblem> problem_;  // the first of the run, until taken
  bool problemTaken_ = false;
};

}  // namespace kv
