// The HTTP/1.1 server the scripts are reached through: Boost.Beast on Asio,
// asynchronous, keep-alive connections served by a few threads, TLS
// through Asio's OpenSSL stream when given a certificate and key.
//
// Every request becomes a Request for the Router; requests over the limits
// are answered with a 4xx here and never reach it. One structured log line
// per request goes to the log sink. Stop() (or SIGTERM, in
// RunUntilSignal) stops accepting, lets requests in flight finish, then
// returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/http/router.h"

namespace kv::server {

struct HttpLimits {
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxTargetBytes = 8 * 1024;   // path and query string
  std::size_t maxHeaderBytes = 16 * 1024;  // all header lines together
  std::size_t maxFields = 64;              // fields in a query or form
  int idleSeconds = 30;                    // a keep-alive connection's silence
};

struct HttpOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port (see HttpServer::Port)
  int threads = 4;
  std::string certFile;  // both given: TLS; both empty: plain HTTP
  std::string keyFile;
  HttpLimits limits;
  // One line per request (a JSON object, no newline); null: no request log.
  std::function<void(const std::string& line)> logLine;
};

class HttpServer {
 public:
  HttpServer(HttpOptions options, const Router& router);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts accepting on the threads. False, with the reason in
  // `error`, when the address cannot be bound or the certificate or key
  // cannot be read.
  bool Start(std::string* error);
  // The bound port (the chosen one when the options said 0).
  std::uint16_t Port() const;
  // Blocks until SIGTERM or SIGINT, then stops as Stop() does. `ready`
  // runs once the signals are caught, so one sent after it (a caller told
  // the server is listening) stops the server gracefully.
  void RunUntilSignal(const std::function<void()>& ready = {});
  // Stops accepting, finishes the requests in flight, joins the threads.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv::server
