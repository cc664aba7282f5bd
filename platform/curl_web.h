// The web layer on libcurl's multi interface: every request is an easy
// handle in one multi handle, moved along by Poll once per frame without
// waiting. TLS certificates are verified (the system's authorities, or the
// CA file given for a local server's own certificate); only http and https
// are spoken, redirects are not followed, and no connection outlives its
// request. The window and the headless program both use it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/web.h"

namespace kv {

struct CurlWebOptions {
  // A PEM file of certificate authorities to trust instead of the
  // system's (a local server's self-signed certificate); empty: the
  // system's.
  std::filesystem::path caFile;
};

class CurlWeb final : public Web {
 public:
  explicit CurlWeb(CurlWebOptions options = {});
  ~CurlWeb() override;
  CurlWeb(const CurlWeb&) = delete;
  CurlWeb& operator=(const CurlWeb&) = delete;

  std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions options = {}) override;
  std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form,
                                             WebRequestOptions options = {}) override;
  void Poll() override;
  int InFlight() const override;

  // Polls, sleeping between polls, until nothing is in flight or `limit`
  // of wall time has passed (before the program quits). Whether all ended.
  bool Drain(std::chrono::milliseconds limit);

  // A form's fields URL-encoded as a body ("a=1&b=x+y": UTF-8 bytes,
  // space as '+').
  static std::string EncodeForm(const WebForm& form);

 private:
  struct Transfer;
  std::shared_ptr<const WebRequest> Start(std::string url, std::string* body, const WebRequestOptions& options);
  void Finish(Transfer& transfer, int code);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kv
