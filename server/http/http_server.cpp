// The transport: one io_context run by a pool of threads, an acceptor, and
// one session per connection that reads a request, hands it to the Router
// and writes the answer, as many times as the client keeps the connection.
//
// Each connection's operations run on a strand of its own, so a session
// never sees two of its handlers at once while the pool serves many
// connections together. A script's handler runs on the session's strand and
// may block (the stores do): it holds one thread of the pool while it runs,
// which is why the pool has a few.
//
// Limits are enforced before anything is buffered: the parser refuses a
// header block over the limit and a body over the limit (from its
// Content-Length, or as a chunked body grows), so a connection never holds
// more than a request's worth of bytes.
#include "server/http/http_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>

#include "server/http/form.h"

namespace kv::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// How long Stop() waits for requests in flight before it stops the pool.
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// A request line's words and spaces besides its target ("POST  HTTP/1.1\r\n").
constexpr std::size_t kRequestLineSlack = 64;

// "2026-12-26T05:20:00.123Z"
std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis));
  return text;
}

bool IsFormContentType(std::string_view type) {
  type = type.substr(0, type.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  if (type.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i) {
    char c = type[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kForm[i]) return false;
  }
  return true;
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The system's largest listen backlog; the kernel caps what listen() asks
// for at this anyway, so asking for it gives the most room under a burst.
int ListenBacklog() {
  std::ifstream file("/proc/sys/net/core/somaxconn");
  int backlog = 0;
  if (file >> backlog && backlog > 0) return backlog;
  return asio::socket_base::max_listen_connections;
}

class SessionBase {
 public:
  virtual ~SessionBase() = default;
  // Closes the connection when it waits for a request; a connection with a
  // request in flight closes once that request is answered.
  virtual void CloseIfIdle() = 0;
};

// What the sessions share: the options, the router, the pool, and the
// table of live sessions that Stop() closes and waits on. Members are
// destroyed bottom up: the io_context (and with it any session left) goes
// before the table the sessions take themselves out of.
struct ServerCore {
  ServerCore(HttpOptions givenOptions, const Router& givenRouter)
      : options(std::move(givenOptions)), router(givenRouter) {}

  HttpOptions options;
  const Router& router;
  FormLimits formLimits;

  std::mutex sessionsMutex;
  std::condition_variable sessionsChanged;
  std::map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
  bool stopping = false;  // under sessionsMutex
  std::atomic<bool> stoppingFlag{false};

  std::mutex logMutex;

  std::optional<asio::ssl::context> tls;
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  std::uint16_t port = 0;

  void Log(std::string_view method, std::string_view path, int status, std::size_t bytes,
           Clock::time_point began, const std::string& peer) {
    if (!options.logLine) return;
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began).count();
    nlohmann::json line = {{"time", UtcNow()},     {"method", method}, {"path", path},
                           {"status", status},     {"bytes", bytes},   {"microseconds", micros},
                           {"peer", peer}};
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(logMutex);
    options.logLine(text);
  }

  // False once stopping: the caller drops the connection.
  bool Register(const std::shared_ptr<SessionBase>& session) {
    std::lock_guard lock(sessionsMutex);
    if (stopping) return false;
    sessions.emplace(session.get(), session);
    return true;
  }

  void Unregister(SessionBase* session) {
    std::lock_guard lock(sessionsMutex);
    sessions.erase(session);
    sessionsChanged.notify_all();
  }
};

template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

 public:
  Session(ServerCore& core, tcp::socket socket, std::string peer)
      : core_(core), stream_(MakeStream(core, std::move(socket))), peer_(std::move(peer)) {}

  ~Session() override { core_.Unregister(this); }

  void Begin() {
    asio::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
      if constexpr (kTls) {
        self->Lowest().expires_after(kHandshakeTimeout);
        self->stream_.async_handshake(asio::ssl::stream_base::server,
                                      [self](beast::error_code error) {
                                        if (error) return self->Lowest().close();
                                        self->ReadHeader();
                                      });
      } else {
        self->ReadHeader();
      }
    });
  }

  void CloseIfIdle() override {
    asio::post(stream_.get_executor(), [weak = this->weak_from_this()] {
      auto self = weak.lock();
      if (self && !self->busy_) self->Lowest().close();
    });
  }

 private:
  static Stream MakeStream(ServerCore& core, tcp::socket socket) {
    if constexpr (kTls) {
      return Stream(std::move(socket), *core.tls);
    } else {
      return Stream(std::move(socket));
    }
  }

  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

  const HttpLimits& Limits() const { return core_.options.limits; }

  void ReadHeader() {
    busy_ = false;
    if (core_.stoppingFlag) return Close();
    parser_.emplace();
    parser_->header_limit(
        static_cast<std::uint32_t>(Limits().maxTargetBytes + Limits().maxHeaderBytes + kRequestLineSlack));
    parser_->body_limit(Limits().maxBodyBytes);
    Lowest().expires_after(std::chrono::seconds(Limits().idleSeconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                              self->OnHeader(error);
                            });
  }

  void OnHeader(beast::error_code error) {
    began_ = Clock::now();
    if (error) return OnReadError(error);
    // A request that comes after Stop() began is not in flight: it is
    // dropped unanswered like an idle connection, so the client knows it
    // was not served.
    if (core_.stoppingFlag) return Close();
    busy_ = true;
    const auto& message = parser_->get();
    if (message.target().size() > Limits().maxTargetBytes) {
      return Refuse(414, "request target too long\n");
    }
    std::size_t headerBytes = 0;
    for (const auto& field : message) headerBytes += field.name_string().size() + field.value().size() + 4;
    if (headerBytes > Limits().maxHeaderBytes) return Refuse(431, "request header fields too large\n");
    // The body, when there is one, is read in full before the script
    // runs; the parser has its limit.
    Lowest().expires_after(std::chrono::seconds(Limits().idleSeconds));
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code readError, std::size_t) {
                       if (readError) return self->OnReadError(readError);
                       self->Serve();
                     });
  }

  void OnReadError(beast::error_code error) {
    if (error == http::error::header_limit) {
      busy_ = true;
      // The parser takes the request line first when it can: then the
      // target is known. Else the line is still in the buffer, and a line
      // longer than the target's limit is a target too long.
      std::size_t target = parser_->get().target().size();
      if (target == 0) {
        auto data = buffer_.cdata();
        std::string_view bytes(static_cast<const char*>(data.data()), data.size());
        std::size_t lineEnd = bytes.find("\r\n");
        std::size_t line = lineEnd == std::string_view::npos ? bytes.size() : lineEnd;
        if (line > Limits().maxTargetBytes + kRequestLineSlack) target = line;
      }
      if (target > Limits().maxTargetBytes) return Refuse(414, "request target too long\n");
      return Refuse(431, "request header fields too large\n");
    }
    if (error == http::error::body_limit) {
      busy_ = true;
      return Refuse(413, "payload too large\n");
    }
    bool quiet = error == http::error::end_of_stream || error == http::error::partial_message ||
                 error.category() != http::make_error_code(http::error::bad_target).category();
    if (quiet) return Close();  // the client left, timed out, or the server stops
    busy_ = true;
    Refuse(400, "malformed request\n");
  }

  // An answer the transport gives itself; the connection closes after it,
  // since what is left of the request was not read.
  void Refuse(int status, std::string text) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(text);
    std::string method;
    std::string path;
    if (parser_ && parser_->is_header_done()) {
      method = std::string(parser_->get().method_string());
      std::string_view target = View(parser_->get().target());
      path = std::string(target.substr(0, target.find('?')));
      if (path.size() > Limits().maxTargetBytes) path.resize(Limits().maxTargetBytes);
    }
    Write(std::move(answer), false, std::move(method), std::move(path));
  }

  void Serve() {
    auto& message = parser_->get();
    Request request;
    request.method = std::string(message.method_string());
    std::string_view target = View(message.target());
    std::size_t mark = target.find('?');
    request.path = std::string(target.substr(0, mark));
    if (mark != std::string_view::npos) request.query = std::string(target.substr(mark + 1));
    request.body = std::move(message.body());
    request.peer = peer_;

    FormLimits formLimits;
    formLimits.maxFields = Limits().maxFields;
    formLimits.maxValueBytes = std::max(Limits().maxBodyBytes, Limits().maxTargetBytes);
    std::string formError;
    bool decoded = DecodeForm(request.query, formLimits, &request.queryFields, &formError);
    auto contentType = message.find(http::field::content_type);
    if (decoded && contentType != message.end() && IsFormContentType(View(contentType->value()))) {
      decoded = DecodeForm(request.body, formLimits, &request.formFields, &formError);
    }

    Answer answer;
    if (!decoded) {
      answer.status = 400;
      answer.body = "malformed fields: " + formError + "\n";
    } else {
      try {
        answer = core_.router.Route(request);
      } catch (...) {
        // A script's fault is that request's answer, not the server's end.
        answer = Answer{};
        answer.status = 500;
        answer.body = "internal error\n";
      }
    }
    bool keepAlive = message.keep_alive();
    Write(std::move(answer), keepAlive, std::move(request.method), std::move(request.path));
  }

  void Write(Answer answer, bool keepAlive, std::string method, std::string path) {
    if (answer.status < 100 || answer.status > 599) {
      answer.status = 500;
      answer.body = "internal error\n";
      answer.headers.clear();
    }
    keepAlive = keepAlive && !core_.stoppingFlag;
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(answer.status));
    response_.set(http::field::server, "kickvale-server");
    if (!HasLineBreak(answer.contentType)) response_.set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) {
      if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) continue;
      response_.set(name, value);
    }
    response_.body() = std::move(answer.body);
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    Lowest().expires_after(std::chrono::seconds(Limits().idleSeconds));
    http::async_write(stream_, response_,
                      [self = this->shared_from_this(), keepAlive, method = std::move(method),
                       path = std::move(path)](beast::error_code error, std::size_t) {
                        self->core_.Log(method, path, self->response_.result_int(),
                                        self->response_.body().size(), self->began_, self->peer_);
                        if (error || !keepAlive) return self->Close();
                        self->ReadHeader();
                      });
  }

  void Close() {
    busy_ = false;
    if constexpr (kTls) {
      Lowest().expires_after(kHandshakeTimeout);
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->Lowest().close(); });
    } else {
      beast::error_code ignored;
      Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
      Lowest().close();
    }
  }

  ServerCore& core_;
  Stream stream_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  Clock::time_point began_ = Clock::now();
  bool busy_ = false;  // a request is read, served or written
};

