// Web layers for the online tests: one whose answers the test gives when
// it likes (on game time), and one that hands each request to a game
// server's scripts in the same process.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/web.h"
#include "server/http/router.h"

namespace kv::online_test {

class FakeWeb : public Web {
 public:
  struct Sent {
    std::string url;
    WebForm form;
    std::shared_ptr<WebRequest> request;
    // The handle the caller holds is gone (abandoned, or let go at its end).
    bool Dropped() const { return request.use_count() == 1; }
  };

  std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions) override {
    return Add(std::move(url), {});
  }
  std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form, WebRequestOptions) override {
    return Add(std::move(url), form);
  }
  void Poll() override {}
  int InFlight() const override {
    int n = 0;
    for (const Sent& s : sent) n += !s.request->done && !s.Dropped();
    return n;
  }

  // Answers request `i` now.
  void Answer(std::size_t i, std::string body, std::string error = {}) {
    WebRequest& r = *sent.at(i).request;
    r.text = std::move(body);
    r.error = std::move(error);
    r.status = r.error.empty() ? 200 : 500;
    r.done = true;
  }
  // The value of a field of request `i`.
  std::string Field(std::size_t i, std::string_view name) const {
    for (const auto& [k, v] : sent.at(i).form) {
      if (k == name) return v;
    }
    return "<none>";
  }
  // Requests sent to a script ("GameRetrieve.php").
  int To(std::string_view script) const {
    int n = 0;
    for (const Sent& s : sent) n += s.url.ends_with(script);
    return n;
  }

  std::vector<Sent> sent;

 private:
  std::shared_ptr<const WebRequest> Add(std::string url, WebForm form) {
    // The other calls of the game (the check-in, the boards) fail at once:
    // `sent` holds only the search's, the report's and the rematch's.
    if (!url.ends_with("GameRetrieve.php") && !url.ends_with("GameReport.php")) {
      auto failed = std::make_shared<WebRequest>();
      failed->done = true;
      failed->error = "not answered in this test";
      return failed;
    }
    sent.push_back({std::move(url), std::move(form), std::make_shared<WebRequest>()});
    return sent.back().request;
  }
};

// Each request goes to the router at once, as a server on the machine would
// answer it; the answer is there at the caller's next look.
class RouterWeb : public Web {
 public:
  // `deviceId`: the device this game is to the server (every game of a
  // headless test reports the same one).
  RouterWeb(const server::Router& router, std::string base, std::string deviceId)
      : router_(router), base_(std::move(base)), deviceId_(std::move(deviceId)) {}

  std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions) override {
    return Route("GET", url, {});
  }
  std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form, WebRequestOptions) override {
    return Route("POST", url, form);
  }
  void Poll() override {}
  int InFlight() const override { return 0; }
  int requests = 0;

 private:
  std::shared_ptr<const WebRequest> Route(std::string method, const std::string& url, const WebForm& form) {
    ++requests;
    server::Request request;
    request.method = std::move(method);
    request.path = url.starts_with(base_) ? url.substr(base_.size()) : url;
    request.formFields.assign(form.begin(), form.end());
    for (auto& [name, value] : request.formFields) {
      if (name == "DeviceID") value = deviceId_;
    }
    server::Answer answer = router_.Route(request);
    auto r = std::make_shared<WebRequest>();
    r->status = answer.status;
    r->text = answer.body;
    if (answer.status < 200 || answer.status > 299) r->error = "HTTP " + std::to_string(answer.status);
    r->done = true;
    return r;
  }
  const server::Router& router_;
  std::string base_;
  std::string deviceId_;
};

}  // namespace kv::online_test
