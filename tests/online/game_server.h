// A real kickvale-server for the game's online tests: serving a fresh
// SQLite data directory on 127.0.0.1 port 0 (over TLS when given a
// certificate), its admin command on the same store, and a stop. Only the
// process it started is ever signalled.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/program/server_process.h"
#include "tests/support/scratch_dir.h"

namespace kv::testing {

class GameServer {
 public:
  GameServer() : home_("kv-game-server") {}

  // Serves; `extra` goes after the store's flags.
  bool Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {KICKVALE_SERVER_BINARY, "serve", "--listen", "127.0.0.1:0", "--data-dir",
                                     Data()};
    for (std::string& arg : extra) args.push_back(std::move(arg));
    std::string error;
    bool started = process_.Start(args, home_.Path() / "server.log", &error);
    EXPECT_TRUE(started) << error;
    tls_ = false;
    for (const std::string& arg : args) tls_ = tls_ || arg == "--cert";
    return started;
  }
  int Stop() { return process_.Stop(); }
  std::string Url() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(process_.Port());
  }
  // kickvale-server admin WORDS... on this server's store; its exit status.
  int Admin(std::vector<std::string> words) const {
    std::vector<std::string> args = {KICKVALE_SERVER_BINARY, "admin", "--data-dir", Data()};
    for (std::string& word : words) args.push_back(std::move(word));
    return RunCommand(args).status;
  }
  // A self-signed certificate for 127.0.0.1 and its key, in the server's
  // home: the certificate's path.
  std::string MakeCertificate() {
    cert_ = (home_.Path() / "cert.pem").string();
    key_ = (home_.Path() / "key.pem").string();
    CommandRun made = RunCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                  "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key_,
                                  "-out", cert_});
    EXPECT_EQ(made.status, 0);
    return cert_;
  }
  std::vector<std::string> TlsFlags() const { return {"--cert", cert_, "--key", key_}; }
  std::string Errors() const { return process_.Errors(); }

 private:
  std::string Data() const { return (home_.Path() / "data").string(); }

  test::ScratchDir home_;
  ServerProcess process_;
  bool tls_ = false;
  std::string cert_, key_;
};

}  // namespace kv::testing
