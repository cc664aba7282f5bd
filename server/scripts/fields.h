// Reading a script's fields: every field comes from outside, so each is
// read strictly (a whole number is digits with an optional "-" and nothing
// else, within its range; a device id is letters, digits, "_" and ".")
// and a request with a field that does not read is refused whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/router.h"

namespace kv::server {

// Device ids are the game's own (letters, digits, "_" and "."); a platform
// id is some 40 characters, so 128 leaves room without inviting junk.
inline constexpr std::size_t kMaxDeviceIdBytes = 128;
// A player's name, after decoding: the game's names are short (the name
// entry takes 16 characters), 64 bytes holds them in any script.
inline constexpr std::size_t kMaxNameBytes = 64;

bool IsDeviceId(std::string_view text);

// Digits with an optional leading "-", within [least, most]; null otherwise
// (empty, "+5", " 5", "5.0", "0x5", too large).
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t least, std::int64_t most);

// 1 to kMaxNameBytes bytes of text without control characters.
bool IsName(std::string_view name);

// A name as the game sends it: URL-encoded inside the form or query field
// (so the field, once decoded, is still URL-encoded). The name decoded,
// when it is 1 to kMaxNameBytes bytes of text without control characters.
std::optional<std::string> DecodeName(std::string_view field);

// A name as the answers carry it: URL-encoded with a space as "%20", so no
// separator of any answer ("," ":" "~") appears in it.
std::string EncodeName(std::string_view name);

// The answer to a request the script does not take: a 4xx (or 503 when
// the store failed) whose body starts with "0", which every reader in the
// game takes as a failure, followed by ":" and the reason for the log.
Answer Refused(int status, std::string_view why);

// A field of the request, or null (query first, then the form).
inline const std::string* FieldOf(const Request& request, std::string_view name) { return request.Find(name); }

}  // namespace kv::server