bool CanRead(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

bool LoadTls(ServerCore& core, std::string* error) {
  const auto& options = core.options;
  if (options.certFile.empty() != options.keyFile.empty()) {
    *error = "TLS needs both a certificate and a key";
    return false;
  }
  if (options.certFile.empty()) return true;
  for (const auto& [what, file] : {std::pair{"certificate", &options.certFile}, std::pair{"key", &options.keyFile}}) {
    if (!CanRead(*file)) {
      *error = std::string("cannot read the TLS ") + what + " " + *file;
      return false;
    }
  }
  auto& context = core.tls.emplace(asio::ssl::context::tls_server);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
  beast::error_code code;
  context.use_certificate_chain_file(options.certFile, code);
  if (code) {
    *error = "the TLS certificate " + options.certFile + " is not usable: " + code.message();
    core.tls.reset();
    return false;
  }
  context.use_private_key_file(options.keyFile, asio::ssl::context::pem, code);
  if (code) {
    *error = "the TLS key " + options.keyFile + " is not usable: " + code.message();
    core.tls.reset();
    return false;
  }
  if (SSL_CTX_check_private_key(context.native_handle()) != 1) {
    *error = "the TLS key " + options.keyFile + " does not match the certificate " + options.certFile;
    core.tls.reset();
    return false;
  }
  return true;
}

void Accept(ServerCore& core) {
  core.acceptor.async_accept(asio::make_strand(core.ioc), [&core](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !core.acceptor.is_open()) return;
    if (!error) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto remote = socket.remote_endpoint(ignored);
      std::string peer = ignored ? std::string() : remote.address().to_string();
      std::shared_ptr<SessionBase> session;
      std::function<void()> begin;
      if (core.tls) {
        auto tls = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(core, std::move(socket), peer);
        session = tls;
        begin = [tls] { tls->Begin(); };
      } else {
        auto plain = std::make_shared<Session<beast::tcp_stream>>(core, std::move(socket), peer);
        session = plain;
        begin = [plain] { plain->Begin(); };
      }
      if (core.Register(session)) begin();
    }
    // An error of one accept (out of descriptors, a reset) ends only that
    // connection; the server goes on accepting.
    Accept(core);
  });
}

}  // namespace

