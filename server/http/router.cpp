/*
 * Finds a handler by exact path, then by method; nothing here locks the table, so each Add must
 * finish before threads start calling Route.
 */
#include "server/http/router.h"

namespace kv::server {

const std::string* Request::Find(std::string_view name) const {
  for (const auto* fields : {&queryFields, &formFields}) {
    for (const auto& [key, value] : *fields) {
      // The pointer aims into the request's own vectors, so it is good only while the request
      // lives unchanged.
      if (key == name) return &value;
    }
  }
  return nullptr;
}

void Router::Add(std::string_view method, std::string_view path, Handler handler) {
  routes_[std::string(path)][std::string(method)] = std::move(handler);
}

Answer Router::Route(const Request& request) const {
  auto at = routes_.find(request.path);
  if (at == routes_.end()) {
    Answer answer;
    answer.status = 404;
    answer.body = "not found\n";
    return answer;
  }
  auto handler = at->second.find(request.method);
  if (handler == at->second.end()) {
    std::string allow;
    // The map is sorted, so GET and POST give "GET, POST" whichever was added first.
    for (const auto& [method, unused] : at->second) {
      if (!allow.empty()) allow += ", ";
      allow += method;
    }
    Answer answer;
    answer.status = 405;
    answer.body = "method not allowed\n";
    answer.headers.emplace_back("Allow", allow);
    return answer;
  }
  return handler->second(request);
}

}  // namespace kv::server
