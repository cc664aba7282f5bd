// The tuning table: gameplay numbers (and texts) the game server may
// change. Each mechanism registers its own with their defaults (TuneAdd);
// the online side's tuning store (online/tunes.h) fills them from the save
// store and the server's check-in. A name nobody registered reads as 0 (or
// ""), with an error line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Log;

class TuneTable {
 public:
  explicit TuneTable(Log& log) : log_(log) {}

  // Registers `name` with its default; a name already there keeps its value.
  void TuneAdd(std::string_view name, float value);
  void TuneAddString(std::string_view name, std::string value);
  // The value now; 0 and an error line when the name is not in the table.
  float Tune(std::string_view name) const;
  // The text value now; "" and an error line when it is not in the table.
  std::string TuneString(std::string_view name) const;
  // A value from the server for a registered name.
  void Set(std::string_view name, float value);
  void SetString(std::string_view name, std::string value);
  bool Contains(std::string_view name) const { return tunes_.contains(name) || strings_.contains(name); }
  // Every name in the order it was registered, and whether each is a text.
  const std::vector<std::string>& Names() const { return names_; }
  bool IsString(std::string_view name) const { return strings_.contains(name); }
  // Forgets every variable (before they are defined afresh).
  void Clear();

 private:
  Log& log_;
  std::map<std::string, float, std::less<>> tunes_;
  std::map<std::string, std::string, std::less<>> strings_;
  std::vector<std::string> names_;
};

}  // namespace kv
