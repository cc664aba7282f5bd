// The fields of a query string or an HTML form body
// (application/x-www-form-urlencoded): "name=value" pieces joined by "&",
// "+" for a space and "%XX" for any byte.
//
// Both come from the outside, so decoding is strict and bounded: a "%"
// without two hex digits is an error (the transport answers 400), and so
// is a field count or a name or value over the limits. Nothing here
// allocates more than the input's size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/router.h"

namespace kv::server {

struct FormLimits {
  std::size_t maxFields = 64;
  std::size_t maxNameBytes = 256;           // decoded
  std::size_t maxValueBytes = 64 * 1024;    // decoded
};

// Appends the fields of `text` to `fields` in their order. Empty pieces
// ("a=1&&b=2", a trailing "&") are skipped; a piece without "=" is a name
// with an empty value. False, with the reason in `error` and `fields` as it
// was, on a bad escape or a limit passed.
bool DecodeForm(std::string_view text, const FormLimits& limits, std::vector<Field>* fields,
                std::string* error);

// One name or value decoded ("+" a space, "%XX" a byte); false on a "%"
// that two hex digits do not follow.
bool DecodeFormComponent(std::string_view text, std::string* out);

// The other way: letters, digits and "-._~" as they are, a space as "+",
// every other byte as "%XX" (upper-case hex). Decoding gives back the input.
std::string EncodeFormComponent(std::string_view text);

}  // namespace kv::server
