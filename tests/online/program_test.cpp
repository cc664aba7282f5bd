// The kickvale program with a server: headless, game time waits for the
// wall clock while a request is in flight, and before quitting the program
// gives the requests in flight up to 5 s; --device-id is the platform's id.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/online/game_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/silent_server.h"

namespace kv {
namespace {

using testing::CommandRun;
using testing::GameServer;
using testing::RunCommand;
using testing::SilentServer;

std::vector<nlohmann::json> EventsOf(const std::string& out, std::string_view name) {
  std::vector<nlohmann::json> found;
  std::size_t from = 0;
  while (from < out.size()) {
    std::size_t end = out.find('\n', from);
    if (end == std::string::npos) end = out.size();
    auto json = nlohmann::json::parse(out.substr(from, end - from), nullptr, false);
    if (json.is_object() && json.value("event", "") == name) found.push_back(json);
    from = end + 1;
  }
  return found;
}

double SecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(OnlineProgramTest, AServerThatNeverAnswersPacesTheFramesAndTheQuitWaitsFiveSeconds) {
  SilentServer silent;
  CommandRun run;
  const double seconds = SecondsOf([&] {
    run = RunCommand({KICKVALE_BINARY, "--headless", "--frames", "30", "--events", "--server", silent.Url(),
                      "--device-id", "silent.device", "--assets", KICKVALE_ASSETS_DIR});
  });
  EXPECT_EQ(run.status, 0);
  // Half a second of frames at the wall clock's pace, then the 5 s wait.
  EXPECT_GE(seconds, 5.5);
  EXPECT_EQ(EventsOf(run.out, "exit").size(), 1u);
  EXPECT_TRUE(EventsOf(run.out, "checkin").empty());  // 16 s of game time never came
}

TEST(OnlineProgramTest, TheCheckInOfADeviceReachesTheServerAndTheDataDirectoryKeepsItsId) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(server.Admin({"grant", "program.device", "250"}), 0);
  test::ScratchDir data("kv-program-data");
  auto play = [&](const std::string& id) {
    return RunCommand({KICKVALE_BINARY, "--headless", "--frames", "60", "--events", "--server", server.Url(),
                       "--device-id", id, "--data-dir", data.Path().string(), "--assets", KICKVALE_ASSETS_DIR});
  };
  CommandRun first = play("program.device");
  EXPECT_EQ(first.status, 0);
  auto checkIns = EventsOf(first.out, "checkin");
  ASSERT_EQ(checkIns.size(), 1u) << first.out;
  EXPECT_EQ(checkIns[0]["ok"], true);
  EXPECT_EQ(EventsOf(first.out, "tune").size(), 1u);
  CommandRun gold = RunCommand({KICKVALE_BINARY, "save", "get", "PDelivery0", "--as", "int", "--data-dir",
                                data.Path().string()});
  CommandRun paid = RunCommand({KICKVALE_BINARY, "save", "get", "Currency", "--as", "int", "--data-dir",
                                data.Path().string()});
  EXPECT_EQ(std::stoi(gold.out) + std::stoi(paid.out), 250);
  // The data directory keeps the id it stored: another platform id is the
  // same device to the server.
  CommandRun second = play("other.device");
  EXPECT_EQ(RunCommand({KICKVALE_BINARY, "save", "get", "StoredDeviceID", "--data-dir", data.Path().string()}).out,
            "program.device\n");
  EXPECT_EQ(EventsOf(second.out, "checkin").at(0)["ok"], true);
}

TEST(OnlineProgramTest, ADeviceIdOfOtherCharactersIsRefused) {
  for (const std::string& id : std::vector<std::string>{"a b", "", "x/../y", std::string(129, 'a')}) {
    EXPECT_EQ(RunCommand({KICKVALE_BINARY, "--headless", "--frames", "1", "--device-id", id}).status, 2) << id;
  }
}

}  // namespace
}  // namespace kv
