// The check values a request to the game server carries, computed the same
// way by the game that sends it and the server that verifies it: "vcode", a
// small polynomial over the request's own fields, and "scra", an MD5 proof
// over fixed key pieces and the request's identity.
//
// The constants and the pieces are not in the code: they are read from a
// settings file (CheckKeys). The repository ships a development one that
// both programs load when given none; a deployment passes its own to both.
//
// Lengths are counted in UTF-16 code units, as the game's texts count them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct CheckKeys {
  // Coefficients of the vcode polynomials, one set per script.
  std::array<std::int32_t, 2> claiming{};  // a * length + b
  std::array<std::int32_t, 3> friends{};   // a * length + b * codeSum + c
  std::array<std::int32_t, 5> soards{};    // a*nameLen + b*systemLen + c*board + d*score + e
  // The fixed texts the proofs are nested from.
  std::array<std::string, 4> getWinsPieces;
  std::array<std::string, 5> addWinsPieces;
  std::int32_t addWinsOffset = 0;  // added to the region in AddWins's proof
};

// The keys from a settings file's text: a JSON object with exactly the
// names "claiming", "friends", "soards" (lists of 2, 3 and 5 integers of 32
// bits), "getWinsPieces", "addWinsPieces" (lists of 4 and 5 texts) and
// "addWinsOffset" (an integer). Null, with the reason in `error`, when a
// value is missing or of the wrong kind, a name is unknown, or the text is
// over 64 KiB.
std::optional<CheckKeys> ReadCheckKeys(std::string_view text, std::string* error = nullptr);
// The same from a file, read no further than 64 KiB.
std::optional<CheckKeys> LoadCheckKeys(const std::filesystem::path& path, std::string* error = nullptr);
// The development settings file shipped with the sources
// (config/development/check_keys.json in the source tree).
std::string DevelopmentCheckKeysPath();

// The vcode polynomials are computed on 32-bit integers that wrap around,
// as the game's integers do; a text's length counts UTF-16 code units, and
// a byte that is not well-formed UTF-8 counts as one (U+FFFD).

// "claiming.php": over the URL-encoded device id's length.
std::int32_t ClaimingVcode(const CheckKeys& keys, std::string_view escapedDeviceId);
// "friends.php": over the device id's length and the sum of the UTF-16
// codes of the code's characters (the game sends six).
std::int32_t FriendsVcode(const CheckKeys& keys, std::string_view deviceId, std::string_view code);
// "Soards.php": over the name's length, the system name's length, the board
// number and the score (taken modulo 2^32, as the game's int holds it).
std::int32_t SoardsVcode(const CheckKeys& keys, std::string_view name, std::string_view systemName,
                         std::int32_t board, std::int64_t score);
// "GetWins.php": Hash(p0 + Hash(p1 + device + p2) + p3).
std::string GetWinsScra(const CheckKeys& keys, std::string_view deviceId);
// "AddWins.php": Hash(p0 + Hash(p1 + device + p2 + (region + offset) + p3) + p4 + secret),
// the sum written as a decimal integer.
std::string AddWinsScra(const CheckKeys& keys, std::string_view deviceId, std::int32_t region,
                        std::string_view secret);

}  // namespace kv
