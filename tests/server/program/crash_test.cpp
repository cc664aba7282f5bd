// The pool survives the server being killed: clients keep reporting
// matches to a real kickvale-server on SQLite while the test kills it with
// SIGKILL (no chance to flush or close anything) and starts it again on the
// same data directory, several times. Afterwards every report the server
// answered with 200 must be in the pool: an answer is a promise that the
// record is durable.
//
// Every report comes from a device of its own, so the check is per report,
// not only a total. The test waits on counts of answered reports, never on
// a clock; the kills land wherever the clients happen to be.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/store/store.h"
#include "tests/support/http_client.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace kv::server {
namespace {

constexpr int kKills = 6;
constexpr int kClients = 4;
constexpr int kGiveUpAfter = 3000;

// A scratch directory of this test's own.
class TempDir : public test::ScratchDir {
 public:
  TempDir() : ScratchDir("kickvale-crash") {}
};

// One kickvale-server this test started; only this pid is ever signalled.
class ServerProcess {
 public:
  ~ServerProcess() {
    if (pid_ > 0) {
      Signal(SIGKILL);
      Wait();
    }
  }

  // Starts `serve` on a free loopback port and reads the port it printed.
  bool Start(const std::filesystem::path& dataDir, const std::filesystem::path& errorsFile, std::string* error) {
    int out[2];
    if (pipe(out) != 0) {
      *error = "pipe";
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    std::vector<std::string> args = {KICKVALE_SERVER_BINARY, "serve",      "--listen",
                                     "127.0.0.1:0",         "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int spawned = posix_spawn(&pid_, KICKVALE_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      pid_ = -1;
      *error = "cannot start " + std::string(KICKVALE_SERVER_BINARY);
      return false;
    }
    FILE* lines = fdopen(out[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (getline(&line, &capacity, lines) > 0) {
      auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("event", "") == "listening") {
        port_ = json.value("port", 0);
        break;
      }
    }
    free(line);
    if (port_ == 0) {
      fclose(lines);
      *error = "the server stopped before it listened (see " + errorsFile.string() + ")";
      return false;
    }
    // Whatever it prints later is read and dropped, so it never blocks on
    // a full pipe.
    drain_ = std::thread([lines] {
      char buffer[4096];
      while (fread(buffer, 1, sizeof buffer, lines) > 0) {
      }
      fclose(lines);
    });
    return true;
  }

  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }

  // The exit status as waitpid gave it.
  int Wait() {
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    if (drain_.joinable()) drain_.join();
    return status;
  }

  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::thread drain_;
};

std::string ReadRecordFile() {
  std::ifstream in(KICKVALE_CRASH_RECORD, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// "mode,id,name,seed,,,,header,,,,actions" -> the header and the actions.
std::pair<std::string, std::string> SplitRecord(const std::string& text) {
  std::size_t first = text.find(",,,,");
  std::size_t second = first == std::string::npos ? first : text.find(",,,,", first + 4);
  if (second == std::string::npos) return {};
  return {text.substr(first + 4, second - first - 4), text.substr(second + 4)};
}

struct Report {
  std::string device;
  bool sent = false;  // false: the server was down before the report went out
  int status = 0;     // 0: no answer (the server was killed with it in flight)
};

TEST(ServerCrash, EveryAnsweredReportSurvivesKills) {
  auto [prefix, action] = SplitRecord(ReadRecordFile());
  ASSERT_FALSE(action.empty()) << "no usable record in " << KICKVALE_CRASH_RECORD;

  TempDir dir;
  std::filesystem::path dataDir = dir.Path() / "data";
  std::filesystem::create_directories(dataDir);
  std::filesystem::path errors = dir.Path() / "server-errors.txt";

  auto server = std::make_unique<ServerProcess>();
  std::string error;
  ASSERT_TRUE(server->Start(dataDir, errors, &error)) << error;
  std::atomic<int> port = server->Port();
  std::atomic<int> answered{0};
  // Reports in a row without a 200: a server that never takes one would
  // otherwise keep the test waiting for ever.
  std::atomic<int> failedInRow{0};
  std::atomic<bool> done{false};
  auto waitForAnswers = [&](int target) {
    while (answered < target && failedInRow < kGiveUpAfter) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answered >= target;
  };

  std::vector<std::vector<Report>> reports(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c, prefix = prefix, action = action] {
      std::unique_ptr<testing::HttpClient> client;
      int clientPort = 0;
      for (int n = 0; !done; ++n) {
        if (!client || clientPort != port) {
          clientPort = port;
          client = std::make_unique<testing::HttpClient>("127.0.0.1", static_cast<std::uint16_t>(clientPort));
        }
        Report report;
        report.device = "crash." + std::to_string(c) + "." + std::to_string(n);
        testing::HttpReply checkIn = client->Get("/System/Kickvale/checkUnlocks.php?tag=" + report.device +
                                        "&DeviceID=" + report.device);
        if (checkIn.status == 200) {
          report.sent = true;
          testing::HttpReply reply = client->PostForm("/System/Kickvale/GameReport.php",
                                             {{"SystemName", "Kickvale"},
                                              {"DeviceID", report.device},
                                              {"Advantage", "0"},
                                              {"Level", "7"},
                                              {"GameMode", "1"},
                                              {"PlayerName", EncodeFormComponent("Crash " + std::to_string(c))},
                                              {"RandomSeed", std::to_string(100 + n % 800)},
                                              {"MatchPrefix", prefix},
                                              {"MatchAction", action}});
          report.status = reply.status;
          if (reply.status == 200) ++answered;
        }
        if (report.status == 200) {
          failedInRow = 0;
        } else {
          ++failedInRow;
        }
        reports[c].push_back(report);
        // While the server is down, a connection is refused at once: a
        // short pause keeps the loop from spinning until it is back.
        if (report.status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }

  std::mt19937 random(20261226);
  int target = 0;
  int kills = 0;
  for (; kills < kKills; ++kills) {
    target += std::uniform_int_distribution<int>(20, 60)(random);
    if (!waitForAnswers(target)) break;
    server->Signal(SIGKILL);
    int status = server->Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start(dataDir, errors, &error)) << error;
    port = server->Port();
  }
  EXPECT_TRUE(waitForAnswers(answered + 20)) << "the server stopped taking reports (see " << errors << ")";
  done = true;
  for (auto& client : clients) client.join();
  server->Signal(SIGTERM);
  int status = server->Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  auto store = OpenStore("sqlite", dataDir, "", &error);
  ASSERT_TRUE(store) << error;
  int sent = 0;
  int ok = 0;
  int refused = 0;
  int notSent = 0;
  int unanswered = 0;
  int lost = 0;
  int storedUnanswered = 0;
  for (const auto& one : reports) {
    for (const Report& report : one) {
      ++sent;
      auto count = store->CountRecordsOfDevice(report.device, &error);
      ASSERT_TRUE(count) << error;
      if (report.status == 200) {
        ++ok;
        if (*count != 1) {
          ++lost;
          ADD_FAILURE() << report.device << " was answered 200 but has " << *count << " records";
        }
      } else if (!report.sent) {
        ++notSent;
        EXPECT_EQ(*count, 0) << report.device;
      } else if (report.status == 0) {
        // Killed in flight: stored or not, both are sound; what counts is
        // that it is there at most once.
        ++unanswered;
        storedUnanswered += *count > 0;
        EXPECT_LE(*count, 1) << report.device;
      } else {
        ++refused;
        EXPECT_EQ(*count, 0) << report.device << " was refused (" << report.status << ") but stored";
      }
    }
  }
  auto total = store->CountRecords(&error);
  ASSERT_TRUE(total) << error;
  std::cout << "kills " << kills << ", reports tried " << sent << ", not sent (server down) " << notSent
            << ", answered 200 " << ok << ", refused " << refused << ", in flight at a kill " << unanswered
            << " (stored anyway " << storedUnanswered << "), in the pool " << *total << ", answered but lost "
            << lost << "\n";
  EXPECT_EQ(kills, kKills);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(*total, ok + storedUnanswered);
}

}  // namespace
}  // namespace kv::server
