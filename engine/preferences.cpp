/*
 * Holds the preferences as text in a sorted map, loaded once by the constructor and changed only
 * in memory until Save. The numeric getters and setters convert to and from that text. Changes set
 * a dirty flag, which lets Save skip the disk when there is nothing new.
 */
#include "engine/preferences.h"

#include <charconv>
#include <cstdio>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

namespace kv {

namespace {

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  // One pass, taking each backslash together with the character after it, so an escaped backslash
  // followed by n stays those two characters and does not become a newline. An unknown escape
  // gives its second character, and a lone backslash at the end is kept.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  Load();
}

void Preferences::Load() {
  if (file_.empty()) return;
  auto text = ReadFile(file_);
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // Escape leaves no raw tab in a key, so the first tab is the separator. A line without one is
    // skipped, and of two lines with the same key the later wins.
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    values_[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
}

bool Preferences::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Text that does not parse as a number gives the fallback, just like a missing key.
  return ParseInt(it->second).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  return ParseFloat(it->second).value_or(fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  // Setting an equal value leaves the store clean, so the next Save need not write.
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) { SetString(key, FormatInt(value)); }

void Preferences::SetFloat(std::string_view key, float value) { SetString(key, FormatFloat(value)); }

void Preferences::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  // With no file the store lives in memory only, and saving counts as a success.
  if (!dirty_ || file_.empty()) return true;
  std::string text;
  for (const auto& [key, value] : values_) text += Escape(key) + "\t" + Escape(value) + "\n";
  std::string error = WriteFileDurably(file_, text);
  if (!error.empty()) {
    log_.Error("Couldn't save preferences: " + error);
    // The dirty flag stays set, so a later Save tries again.
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace kv
