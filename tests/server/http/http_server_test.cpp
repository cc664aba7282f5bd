/*
 * Drives an HTTP server over loopback sockets and checks routing, field decoding, size limits,
 * logging, TLS and shutdown. The fixture fills a router and an options object with small limits,
 * and a test may change the options before it starts the server, which is built from them at that
 * point. Requests to /echo come back as text showing what the handler was given, so checks on the
 * reply also check the parsing. Log lines are collected through a sink guarded by a mutex, and two
 * promises let the shutdown test hold one request open.
 */
#include "server/http/http_server.h"

#include <stdlib.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/http_client.h"
#include "tests/support/scratch_dir.h"

namespace kv::server {
namespace {

using testing::HttpClient;
using testing::HttpReply;

// "q name=value" and "f name=value" lines, then the raw body: what the
// handler saw of a request.
Answer Echo(const Request& request) {
  Answer answer;
  for (const auto& [name, value] : request.queryFields) answer.body += "q " + name + "=" + value + "\n";
  for (const auto& [name, value] : request.formFields) answer.body += "f " + name + "=" + value + "\n";
  answer.body += "body " + request.body;
  return answer;
}

// A scratch directory of this test's own.
class TempDir : public test::ScratchDir {
 public:
  TempDir() : ScratchDir("kickvale-http") {}
};

class HttpServerTest : public ::testing::Test {
 protected:
  HttpServerTest() {
    router_.Add("GET", "/echo", Echo);
    router_.Add("POST", "/echo", Echo);
    router_.Add("GET", "/throw", [](const Request&) -> Answer { throw std::runtime_error("a script's fault"); });
    // Signals that the handler has been entered, then blocks its request until the test releases
    // it. Both promises can be fulfilled only once, so a test may request /slow a single time.
    router_.Add("GET", "/slow", [this](const Request&) {
      slowEntered_.set_value();
      slowRelease_.get_future().wait();
      return Answer{200, "finally", "text/plain", {}};
    });
    options_.threads = 2;
    // Small enough for short requests to exceed: 1025 body bytes, a 300-byte filler in the target,
    // a 600-byte header value and nine fields each go over.
    options_.limits.maxBodyBytes = 1024;
    options_.limits.maxTargetBytes = 256;
    options_.limits.maxHeaderBytes = 512;
    options_.limits.maxFields = 8;
    options_.logLine = [this](const std::string& line) {
      // The sink runs on the server's side while the test may read log_, so both take the mutex.
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
  }

  // Builds the server only now, so that changes a test made to options_ take effect. A failed
  // ASSERT leaves this helper but not the calling test.
  void StartServer() {
    server_ = std::make_unique<HttpServer>(options_, router_);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    ASSERT_NE(server_->Port(), 0);
  }

  // Needs a started server, as the port is known only then.
  HttpClient Client(bool tls = false) { return HttpClient("127.0.0.1", server_->Port(), tls); }

  // Stops the server before copying, so the lines of requests already answered are in; the log
  // test counts them exactly.
  std::vector<std::string> StopAndReadLog() {
    server_->Stop();
    std::lock_guard lock(logMutex_);
    return log_;
  }

  Router router_;
  HttpOptions options_;
  std::promise<void> slowEntered_;
  std::promise<void> slowRelease_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Last, so it stops before what its handlers and log sink use goes.
  std::unique_ptr<HttpServer> server_;
};

TEST_F(HttpServerTest, RoutesAndAnswersEveryRequestOnOneConnection) {
  StartServer();
  HttpClient client = Client();
  struct Case {
    boost::beast::http::verb method;
    std::string target;
    int status;
    std::string allow;
  };
  const Case cases[] = {
      {boost::beast::http::verb::get, "/echo", 200, ""},
      {boost::beast::http::verb::get, "/nowhere", 404, ""},
      {boost::beast::http::verb::delete_, "/echo", 405, "GET, POST"},
      {boost::beast::http::verb::get, "/echo?x=1", 200, ""},
      {boost::beast::http::verb::get, "/throw", 500, ""},  // and the server goes on
      {boost::beast::http::verb::get, "/echo", 200, ""},
  };
  for (const Case& c : cases) {
    HttpReply reply = client.Send({c.method, c.target, 11});
    EXPECT_EQ(reply.status, c.status) << c.target << " " << reply.error;
    EXPECT_EQ(reply.Header("Allow"), c.allow) << c.target;
    EXPECT_TRUE(reply.keepAlive) << c.target;
  }
  // The keep-alive flag is only a promise; the count shows that no case, the throwing handler
  // included, made the client reconnect.
  EXPECT_EQ(client.Connections(), 1);
}

TEST_F(HttpServerTest, DecodesQueryAndFormFields) {
  StartServer();
  HttpClient client = Client();
  // Both Name fields must survive in order, with + read as a space and %33 as the digit 3.
  HttpReply get = client.Get("/echo?Name=Ann+Lee&Level=%33&Name=again");
  EXPECT_EQ(get.body, "q Name=Ann Lee\nq Level=3\nq Name=again\nbody ");

  // The content type is matched in mixed case and with a parameter after it. The body stays
  // encoded as sent, while %C3%B6 reaches the field as two raw bytes.
  HttpReply form = client.Post("/echo?id=7", "Name=B%C3%B6+x&Proof=a%2Bb%3D",
                               "Application/X-WWW-Form-Urlencoded; charset=UTF-8");
  EXPECT_EQ(form.body, "q id=7\nf Name=B\xc3\xb6 x\nf Proof=a+b=\nbody Name=B%C3%B6+x&Proof=a%2Bb%3D");

  // A body of another kind is handed over as it is.
  HttpReply text = client.Post("/echo", "a=1&b=%zz", "text/plain");
  EXPECT_EQ(text.body, "body a=1&b=%zz");

  const std::string refused[] = {"/echo?a=%4", "/echo?a=%zz", "/echo?1&2&3&4&5&6&7&8&9"};
  for (const std::string& target : refused) {
    EXPECT_EQ(client.Get(target).status, 400) << target;
  }
  EXPECT_EQ(client.PostForm("/echo", {}).status, 200);
  EXPECT_EQ(client.Post("/echo", "a=%", "application/x-www-form-urlencoded").status, 400);
  EXPECT_EQ(client.Connections(), 1);  // a bad field does not cost the connection
}

TEST_F(HttpServerTest, AnswersRequestsOverTheLimitsAndMalformedOnes) {
  StartServer();
  const std::string longHeader = "X-Filler: " + std::string(600, 'h') + "\r\n";
  struct Case {
    std::string name;
    std::string bytes;
    int status;
  };
  // The limit itself is allowed: 1024 bytes pass and 1025 do not. The chunked body declares no
  // total, so its size shows only as chunks add up: hex 400 is 1024, and the next chunk's single
  // byte goes over.
  const Case cases[] = {
      {"body at the limit",
       "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1024\r\n\r\n" + std::string(1024, 'b'), 200},
      {"body over the limit", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1025\r\n\r\n" + std::string(1025, 'b'),
       413},
      {"chunked body over the limit",
       "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n400\r\n" + std::string(1024, 'b') +
           "\r\n1\r\nb\r\n0\r\n\r\n",
       413},
      {"target over the limit", "GET /echo?" + std::string(300, 't') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"target far over the limit", "GET /" + std::string(5000, 't') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"headers over the limit", "GET /echo HTTP/1.1\r\nHost: x\r\n" + longHeader + "\r\n", 431},
      {"headers far over the limit", "GET /echo HTTP/1.1\r\nHost: x\r\n" + longHeader + longHeader + "\r\n", 431},
      {"no request line", "GARBAGE\r\n\r\n", 400},
      {"a bad version", "GET /echo HTTP/9\r\nHost: x\r\n\r\n", 400},
      {"a bad header line", "GET /echo HTTP/1.1\r\nHost x\r\n\r\n", 400},
      {"a bad length", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: -4\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    // A new connection for each case, because the refused ones are not kept open.
    HttpClient client = Client();
    HttpReply reply = client.SendRaw(c.bytes);
    EXPECT_EQ(reply.status, c.status) << c.name << " " << reply.error;
    // Unlike a bad field, these refusals can leave unread or unparsable bytes behind, so the
    // connection must not be offered for another request.
    if (c.status != 200) {
      EXPECT_FALSE(reply.keepAlive) << c.name;
    }
  }
  // The server is still there for the next one.
  EXPECT_EQ(Client().Get("/echo").status, 200);
}

TEST_F(HttpServerTest, LogsOneLinePerRequestWithoutQueryOrBody) {
  StartServer();
  HttpClient client = Client();
  // Puts the word secret in both the query and the form, so one search of the log line covers
  // both.
  EXPECT_EQ(client.PostForm("/echo?DeviceID=device-secret", {{"Proof", "proof-secret"}}).status, 200);
  EXPECT_EQ(client.Get("/nowhere").status, 404);
  std::vector<std::string> log = StopAndReadLog();
  ASSERT_EQ(log.size(), 2u);
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  auto first = nlohmann::json::parse(log[0]);
  EXPECT_EQ(first["method"], "POST");
  EXPECT_EQ(first["path"], "/echo");
  EXPECT_EQ(first["status"], 200);
  EXPECT_EQ(first["peer"], "127.0.0.1");
  EXPECT_GT(first["bytes"].get<int>(), 0);
  EXPECT_TRUE(first["microseconds"].is_number());
  EXPECT_TRUE(first["time"].is_string());
  EXPECT_EQ(nlohmann::json::parse(log[1])["status"], 404);
}

TEST_F(HttpServerTest, AThrowingLogSinkCostsOnlyItsConnection) {
  // Replaces the fixture's sink, which must happen before StartServer().
  options_.logLine = [](const std::string&) { throw std::runtime_error("log full"); };
  options_.threads = 1;  // one thread: were it lost, nothing would answer
  StartServer();
  for (int i = 0; i < 3; ++i) {
    HttpReply reply = Client().Get("/echo");
    EXPECT_EQ(reply.status, 200) << reply.error;
  }
}

TEST_F(HttpServerTest, ServesOverTlsAndRefusesAMissingCertificate) {
  TempDir dir;
  std::string cert = (dir.Path() / "cert.pem").string();
  std::string key = (dir.Path() / "key.pem").string();
  // The shell runs this, so the paths are quoted and openssl's own output is dropped.
  std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                        key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  {
    HttpOptions missing = options_;
    missing.certFile = (dir.Path() / "absent.pem").string();
    missing.keyFile = key;
    HttpServer refused(missing, router_);
    std::string error;
    EXPECT_FALSE(refused.Start(&error));
    EXPECT_NE(error.find("absent.pem"), std::string::npos) << error;
    // This file exists, so the failure has to come from its contents.
    missing.certFile = key;  // a key where the certificate belongs
    HttpServer wrong(missing, router_);
    EXPECT_FALSE(wrong.Start(&error));
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
  }

  options_.certFile = cert;
  options_.keyFile = key;
  StartServer();
  HttpClient client = Client(true);
  HttpReply first = client.Get("/echo?a=1");
  EXPECT_EQ(first.status, 200) << first.error;
  EXPECT_EQ(first.body, "q a=1\nbody ");
  EXPECT_EQ(client.PostForm("/echo", {{"b", "2"}}).body, "f b=2\nbody b=2");
  EXPECT_EQ(client.Connections(), 1);
  // Plain HTTP gets no answer from a TLS port.
  EXPECT_EQ(Client(false).Get("/echo").status, 0);
}

TEST_F(HttpServerTest, StopFinishesTheRequestInFlightAndClosesIdleConnections) {
  StartServer();
  HttpClient idle = Client();
  ASSERT_EQ(idle.Get("/echo").status, 200);
  ASSERT_TRUE(idle.IsOpen());

  // Runs elsewhere because the call returns only after slowRelease_ is set, which this thread does
  // later.
  auto slowReply = std::async(std::launch::async, [this] {
    HttpClient client = Client();
    return client.Get("/slow");
  });
  // Without this wait Stop() could begin before the slow request had reached its handler.
  slowEntered_.get_future().wait();
  std::thread stopper([this] { server_->Stop(); });

  // Once new connections are refused, Stop() is under way while the slow
  // handler still holds its request.
  std::uint16_t port = server_->Port();
  bool refused = false;
  // Gives up after about 10 seconds: 2000 attempts with 5 ms pauses.
  for (int attempt = 0; attempt < 2000 && !refused; ++attempt) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::beast::error_code error;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    refused = static_cast<bool>(error);
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(refused);
  // The idle keep-alive connection was closed by the server.
  HttpReply afterStop = idle.Get("/echo");
  EXPECT_EQ(afterStop.status, 0);

  // Release first, join last: Stop() waits for the slow request, so joining before this line would
  // never return.
  slowRelease_.set_value();
  HttpReply reply = slowReply.get();
  EXPECT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.body, "finally");
  EXPECT_FALSE(reply.keepAlive);
  stopper.join();
}

}  // namespace
}  // namespace kv::server
