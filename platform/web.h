// Web requests: non-blocking GET and HTML-form POST over TLS, moved along
// once per frame and never waited on. A request's state is shared between
// the layer, which fills it in as the answer arrives, and its caller, which
// looks at it each frame; a caller that lets go of its handle abandons the
// request, and the layer drops it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv {

// An HTML form's fields in order, sent URL-encoded.
using WebForm = std::vector<std::pair<std::string, std::string>>;

// The transport's limit of the requests the game waits for without a limit
// of its own (the server's clock, a match report, a win): long enough for
// any answer, short enough that none waits for ever.
inline constexpr std::chrono::milliseconds kLongTransportLimit{60000};

struct WebRequestOptions {
  // The transport's own limit: past it the request ends with an error.
  // Callers keep their own, usually shorter, limits on game time.
  std::chrono::milliseconds transportLimit = kLongTransportLimit;
  // A longer answer ends the request with an error naming the limit.
  std::size_t maxAnswerBytes = 1 << 20;
};

struct WebRequest {
  bool done = false;
  // The answer's body; complete once done without an error.
  std::string text;
  // Empty when the request succeeded. A status outside 200..299 is an
  // error too ("HTTP 404").
  std::string error;
  // The HTTP status, 0 when none arrived.
  int status = 0;
};

class Web {
 public:
  virtual ~Web() = default;

  virtual std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions options = {}) = 0;
  virtual std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form,
                                                     WebRequestOptions options = {}) = 0;
  // Moves every request in flight along without waiting (once per frame).
  virtual void Poll() = 0;
  // Requests started and not yet done (abandoned ones not counted).
  virtual int InFlight() const = 0;
};

}  // namespace kv
