/*
 * Hands out text payloads by reference into the message, or a shared static empty value when it
 * holds another type.
 */
#include "engine/message.h"

namespace kv {

const std::string& Message::Text() const {
  static const std::string kEmpty;
  auto* p = std::get_if<std::string>(&value_);
  return p ? *p : kEmpty;
}

const std::vector<std::string>& Message::Texts() const {
  static const std::vector<std::string> kEmpty;
  auto* p = std::get_if<std::vector<std::string>>(&value_);
  return p ? *p : kEmpty;
}

}  // namespace kv
