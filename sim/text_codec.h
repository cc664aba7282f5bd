// Text helpers of the server calls: the MD5 digest that proves a request,
// and the URL escaping of names that travel inside live-match messages.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// MD5 of the text's bytes (UTF-8) as 32 lowercase hexadecimal digits.
std::string Hash(std::string_view text);

// HTML-form URL encoding: letters, digits and "*-._" stay, a space becomes
// "+", every other byte "%XX" (upper-case hexadecimal).
std::string FormEncode(std::string_view text);
// The reverse: "+" is a space, "%XX" a byte. A "%" without two hexadecimal
// digits stays as it is, and bytes that do not form UTF-8 become U+FFFD, so
// the result is always valid text.
std::string FormDecode(std::string_view text);

// A name made safe for a live-match message, where "~" separates fields:
// every "~" is dropped, the rest form-encoded, and a space is "%20" rather
// than "+". "A~B C" gives "AB%20C".
std::string NEscapeURL(std::string_view text);
// The reverse of NEscapeURL: "AB%20C" gives "AB C".
std::string NUnEscapeURL(std::string_view text);

}  // namespace kv
