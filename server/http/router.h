// What the server's scripts see of HTTP: a request with its fields already
// decoded, a plain-text answer, and the table of paths they are reached by.
//
// The transport (http_server.h) parses the request line, the query string
// and an HTML form body into a Request and hands it to the Router; the
// router answers 404 for a path nobody added and 405 (with "Allow") for a
// method the path does not take, so a script only ever sees its own
// requests. Handlers run on any of the server's threads, several at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::server {

// One field of a query string or form body, decoded ("+" is a space, "%XX"
// a byte). Fields keep the order they came in; a name may repeat.
using Field = std::pair<std::string, std::string>;

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target up to "?": "/System/Kickvale/GameRetrieve.php"
  std::string query;   // the raw text after "?" ("" when none)
  std::vector<Field> queryFields;
  std::vector<Field> formFields;  // a POST body of application/x-www-form-urlencoded
  std::string body;               // the body as it came (any content type)
  std::string peer;               // the client's address, for logs and rate limits

  // The first field of that name, the query's before the form's; null when
  // neither has it.
  const std::string* Find(std::string_view name) const;
};

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones ("Allow")
};

using Handler = std::function<Answer(const Request&)>;

class Router {
 public:
  // Adds the handler of `method` at `path` (exact, no query). A second
  // handler for the same method and path replaces the first.
  void Add(std::string_view method, std::string_view path, Handler handler);
  // The answer of the path's handler; 404 or 405 as above.
  Answer Route(const Request& request) const;

 private:
  // path -> method -> handler
  std::map<std::string, std::map<std::string, Handler, std::less<>>, std::less<>> routes_;
};

}  // namespace kv::server
