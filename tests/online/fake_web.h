// A web layer whose answers the test gives: each request is kept, with its
// address and form, until the test answers it (or never does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/web.h"

namespace kv::testing {

class FakeWeb : public Web {
 public:
  struct Sent {
    std::string url;
    WebForm form;
    WebRequestOptions options;
    std::shared_ptr<WebRequest> request;
  };

  std::shared_ptr<const WebRequest> Get(std::string url, WebRequestOptions options = {}) override {
    return Add(std::move(url), {}, options);
  }
  std::shared_ptr<const WebRequest> PostForm(std::string url, const WebForm& form,
                                             WebRequestOptions options = {}) override {
    return Add(std::move(url), form, options);
  }
  void Poll() override {}
  int InFlight() const override {
    int n = 0;
    for (const Sent& s : sent) n += !s.request->done && s.request.use_count() > 1;
    return n;
  }

  // The last request whose address holds `part` (null when none).
  Sent* Last(std::string_view part) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->url.find(part) != std::string::npos) return &*it;
    }
    return nullptr;
  }
  int Count(std::string_view part) const {
    int n = 0;
    for (const Sent& s : sent) n += s.url.find(part) != std::string::npos;
    return n;
  }
  static void Answer(Sent& s, std::string text, std::string error = "") {
    s.request->text = std::move(text);
    s.request->error = std::move(error);
    s.request->status = s.request->error.empty() ? 200 : 0;
    s.request->done = true;
  }

  std::vector<Sent> sent;

 private:
  std::shared_ptr<const WebRequest> Add(std::string url, WebForm form, WebRequestOptions options) {
    sent.push_back({std::move(url), std::move(form), options, std::make_shared<WebRequest>()});
    return sent.back().request;
  }
};

}  // namespace kv::testing
