/*
 * Checks and converts the text of request fields before the scripts use it, and builds two things
 * they send back: encoded names and refusals.
 */
#include "server/scripts/fields.h"

#include "engine/text.h"
#include "sim/text_codec.h"

namespace kv::server {

bool IsDeviceId(std::string_view text) {
  if (text.empty() || text.size() > kMaxDeviceIdBytes) return false;
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t least, std::int64_t most) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // Eighteen digits reach at most 999999999999999999, which fits an int64, so a longer number is
  // refused before it can overflow; leading zeros count.
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  auto value = ParseLong(text);
  if (!value || *value < least || *value > most) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

bool IsName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::optional<std::string> DecodeName(std::string_view field) {
  std::string name = FormDecode(field);
  // The length is judged after decoding, so "%41" counts as one byte.
  if (!IsName(name)) return std::nullopt;
  return name;
}

std::string EncodeName(std::string_view name) {
  std::string plus = FormEncode(name);
  std::string out;
  out.reserve(plus.size() + 8);
  for (char c : plus) {
    // In form encoding a "+" stands for a space, so each one is rewritten: "A b" becomes "A+b",
    // then "A%20b".
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

Answer Refused(int status, std::string_view why) {
  Answer answer;
  answer.status = status;
  answer.body = "0:" + std::string(why);
  return answer;
}

}  // namespace kv::server
