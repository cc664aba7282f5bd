// The kickvale-server program as it is deployed: started on 127.0.0.1 port
// 0, reached over HTTP, changed by its admin command, stopped by SIGTERM;
// on each store, and two of them on one store.
#include <gtest/gtest.h>

#include <fstream>

#include "server/scripts/clock.h"
#include "sim/check_values.h"
#include "sim/match_response.h"
#include "sim/record.h"
#include "sim/text_codec.h"
#include "tests/server/program/server_process.h"
#include "tests/server/scripts/scripts_fixture.h"
#include "tests/server/store/store_fixture.h"
#include "tests/support/http_client.h"

namespace kv::server::testing {
namespace {

using kv::testing::CommandRun;
using kv::testing::FormFields;
using kv::testing::HttpClient;
using kv::testing::RunCommand;
using kv::testing::ServerProcess;

const std::string kServer = KICKVALE_SERVER_BINARY;

// Runs kickvale-server as a separate process on the same store the fixture has open, so a test can
// act over HTTP or through the admin command and then check the stored result directly. The tests
// repeat for each store kind given at the instantiation below.
class ProgramTest : public StoreTest {
 protected:
  // The flags that put a command on this test's store.
  std::vector<std::string> StoreArgs() const {
    std::vector<std::string> args = {"--data-dir", home->DataDir().string()};
    if (home->Kind() == "postgres") {
      args.insert(args.end(), {"--store", "postgres", "--database", home->Conninfo()});
    }
    return args;
  }
  // Starts a server; `extra` goes after the store's flags.
  void StartServer(ServerProcess& server, std::vector<std::string> extra = {}, const std::string& name = "a") {
    // Port 0 lets the system pick a free port, which callers read from the server afterwards. The
    // name goes into the log file's name, so two servers of one test need different names.
    std::vector<std::string> args = {kServer, "serve", "--listen", "127.0.0.1:0"};
    for (const std::string& arg : StoreArgs()) args.push_back(arg);
    for (const std::string& arg : extra) args.push_back(arg);
    std::string error;
    ASSERT_TRUE(server.Start(args, home->DataDir() / ("server-" + name + ".log"), &error)) << error;
  }
  CommandRun Admin(std::vector<std::string> words) const {
    // The store's flags come before the command's words, as in admin --data-dir DIR ban device.1.
    std::vector<std::string> args = {kServer, "admin"};
    for (const std::string& arg : StoreArgs()) args.push_back(arg);
    for (const std::string& word : words) args.push_back(word);
    return RunCommand(args);
  }
  // A report the server accepts. Tests change fields by position, so the order matters: index 3 is
  // Level, index 7 is MatchPrefix and the last one is MatchAction.
  static FormFields Report(const std::string& device) {
    return {{"SystemName", "Kickvale"}, {"DeviceID", device},          {"Advantage", "0"},
            {"Level", "7"},             {"GameMode", "1"},             {"PlayerName", "Kicker+One"},
            {"RandomSeed", "-734"},     {"MatchPrefix", std::string(kPrefix)},
            {"MatchAction", std::string(kAction)}};
  }
  // Asks with the same GameMode, Advantage and Level as Report(), so that a reported match can be
  // found.
  static FormFields Retrieve(const std::string& device) {
    return {{"SystemName", "Kickvale"}, {"DeviceID", device}, {"GameMode", "1"}, {"OpponentDatabaseID", "0"},
            {"Advantage", "0"},         {"Level", "7"},       {"Wins", "0"},     {"Losses", "0"}};
  }
  static std::string CheckIn(const std::string& device) {
    return "/System/Kickvale/checkUnlocks.php?tag=" + device + "&DeviceID=" + device;
  }
  // Counts through the fixture's own store handle, not the server. A failed read gives -1, which
  // matches no expected count.
  std::int64_t Records() {
    std::string error;
    auto stats = store->Stats(&error);
    EXPECT_TRUE(stats) << error;
    return stats ? stats->records : -1;
  }
};

TEST_P(ProgramTest, ServesTheScriptsLogsEachRequestAndStopsOnSigterm) {
  ServerProcess server;
  StartServer(server);
  HttpClient client("127.0.0.1", server.Port());
  EXPECT_EQ(client.Get("/health").body, "ok");
  EXPECT_EQ(client.Get("/System/Kickvale/firstScript.php?reporter.device.1").body.substr(0, 2), "1:");
  EXPECT_EQ(client.Get(CheckIn("reporter.device.1")).body.substr(0, 2), "3:");
  EXPECT_EQ(client.PostForm("/System/Kickvale/GameReport.php", Report("reporter.device.1")).body, "1");
  auto retrieved = client.PostForm("/System/Kickvale/GameRetrieve.php", Retrieve("asker.device.2"));
  EXPECT_EQ(retrieved.status, 200);
  EXPECT_NE(retrieved.body.find("Kicker%20One"), std::string::npos) << retrieved.body;
  // The reporter gets nothing where another device just got a match: the pool holds only its own.
  EXPECT_EQ(client.PostForm("/System/Kickvale/GameRetrieve.php", Retrieve("reporter.device.1")).body, "");
  EXPECT_EQ(client.Get("/System/Kickvale/nothing.php").status, 404);
  EXPECT_EQ(client.Get("/System/Kickvale/GameReport.php").status, 405);
  // Stops the server before its log is read, so that the lines of all requests are complete.
  EXPECT_EQ(server.Stop(), 0);

  // One JSON line per request; no device id in them.
  std::string errors = server.Errors();
  int requests = 0;
  for (const std::string& line : SplitRecord(errors, "\n")) {
    if (line.empty()) continue;
    // With exceptions off, a bad line gives a value that is not an object, and the next check
    // prints it.
    auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << line;
    if (json.contains("status")) ++requests;
    EXPECT_EQ(line.find("reporter.device.1"), std::string::npos) << line;
  }
  // The refused requests are logged too: six answered by a script or /health, plus the 404 and the
  // 405.
  EXPECT_EQ(requests, 8);
}

TEST_P(ProgramTest, TwoServersOnOneStoreServeTheSamePool) {
  ServerProcess a, b;
  StartServer(a, {}, "a");
  StartServer(b, {}, "b");
  HttpClient toA("127.0.0.1", a.Port());
  HttpClient toB("127.0.0.1", b.Port());
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(toA.PostForm("/System/Kickvale/GameReport.php", Report("player." + std::to_string(i))).status, 200);
  }
  // B took no report itself and must still give a well-formed answer each time, also to player.0,
  // who is one of the reporters.
  for (int i = 0; i < 10; ++i) {
    auto answer = toB.PostForm("/System/Kickvale/GameRetrieve.php", Retrieve("player.0"));
    ASSERT_EQ(answer.status, 200);
    auto response = ParseRetrieveResponse(answer.body);
    ASSERT_TRUE(response) << answer.body;
  }
  // A friend code issued by one is found by the other.
  std::string code = SplitRecord(toA.Get(CheckIn("owner")).body, ":")[1];
  toB.Get(CheckIn("asker"));
  // The servers were started without --check-keys, so the test signs with the development keys
  // they then use.
  CheckKeys keys = DevelopmentKeys();
  auto linked = toB.Get("/System/Kickvale/friends.php?tag=asker&code=" + code +
                        "&vcode=" + std::to_string(FriendsVcode(keys, "asker", code)));
  EXPECT_EQ(linked.body, "1");
  // The link was made through B, yet the owner's next check-in through A opens with 2 to report
  // it.
  EXPECT_EQ(SplitRecord(toA.Get(CheckIn("owner")).body, ":")[0], "2");
  EXPECT_EQ(Records(), 5);
}

TEST_P(ProgramTest, AdminChangesAreSeenAtTheNextRequest) {
  ServerProcess server;
  StartServer(server);
  HttpClient client("127.0.0.1", server.Port());
  // The last piece of a check-in is the TuneWind value, 0.7 before the change and 0.9 after it.
  ASSERT_EQ(SplitRecord(client.Get(CheckIn("device.1")).body, ":").back(), "0.7");

  CommandRun tune = Admin({"tune", "TuneWind", "0.9"});
  EXPECT_EQ(tune.status, 0);
  EXPECT_NE(tune.out.find("\"tuned\""), std::string::npos) << tune.out;
  EXPECT_EQ(Admin({"grant", "device.1", "250"}).status, 0);
  EXPECT_EQ(Admin({"grant", "device.1", "5", "--currency", "1"}).status, 0);
  // Both grants arrive in one answer, placed by currency: 250 for the default one and 5 for
  // currency 1. They are given once, so the next check-in is an ordinary one again and shows the
  // new tuning.
  EXPECT_EQ(client.Get(CheckIn("device.1")).body, "9:250,5");
  EXPECT_EQ(SplitRecord(client.Get(CheckIn("device.1")).body, ":").back(), "0.9");

  EXPECT_EQ(Admin({"ban", "device.1"}).status, 0);
  EXPECT_EQ(client.PostForm("/System/Kickvale/GameReport.php", Report("device.1")).status, 403);
  EXPECT_EQ(SplitRecord(client.Get(CheckIn("device.1")).body, ":")[0], "69");
  EXPECT_EQ(Admin({"unban", "device.1"}).status, 0);
  EXPECT_EQ(client.PostForm("/System/Kickvale/GameReport.php", Report("device.1")).status, 200);

  CommandRun stats = Admin({"stats"});
  ASSERT_EQ(stats.status, 0);
  auto json = nlohmann::json::parse(stats.out);
  // Only the report sent after the unban was stored.
  EXPECT_EQ(json["records"], 1);
  // Grants are counted by command, so two, though one answer carried both.
  EXPECT_EQ(json["deliveredGrants"], 2);

  // Values the game cannot take are refused with status 2.
  for (std::vector<std::string> words : {std::vector<std::string>{"tune", "TuneWind", "windy"},
                                         {"tune", "TuneNothing", "1"},
                                         {"grant", "device.1", "0"},
                                         {"grant", "device 1", "10"},
                                         {"grant", "device.1", "10", "--currency", "12"},
                                         {"ban"}}) {
    EXPECT_EQ(Admin(words).status, 2) << words[0];
  }
}

TEST_P(ProgramTest, TheClockFileMovesTheServersTimeForClaimsAndWeeks) {
  const std::filesystem::path clockFile = home->DataDir() / "clock.txt";
  // Writes the new time beside the clock file and renames it over the old one, so the running
  // server never reads a half-written number.
  auto setTime = [&](std::int64_t time) {
    std::filesystem::path next = clockFile;
    next += ".new";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the rename.
    std::ofstream(next) << time << '\n';
    std::filesystem::rename(next, clockFile);
  };
  // Set before the start so that the file already exists when the server reads it.
  setTime(kWednesday);
  ServerProcess server;
  StartServer(server, {"--clock-file", clockFile.string()});
  HttpClient client("127.0.0.1", server.Port());
  EXPECT_EQ(client.Get("/System/Kickvale/firstScript.php?device.1").body, "1:" + std::to_string(kWednesday));

  // The third piece is the device's secret, needed below to sign the win.
  std::string secret = SplitRecord(client.Get(CheckIn("device.1")).body, ":")[2];
  CheckKeys keys = DevelopmentKeys();
  const std::string claim = "/System/Kickvale/claiming.php?tag=device.1&vcode=" +
                            std::to_string(ClaimingVcode(keys, "device.1"));
  EXPECT_EQ(client.Get(claim).body, "1");
  // One second short of the hour is refused and the full hour is accepted, which also shows that
  // the refused try at 3599 did not restart the wait.
  setTime(kWednesday + 3599);
  EXPECT_EQ(client.Get(claim).body, "0");
  setTime(kWednesday + 3600);
  EXPECT_EQ(client.Get(claim).body, "1");

  auto win = client.Get("/System/Kickvale/AddWins.php?UserID=device.1&scra=" + AddWinsScra(keys, "device.1", 2, secret) +
                        "&Secret=" + secret + "&Group=2");
  ASSERT_EQ(win.status, 200) << win.body;
  const std::string getWins = "/System/Kickvale/GetWins.php?UserID=device.1&scra=" + GetWinsScra(keys, "device.1");
  // Piece 1 is the current week and piece 2 the one before. The group with a win leads as 2,1 and
  // the tied groups 0, 1 and 3 follow in number order.
  EXPECT_EQ(SplitRecord(client.Get(getWins).body, "~")[1], "2,1;0,0;1,0;3,0");
  setTime(kItsSunday + kSecondsPerWeek);
  std::vector<std::string> weeks = SplitRecord(client.Get(getWins).body, "~");
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(weeks[1], "0,0;1,0;2,0;3,0");
  EXPECT_EQ(weeks[2], "2,1;0,0;1,0;3,0");
}

TEST_P(ProgramTest, OversizedAndMalformedRequestsAreRefusedAndNothingStored) {
  ServerProcess server;
  StartServer(server);
  HttpClient client("127.0.0.1", server.Port());
  FormFields big = Report("device.1");
  // The last field is MatchAction; 70 KiB of it takes the body over the server's limit.
  big.back().second = std::string(70 * 1024, '1');
  EXPECT_EQ(client.PostForm("/System/Kickvale/GameReport.php", big).status, 413);
  // A new connection, since the server does not keep one whose body it refused as too large.
  HttpClient again("127.0.0.1", server.Port());
  FormFields bad = Report("device.1");
  bad[3].second = "seven";
  EXPECT_EQ(again.PostForm("/System/Kickvale/GameReport.php", bad).status, 400);
  bad = Report("device.1");
  bad[7].second = "3,,,1";
  EXPECT_EQ(again.PostForm("/System/Kickvale/GameReport.php", bad).status, 400);
  bad = Report("device.1' OR '1'='1");
  EXPECT_EQ(again.PostForm("/System/Kickvale/GameReport.php", bad).status, 400);
  EXPECT_EQ(again.Get("/health").body, "ok");
  EXPECT_EQ(Records(), 0);
}

// With a certificate and key the same scripts are served over TLS only.
TEST_P(ProgramTest, ServesOverTlsWithACertificateAndKey) {
  const std::string cert = (home->DataDir() / "cert.pem").string();
  const std::string key = (home->DataDir() / "key.pem").string();
  CommandRun made = RunCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                                "-out", cert});
  ASSERT_EQ(made.status, 0);
  ServerProcess server;
  StartServer(server, {"--cert", cert, "--key", key});
  HttpClient secure("127.0.0.1", server.Port(), true);
  EXPECT_EQ(secure.PostForm("/System/Kickvale/GameReport.php", Report("device.1")).body, "1");
  EXPECT_EQ(secure.Get("/health").body, "ok");
  HttpClient plain("127.0.0.1", server.Port());
  // Only success is ruled out; how a plain client fails on a TLS port is left open.
  EXPECT_NE(plain.Get("/health").status, 200);
  EXPECT_EQ(Records(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProgramTest, AllStoreKinds(), StoreKindName);

TEST(ProgramFlagsTest, RefusedFlagsExitTwoWithAReason) {
  // The process id keeps test runs at the same time apart.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kvs-flags-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Valid JSON with a key the server does not know. It also serves as a wrong --check-keys file
  // and as a certificate given without its key.
  const std::string badConfig = (dir / "bad.json").string();
  std::ofstream(badConfig) << R"({"listen": "127.0.0.1:0", "tunez": []})";
  const std::string data = (dir / "data").string();
  // Among these, 99999 is above the highest port, 65535, postgres lacks --database, and the empty
  // list runs the program with no command at all.
  const std::vector<std::vector<std::string>> refused = {
      {"serve", "--data-dir", data, "--listen", "nowhere"},
      {"serve", "--data-dir", data, "--listen", "127.0.0.1:99999"},
      {"serve", "--data-dir", data, "--store", "mysql"},
      {"serve", "--listen", "127.0.0.1:0"},
      {"serve", "--store", "postgres", "--listen", "127.0.0.1:0"},
      {"serve", "--data-dir", data, "--cert", badConfig},
      {"serve", "--data-dir", data, "--config", badConfig},
      {"serve", "--data-dir", data, "--config", (dir / "missing.json").string()},
      {"serve", "--data-dir", data, "--check-keys", badConfig},
      {"serve", "--data-dir", data, "--threads", "0"},
      {"serve", "--data-dir", data, "--frobnicate"},
      {"seed", "--data-dir", data, "--matches", "0"},
      {"seed", "--data-dir", data, "--matches", "1", "--game", (dir / "no-game").string()},
      {},
  };
  for (std::vector<std::string> words : refused) {
    words.insert(words.begin(), kServer);
    const std::filesystem::path errors = dir / "errors.txt";
    // A message left by the case before must not pass for this one's.
    std::filesystem::remove(errors);
    CommandRun run = RunCommand(words, errors);
    std::string shown;
    for (const std::string& word : words) shown += word + " ";
    EXPECT_EQ(run.status, 2) << shown;
    // A missing file counts as empty and so fails as well.
    EXPECT_FALSE(ReadFile(errors).value_or("").empty()) << shown;
  }
  std::filesystem::remove_all(dir);
}

// Matches of the game's own bots, stored through the report's check; the
// server then gives them as opponents.
TEST(ProgramSeedTest, SeedFillsThePoolWithTheBotsMatches) {
  std::string error;
  bool unavailable = false;
  auto home = TestStoreHome::Create("sqlite", &error, &unavailable);
  ASSERT_TRUE(home) << error;
  CommandRun seed = RunCommand({kServer, "seed", "--matches", "4", "--data-dir", home->DataDir().string(), "--game",
                                KICKVALE_BINARY},
                               home->DataDir() / "seed.log");
  ASSERT_EQ(seed.status, 0) << ReadFile(home->DataDir() / "seed.log").value_or("");
  auto result = nlohmann::json::parse(seed.out, nullptr, false);
  ASSERT_TRUE(result.is_object()) << seed.out;
  EXPECT_EQ(result["stored"], 4) << seed.out;

  ServerProcess server;
  ASSERT_TRUE(server.Start({kServer, "serve", "--listen", "127.0.0.1:0", "--data-dir", home->DataDir().string()},
                           home->DataDir() / "server.log", &error))
      << error;
  HttpClient client("127.0.0.1", server.Port());
  // A device that has never reported, so no stored match is its own.
  FormFields ask = {{"SystemName", "Kickvale"}, {"DeviceID", "newcomer"}, {"GameMode", "1"}, {"OpponentDatabaseID", "0"},
                    {"Advantage", "0"},         {"Level", "1"},           {"Wins", "0"},     {"Losses", "0"}};
  auto answer = client.PostForm("/System/Kickvale/GameRetrieve.php", ask);
  auto response = ParseRetrieveResponse(answer.body);
  ASSERT_TRUE(response) << answer.body;
  EXPECT_TRUE(response->actionLog);
  auto store = home->Open(&error);
  ASSERT_TRUE(store) << error;
  // Follows the served opponent id back to the stored record, whose device begins with the eight
  // characters seedbot., so the match came from the seeding.
  auto record = store->FindRecord(response->opponentId, &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->deviceId.substr(0, 8), "seedbot.");
}

}  // namespace
}  // namespace kv::server::testing
