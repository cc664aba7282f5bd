// The key-value preference store: text values by key, kept in one small
// file in the data directory and written durably on Save().
//
// File format, one entry a line: the key, a tab, the value, with "\\",
// "\t" and "\n" escaped as \\, \t and \n so any text survives.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kv {

class Log;

class Preferences {
 public:
  Preferences(std::filesystem::path file, Log& log);

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void Delete(std::string_view key);
  void DeleteAll();
  // Writes the file when anything changed since the last save.
  bool Save();

 private:
  void Load();

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace kv
