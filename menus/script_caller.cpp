/*
 * Queues each script call as a web request and, once per frame, either keeps it waiting or hands
 * its outcome to a callback from Update.
 */
#include "menus/script_caller.h"

#include <utility>

namespace kv {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

void WebScriptCaller::CallScript(std::string script, ScriptReturn onReturn, ScriptFail onFail) {
  WebRequestOptions options;
  options.maxAnswerBytes = kMaxAnswerBytes;
  calls_.push_back({web_.Get(address_.System(script), options), 0, std::move(onReturn), std::move(onFail)});
}

void WebScriptCaller::Update(float gameDelta) {
  // A callback may call again: its call waits for the next frame.
  std::vector<Call> calls;
  calls.swap(calls_);
  std::vector<Call> waiting;
  for (Call& call : calls) {
    // An answer that is in wins over the limit. The count is tested before this frame's time is
    // added, so a call reaching 16 now is looked at once more next frame.
    if (!call.request->done && call.waited < kLimit) {
      call.waited += gameDelta;
      waiting.push_back(std::move(call));
      continue;
    }
    // Letting go of the request abandons it when it is still in flight.
    std::shared_ptr<const WebRequest> request = std::move(call.request);
    if (request->done && request->error.empty()) {
      if (call.onReturn) call.onReturn(SplitAt(request->text, ':'));
    } else if (call.onFail) {
      call.onFail();
    }
  }
  // Calls made by the callbacks go behind those still waiting, so the list stays in call order.
  for (Call& call : calls_) waiting.push_back(std::move(call));
  calls_ = std::move(waiting);
}

}  // namespace kv