struct HttpServer::Impl : ServerCore {
  using ServerCore::ServerCore;

  void Wake() {
    std::lock_guard lock(wakeMutex);
    woken = true;
    wakeChanged.notify_all();
  }

  // RunUntilSignal's wait: a signal or a Stop() from elsewhere ends it. Not
  // under controlMutex, which Stop() holds while it joins the pool.
  std::mutex wakeMutex;
  std::condition_variable wakeChanged;
  bool woken = false;

  std::mutex controlMutex;
  bool running = false;
  bool finished = false;  // under controlMutex: Stop() ran (or is running)
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::vector<std::thread> threads;
};

HttpServer::HttpServer(HttpOptions options, const Router& router)
    : impl_(std::make_unique<Impl>(std::move(options), router)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  Impl& core = *impl_;
  std::lock_guard control(core.controlMutex);
  if (core.running || core.finished) {
    *error = "the server was started before";
    return false;
  }
  if (!LoadTls(core, error)) return false;

  beast::error_code code;
  auto address = asio::ip::make_address(core.options.host, code);
  tcp::endpoint endpoint;
  if (code) {
    tcp::resolver resolver(core.ioc);
    auto found = resolver.resolve(core.options.host, std::to_string(core.options.port), code);
    if (code || found.empty()) {
      *error = "cannot resolve " + core.options.host + ": " + code.message();
      return false;
    }
    endpoint = found.begin()->endpoint();
  } else {
    endpoint = tcp::endpoint(address, core.options.port);
  }
  auto fail = [&](const char* what) {
    *error = std::string("cannot ") + what + " " + core.options.host + ":" +
             std::to_string(core.options.port) + ": " + code.message();
    beast::error_code closing;
    core.acceptor.close(closing);
    return false;
  };
  if (core.acceptor.open(endpoint.protocol(), code)) return fail("open a socket for");
  if (core.acceptor.set_option(asio::socket_base::reuse_address(true), code)) return fail("set up");
  if (core.acceptor.bind(endpoint, code)) return fail("bind");
  if (core.acceptor.listen(ListenBacklog(), code)) return fail("listen on");
  core.port = core.acceptor.local_endpoint(code).port();

  Accept(core);
  core.work.emplace(core.ioc.get_executor());
  int threads = std::max(1, core.options.threads);
  for (int i = 0; i < threads; ++i) {
    core.threads.emplace_back([&core] {
      // An exception out of one completion (a log sink's, an allocation's)
      // ends that connection, whose handler it unwound; the thread goes
      // back to serving the others.
      for (;;) {
        try {
          core.ioc.run();
          return;
        } catch (...) {
        }
      }
    });
  }
  core.running = true;
  return true;
}

