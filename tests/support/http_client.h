// A small blocking HTTP/1.1 client for the server's tests: GET, a POSTed
// form, or raw bytes, over plain TCP or TLS (any certificate accepted: the
// tests make their own), on one keep-alive connection that it opens when
// needed and reopens after the server closed it.
//
//   kv::testing::HttpClient client("127.0.0.1", server.Port());
//   auto reply = client.PostForm("/System/Kickvale/GameReport.php", {{"Name", "Ann"}});
//   EXPECT_EQ(reply.status, 200);
//
// Every operation has a deadline (30 s), so a server that never answers
// fails the test instead of hanging it. Link Boost's headers and OpenSSL.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "server/http/form.h"

namespace kv::testing {

struct HttpReply {
  int status = 0;  // 0: no answer (see error)
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool keepAlive = false;
  std::string error;

  // The first header of that name (case as the server sent it); "" if none.
  std::string Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (boost::beast::iequals(key, boost::beast::string_view(name.data(), name.size()))) return value;
    }
    return "";
  }
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// "a=1&b=x+y": the fields encoded as a form body or query string.
inline std::string EncodeForm(const FormFields& fields) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty()) text += '&';
    text += server::EncodeFormComponent(name) + "=" + server::EncodeFormComponent(value);
  }
  return text;
}

class HttpClient {
 public:
  HttpClient(std::string host, std::uint16_t port, bool tls = false)
      : host_(std::move(host)), port_(port), tls_(tls) {}

  HttpReply Get(const std::string& target) {
    Message request{boost::beast::http::verb::get, target, 11};
    return Send(std::move(request));
  }

  HttpReply PostForm(const std::string& target, const FormFields& fields) {
    return Post(target, EncodeForm(fields), "application/x-www-form-urlencoded");
  }

  HttpReply Post(const std::string& target, std::string body, const std::string& contentType) {
    Message request{boost::beast::http::verb::post, target, 11};
    request.set(boost::beast::http::field::content_type, contentType);
    request.body() = std::move(body);
    return Send(std::move(request));
  }

  // Any request; Host, Content-Length and keep-alive are filled in.
  HttpReply Send(boost::beast::http::request<boost::beast::http::string_body> request) {
    request.set(boost::beast::http::field::host, host_);
    request.keep_alive(true);
    request.prepare_payload();
    return Exchange([&](auto& stream, boost::beast::error_code& error) {
      boost::beast::http::write(stream, request, error);
    });
  }

  // Writes `bytes` as they are and reads one answer: for requests no
  // well-behaved client would send.
  HttpReply SendRaw(const std::string& bytes) {
    return Exchange([&](auto& stream, boost::beast::error_code& error) {
      boost::asio::write(stream, boost::asio::buffer(bytes), error);
    });
  }

  // How many connections this client opened so far.
  int Connections() const { return connections_; }
  bool IsOpen() const { return plain_ || secure_; }

  void Close() {
    boost::beast::error_code ignored;
    if (secure_) secure_->shutdown(ignored);
    if (plain_) plain_->socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    plain_.reset();
    secure_.reset();
    buffer_.consume(buffer_.size());
  }

  ~HttpClient() { Close(); }

 private:
  using Message = boost::beast::http::request<boost::beast::http::string_body>;
  using Secure = boost::beast::ssl_stream<boost::beast::tcp_stream>;
  static constexpr auto kDeadline = std::chrono::seconds(30);

  bool Connect(std::string* error) {
    boost::beast::error_code code;
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address(host_, code), port_);
    if (code) {
      *error = "bad address " + host_;
      return false;
    }
    boost::beast::tcp_stream tcp(io_);
    tcp.expires_after(kDeadline);
    tcp.connect(endpoint, code);
    if (code) {
      *error = "connect: " + code.message();
      return false;
    }
    tcp.socket().set_option(boost::asio::ip::tcp::no_delay(true), code);
    ++connections_;
    if (!tls_) {
      plain_ = std::make_unique<boost::beast::tcp_stream>(std::move(tcp));
      return true;
    }
    secure_ = std::make_unique<Secure>(std::move(tcp), context_);
    secure_->next_layer().expires_after(kDeadline);
    secure_->handshake(boost::asio::ssl::stream_base::client, code);
    if (code) {
      *error = "TLS handshake: " + code.message();
      secure_.reset();
      return false;
    }
    return true;
  }

  template <class WriteRequest>
  HttpReply Exchange(WriteRequest write) {
    HttpReply reply;
    if (!IsOpen() && !Connect(&reply.error)) return reply;
    boost::beast::error_code error;
    if (secure_) {
      Roundtrip(*secure_, secure_->next_layer(), write, &reply, error);
    } else {
      Roundtrip(*plain_, *plain_, write, &reply, error);
    }
    if (error) {
      reply.error = error.message();
      Close();
    } else if (!reply.keepAlive) {
      Close();
    }
    return reply;
  }

  template <class Stream, class WriteRequest>
  void Roundtrip(Stream& stream, boost::beast::tcp_stream& lowest, WriteRequest& write, HttpReply* reply,
                 boost::beast::error_code& error) {
    lowest.expires_after(kDeadline);
    write(stream, error);
    // A server that refuses a request may close before it read all of it:
    // its answer can still be read, so a failed write is not the end.
    boost::beast::error_code writeError = error;
    error = {};
    boost::beast::http::response_parser<boost::beast::http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    boost::beast::http::read(stream, buffer_, parser, error);
    if (error) {
      if (writeError) error = writeError;
      return;
    }
    auto& message = parser.get();
    reply->status = static_cast<int>(message.result_int());
    reply->body = std::move(message.body());
    reply->keepAlive = message.keep_alive();
    for (const auto& field : message) {
      reply->headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
  }

  std::string host_;
  std::uint16_t port_;
  bool tls_;
  int connections_ = 0;
  boost::asio::io_context io_;
  boost::asio::ssl::context context_{boost::asio::ssl::context::tls_client};
  boost::beast::flat_buffer buffer_;
  std::unique_ptr<boost::beast::tcp_stream> plain_;
  std::unique_ptr<Secure> secure_;
};

}  // namespace kv::testing
