// JSON event lines: the program's standard output carries nothing else, so
// tests and tools can read it line by line.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace kv {

class EventStream {
 public:
  // Lines go to `out` (none: kept only when captured).
  explicit EventStream(std::ostream* out = nullptr) : out_(out) {}

  void SetOutput(std::ostream* out) { out_ = out; }
  void SetCapture(bool on) { capture_ = on; }
  void Emit(const nlohmann::json& event);
  const std::vector<nlohmann::json>& Captured() const { return captured_; }

 private:
  std::ostream* out_;
  bool capture_ = false;
  std::vector<nlohmann::json> captured_;
};

}  // namespace kv