std::uint16_t HttpServer::Port() const { return impl_->port; }

void HttpServer::RunUntilSignal(const std::function<void()>& ready) {
  Impl& core = *impl_;
  {
    std::lock_guard control(core.controlMutex);
    if (!core.running) return;
  }
  asio::signal_set signals(core.ioc, SIGTERM, SIGINT);
  signals.async_wait([&core](beast::error_code, int) { core.Wake(); });
  if (ready) ready();
  {
    // Wakes on the signal, or when someone else stopped the server.
    std::unique_lock lock(core.wakeMutex);
    core.wakeChanged.wait(lock, [&] { return core.woken; });
  }
  beast::error_code ignored;
  signals.cancel(ignored);
  Stop();
}

void HttpServer::Stop() {
  Impl& core = *impl_;
  core.Wake();
  std::lock_guard control(core.controlMutex);
  if (!core.running) return;
  core.running = false;
  core.finished = true;

  asio::post(core.ioc, [&core] {
    beast::error_code ignored;
    core.acceptor.close(ignored);
  });
  std::vector<std::shared_ptr<SessionBase>> live;
  {
    std::lock_guard lock(core.sessionsMutex);
    core.stopping = true;
    core.stoppingFlag = true;
    for (auto& [unused, weak] : core.sessions) {
      if (auto session = weak.lock()) live.push_back(std::move(session));
    }
  }
  for (auto& session : live) session->CloseIfIdle();
  live.clear();
  {
    std::unique_lock lock(core.sessionsMutex);
    core.sessionsChanged.wait_for(lock, kStopGrace, [&] { return core.sessions.empty(); });
  }
  core.work.reset();
  core.ioc.stop();
  for (auto& thread : core.threads) thread.join();
  core.threads.clear();
}

}  // namespace kv::server
