// The tuning table: gameplay numbers the game server may change (Tune).
// Each mechanism registers its own numbers with their defaults (TuneAdd);
// until the server's tuning download exists the table holds those
// defaults. A name nobody registered reads as 0, with an error line.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kv {

class Log;

class TuneTable {
 public:
  explicit TuneTable(Log& log) : log_(log) {}

  // Registers `name` with its default; a name already there keeps its value.
  void TuneAdd(std::string_view name, float value);
  // The value now; 0 and an error line when the name is not in the table.
  float Tune(std::string_view name) const;
  // A value from the server for a registered name.
  void Set(std::string_view name, float value);
  bool Contains(std::string_view name) const { return tunes_.contains(name); }

 private:
  Log& log_;
  std::map<std::string, float, std::less<>> tunes_;
};

}  // namespace kv
