// The support command `kickvale save`: what the save store of a data
// directory holds, read the way the game reads it, without changing a file.
//
//   save dump   the first line names the file the table came from (main,
//               backup or none), then one line per key: key, tab, raw text,
//               sorted by key
//   save get    one value decoded as int, float, bool, date or text
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace kv {

enum class SaveValueType { Int, Float, Bool, Date, Text };

// "int", "float", "bool", "date" or "text".
std::optional<SaveValueType> ParseSaveValueType(std::string_view name);

// Both return the program's exit code: 0, or 1 with a line on `err` when
// there is no such data directory.
int RunSaveDump(const std::filesystem::path& dataDirectory, std::ostream& out, std::ostream& err);
int RunSaveGet(const std::filesystem::path& dataDirectory, std::string_view key, SaveValueType type,
               std::ostream& out, std::ostream& err);

}  // namespace kv
