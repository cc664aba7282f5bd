/*
 * Prints a data directory's saved table, or one value of it, by running the game's own Saver on an
 * Engine made for the purpose. Both commands check the directory, then build a StoreReader, whose
 * constructor loads the table. Results go to `out`, and errors and notes to `err`, so output can
 * be piped. Neither command calls Set or Save, which keeps the files as they are.
 */
#include "storage/save_command.h"

#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/text.h"
#include "storage/save_values.h"
#include "storage/saver.h"

namespace kv {

namespace {

// Opens the store of `dir` as the game would at start, in a production
// build (a damaged file falls back to the backup instead of stopping).
class StoreReader {
 public:
  explicit StoreReader(const std::filesystem::path& dir) : engine_(Options(dir)), saver_(engine_) { saver_.Open(); }
  Saver& Store() { return saver_; }

 private:
  // Only the directory is set; every other option keeps its default.
  static EngineOptions Options(const std::filesystem::path& dir) {
    EngineOptions options;
    options.dataDirectory = dir;
    return options;
  }
  // Must stay declared before saver_: members are built in this order, and Saver's constructor
  // already asks the engine for its data directory.
  Engine engine_;
  Saver saver_;
};

bool CheckDirectory(const std::filesystem::path& dir, std::ostream& err) {
  // With an error code the test does not throw, so a path that cannot be examined gets the same
  // message as a missing one.
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  err << "kickvale: no data directory at " << dir.string() << '\n';
  return false;
}

std::string SourceLine(const Saver& saver) {
  const std::filesystem::path& dir = saver.GetPath();
  switch (saver.Source()) {
    case SaveSource::Main: return "source: main " + (dir / Saver::kFileName).string();
    case SaveSource::Backup:
      return "source: backup " + (dir / Saver::kBackupFileName).string() +
             " (the main file is missing or damaged)";
    case SaveSource::None: break;
  }
  // No source does not imply a closed store: when the backup fails verification, Open leaves an
  // empty table and still marks the store as usable.
  return saver.IsOpen() ? "source: none (both files are damaged; the game starts with an empty store)"
                        : "source: none (no save file could be read)";
}

}  // namespace

// Matches exactly, case included: "Int" gives nothing.
std::optional<SaveValueType> ParseSaveValueType(std::string_view name) {
  if (name == "int") return SaveValueType::Int;
  if (name == "float") return SaveValueType::Float;
  if (name == "bool") return SaveValueType::Bool;
  if (name == "date") return SaveValueType::Date;
  if (name == "text") return SaveValueType::Text;
  return std::nullopt;
}

int RunSaveDump(const std::filesystem::path& dataDirectory, std::ostream& out, std::ostream& err) {
  if (!CheckDirectory(dataDirectory, err)) return 1;
  StoreReader reader(dataDirectory);
  out << SourceLine(reader.Store()) << '\n';
  for (const auto& [key, value] : reader.Store().Data()) out << key << '\t' << value << '\n';
  return 0;
}

int RunSaveGet(const std::filesystem::path& dataDirectory, std::string_view key, SaveValueType type,
               std::ostream& out, std::ostream& err) {
  if (!CheckDirectory(dataDirectory, err)) return 1;
  StoreReader reader(dataDirectory);
  Saver& store = reader.Store();
  // The raw text shows whether the value can be decoded; the typed getters below hide that by
  // returning their default. While the store is not open, each getter tries the files again.
  const std::string raw = store.Get(key);
  bool readable = true;
  switch (type) {
    case SaveValueType::Int:
      readable = RevealInt(raw).has_value();
      out << store.GetInt(key) << '\n';
      break;
    case SaveValueType::Float:
      readable = RevealFloat(raw).has_value();
      out << FormatFloat(store.GetFloat(key)) << '\n';
      break;
    case SaveValueType::Bool:
      readable = RevealBool(raw).has_value();
      out << (store.GetBoolean(key) ? "true" : "false") << '\n';
      break;
    case SaveValueType::Date:
      readable = ParseUsDate(raw).has_value();
      out << FormatUsDate(store.GetDate(key)) << '\n';
      break;
    case SaveValueType::Text:
      out << raw << '\n';
      break;
  }
  // What the game reads is on standard output either way; why it reads a
  // default is worth a note.
  if (raw.empty()) {
    // Tested before `readable`, so an absent key is not reported as holding bad text.
    err << "kickvale: " << key << " is not in the store; the game reads the default\n";
  } else if (!readable) {
    err << "kickvale: " << key << " holds \"" << raw << "\", not of that type; the game reads the default\n";
  }
  return 0;
}

}  // namespace kv
