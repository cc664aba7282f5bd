/*
 * Form text is split at "&" and "=" first and each part decoded afterwards, so an escaped
 * separator stays inside its name or value. DecodeForm relies on DecodeFormComponent for both
 * halves of a field and collects into a local list, which reaches the caller once every piece has
 * passed.
 */
#include "server/http/form.h"

namespace kv::server {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool DecodeFormComponent(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out->push_back(' ');
    } else if (c == '%') {
      // Both digits must lie inside the text: "%4" fails since 0 + 2 >= 2, while "%41" passes and
      // gives 4 * 16 + 1 = 65, "A".
      if (i + 2 >= text.size()) return false;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out->push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out->push_back(c);
    }
  }
  return true;
}

bool DecodeForm(std::string_view text, const FormLimits& limits, std::vector<Field>* fields,
                std::string* error) {
  std::vector<Field> decoded;
  while (!text.empty()) {
    std::size_t amp = text.find('&');
    std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (piece.empty()) continue;
    // Checked before the next piece is decoded, so with a limit of 64 the 65th piece that is not
    // empty fails.
    if (decoded.size() == limits.maxFields) {
      *error = "more than " + std::to_string(limits.maxFields) + " fields";
      return false;
    }
    // Only the first "=" splits: "a=b=c" is the name "a" with the value "b=c".
    std::size_t equals = piece.find('=');
    std::string_view name = piece.substr(0, equals);
    std::string_view value =
        equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
    Field field;
    if (!DecodeFormComponent(name, &field.first) || !DecodeFormComponent(value, &field.second)) {
      *error = "a \"%\" without two hex digits";
      return false;
    }
    // Sizes are measured after decoding, so "%41" counts as one byte.
    if (field.first.size() > limits.maxNameBytes) {
      *error = "a field name over " + std::to_string(limits.maxNameBytes) + " bytes";
      return false;
    }
    if (field.second.size() > limits.maxValueBytes) {
      *error = "a field value over " + std::to_string(limits.maxValueBytes) + " bytes";
      return false;
    }
    decoded.push_back(std::move(field));
  }
  fields->insert(fields->end(), std::make_move_iterator(decoded.begin()),
                 std::make_move_iterator(decoded.end()));
  return true;
}

std::string EncodeFormComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A plain char may be signed; as unsigned, a byte of 128 or more gives valid indexes into kHex
    // below: 0xC3 splits into 12 and 3 and becomes "%C3".
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                 byte == '~';
    if (plain) {
      out.push_back(c);
    } else if (byte == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

}  // namespace kv::server
