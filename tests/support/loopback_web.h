// A web layer for the game's tests against a real kickvale-server on
// loopback: the requests wait until Poll (the app's, once a frame), which
// sends each of them on the blocking
// test client and fills its answer in. Held, Poll answers nothing, so a
// test can press a button while a call is out; AnswerLastFirst answers the
// calls in flight newest first (the order two overlapping calls may come
// back in); FailAll ends every call in an error.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/web.h"
#include "tests/support/http_client.h"

namespace kv::testing {

class LoopbackWeb : public Web {
 public:
  explicit LoopbackWeb(std::uint16_t port) : port_(port), client_("127.0.0.1", port) {}

  // The base address the game is given.
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions options = {}) override {
    return Add(std::move(url), nullptr, options);
  }
  std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form,
                                             WebRequestOptions options = {}) override {
    return Add(std::move(url), std::make_unique<WebForm>(form), options);
  }
  void Poll() override {
    if (held_) return;
    std::vector<Pending> due;
    due.swap(pending_);
    if (lastFirst_) std::reverse(due.begin(), due.end());
    for (Pending& p : due) {
      auto request = p.request.lock();
      if (!request) continue;  // abandoned
      if (failAll_) {
        request->error = "could not connect";
        request->done = true;
        continue;
      }
      HttpReply reply = p.form ? client_.PostForm(p.target, FormFields(p.form->begin(), p.form->end()))
                               : client_.Get(p.target);
      request->status = reply.status;
      if (reply.status == 0) {
        request->error = reply.error.empty() ? "no answer" : reply.error;
      } else if (reply.status < 200 || reply.status > 299) {
        request->error = "HTTP " + std::to_string(reply.status);
      } else if (reply.body.size() > p.options.maxAnswerBytes) {
        request->error = "the answer is over the limit";
      }
      if (request->error.empty()) request->text = reply.body;
      request->done = true;
      sent_.push_back(p.target);
    }
  }
  int InFlight() const override {
    int n = 0;
    for (const Pending& p : pending_) n += p.request.expired() ? 0 : 1;
    return n;
  }

  void Hold(bool held) { held_ = held; }
  // Every call from now on ends in an error (the server cannot be reached).
  void FailAll(bool on) { failAll_ = on; }
  void AnswerLastFirst(bool on) { lastFirst_ = on; }
  // The targets (path and query) sent so far, in order; those to a script.
  const std::vector<std::string>& Sent() const { return sent_; }
  std::vector<std::string> SentTo(std::string_view script) const {
    std::vector<std::string> out;
    for (const std::string& target : sent_) {
      if (target.find(script) != std::string::npos) out.push_back(target);
    }
    return out;
  }

 private:
  struct Pending {
    std::weak_ptr<WebRequest> request;
    std::string target;
    std::unique_ptr<WebForm> form;
    WebRequestOptions options;
  };

  std::shared_ptr<const WebRequest> Add(std::string url, std::unique_ptr<WebForm> form, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>();
    std::string base = Base();
    if (url.rfind(base, 0) != 0) {
      request->error = "not this server: " + url;
      request->done = true;
      return request;
    }
    pending_.push_back({request, url.substr(base.size()), std::move(form), options});
    return request;
  }

  std::uint16_t port_;
  HttpClient client_;
  std::vector<Pending> pending_;
  std::vector<std::string> sent_;
  bool held_ = false;
  bool lastFirst_ = false;
  bool failAll_ = false;
};

}  // namespace kv::testing
