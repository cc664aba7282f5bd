// Named messages: a name and a small argument, delivered at once to every
// behaviour on a node that registered a handler for the name.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

class Message {
 public:
  Message() = default;
  Message(int v) : value_(v) {}
  Message(float v) : value_(v) {}
  Message(double v) : value_(static_cast<float>(v)) {}
  Message(bool v) : value_(v) {}
  Message(std::string v) : value_(std::move(v)) {}
  Message(const char* v) : value_(std::string(v)) {}
  Message(std::vector<std::string> v) : value_(std::move(v)) {}

  // A small record of the caller's own type (a fade request, say).
  template <class T>
  static Message Record(T record) {
    Message m;
    m.value_ = std::make_shared<const std::any>(std::move(record));
    return m;
  }

  bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsInt() const { return std::holds_alternative<int>(value_); }
  bool IsFloat() const { return std::holds_alternative<float>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsTexts() const { return std::holds_alternative<std::vector<std::string>>(value_); }

  // The value when the message carries one of that type, else `fallback`.
  int Int(int fallback = 0) const { return Get<int>(fallback); }
  float Float(float fallback = 0) const { return Get<float>(fallback); }
  bool Bool(bool fallback = false) const { return Get<bool>(fallback); }
  const std::string& Text() const;
  const std::vector<std::string>& Texts() const;
  // The record when the message carries one of type T, else null.
  template <class T>
  const T* Record() const {
    auto* p = std::get_if<std::shared_ptr<const std::any>>(&value_);
    return p && *p ? std::any_cast<T>(p->get()) : nullptr;
  }

 private:
  template <class T>
  T Get(T fallback) const {
    auto* p = std::get_if<T>(&value_);
    return p ? *p : fallback;
  }

  std::variant<std::monostate, int, float, bool, std::string, std::vector<std::string>,
               std::shared_ptr<const std::any>>
      value_;
};

using MessageHandler = std::function<void(const Message&)>;

}  // namespace kv
