// A real kickvale-server for the game's tests: SQLite in a scratch folder,
// its clock read from a file the test writes (Wednesday 8 January 2025,
// 12:00 UTC, at first), plain HTTP on 127.0.0.1 port 0; and the requests
// the game makes, sent as it makes them (check-in, wins, the board), for
// setting a test's server up and reading it back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/check_values.h"
#include "sim/record.h"
#include "tests/server/program/server_process.h"
#include "tests/support/http_client.h"
#include "tests/support/scratch_dir.h"

namespace kv::testing {

// Wednesday 8 January 2025, 12:00 UTC; its week began on Sunday the 5th.
inline constexpr std::int64_t kWednesday = 1736337600;

class LoopbackServer {
 public:
  LoopbackServer() : clockFile_(dir_.Path() / "clock") {
    SetTime(kWednesday);
    std::vector<std::string> args = {KICKVALE_SERVER_BINARY, "serve",      "--listen",
                                     "127.0.0.1:0",          "--data-dir", dir_.Path().string(),
                                     "--clock-file",         clockFile_.string()};
    std::string error;
    started_ = process_.Start(args, dir_.Path() / "server.log", &error);
    EXPECT_TRUE(started_) << error;
    if (started_) client_ = std::make_unique<HttpClient>("127.0.0.1", process_.Port());
    auto keys = LoadCheckKeys(DevelopmentCheckKeysPath());
    EXPECT_TRUE(keys);
    keys_ = keys.value_or(CheckKeys{});
  }

  bool Started() const { return started_; }
  std::uint16_t Port() const { return process_.Port(); }
  const CheckKeys& Keys() const { return keys_; }
  void SetTime(std::int64_t seconds) { std::ofstream(clockFile_) << seconds; }

  // A device's check-in as the game makes it: the status answer's fields.
  std::vector<std::string> CheckIn(const std::string& device) {
    auto reply = client_->Get("/System/Kickvale/checkUnlocks.php?tag=" + device + "&DeviceID=" + device);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return SplitRecord(reply.body, ":");
  }
  // Reports `wins` wins for the region as device `device` (checked in here).
  void AddWins(const std::string& device, int region, int wins) {
    std::string secret = CheckIn(device).at(2);
    for (int i = 0; i < wins; ++i) {
      auto reply = client_->Get("/System/Kickvale/AddWins.php?UserID=" + device +
                                "&scra=" + AddWinsScra(keys_, device, region, secret) + "&Secret=" + secret +
                                "&Group=" + std::to_string(region));
      ASSERT_EQ(reply.status, 200) << reply.body;
      secret = reply.body;
    }
  }
  // This week's standings field as a device that checked in reads it.
  std::string ThisWeek(const std::string& device) {
    auto reply =
        client_->Get("/System/Kickvale/GetWins.php?UserID=" + device + "&scra=" + GetWinsScra(keys_, device));
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto fields = SplitRecord(reply.body, "~");
    return fields.size() > 1 ? fields[1] : "";
  }

 private:
  kv::test::ScratchDir dir_{"kickvale-online"};
  std::filesystem::path clockFile_;
  ServerProcess process_;
  std::unique_ptr<HttpClient> client_;
  CheckKeys keys_;
  bool started_ = false;
};

}  // namespace kv::testing
