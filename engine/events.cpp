/*
 * Dumps an event unindented, so it stays one line, then flushes.
 */
#include "engine/events.h"

namespace kv {

void EventStream::Emit(const nlohmann::json& event) {
  if (out_) {
    *out_ << event.dump() << '\n';
    out_->flush();
  }
  if (capture_) captured_.push_back(event);
}

}  // namespace kv
