// kickvale-load: loads a running kickvale-server over loopback the way a
// crowd of players does: N keep-alive connections, each sending one request
// after the other as fast as the answers come, a mix of opponent lookups
// (GameRetrieve) and reported matches (GameReport) in the game's own form.
//
//   kickvale-load --port 8080 --connections 256 --seconds 10 --record FILE
//
// Prints the requests per second and the latency percentiles, as text and
// as one JSON line ({"event":"load",...}) for scripts. The first second
// (--warmup) is not counted, so connecting and the store's first pages do
// not colour the figures.
//
// Two ways to load:
// - as fast as the answers come (the default): the server's throughput.
//   Every connection always has a request waiting, so the latency is the
//   queue's (connections / throughput), not what a player sees.
// - --rate R: R requests a second in all, spread evenly over the
//   connections, as players who each send now and then. Latency counts
//   from when a request was due, not when it was sent, so a server that
//   falls behind shows it (a late answer delays the next request's send,
//   and that wait is counted too).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "server/http/form.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr const char* kRetrievePath = "/System/Kickvale/GameRetrieve.php";
constexpr const char* kReportPath = "/System/Kickvale/GameReport.php";
constexpr const char* kCheckInPath = "/System/Kickvale/checkUnlocks.php";

// A match as the game reports it; the default is a real bot's match (a
// shorter log than most, which is what the check is for).
struct Record {
  std::string prefix = "3,,,1,,,12,,,7,,,1";
  std::string action =
      "2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3,,2.9,3.1,604.2,,3.3,-2.4,590,,3.1,0.6,611.8,,2.7,-0.9,"
      "598.4,,3.6,1.7,602.5";
  int seed = 417;
};

// "mode,id,name,seed,,,,header,,,,actions": what `kickvale --record-out`
// writes and GameRetrieve answers.
bool ReadRecord(const std::string& file, Record* record, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "cannot read " + file;
    return false;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    std::size_t next = text.find(",,,,", at);
    parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + 4;
  }
  if (parts.size() < 3) {
    *error = file + " is not a recorded match (mode,id,name,seed,,,,header,,,,actions)";
    return false;
  }
  std::vector<std::string> head;
  std::stringstream fields(parts[0]);
  for (std::string field; std::getline(fields, field, ',');) head.push_back(field);
  record->prefix = parts[1];
  record->action = parts[2];
  if (head.size() == 4) record->seed = std::atoi(head[3].c_str());
  if (record->seed == 0) record->seed = 417;
  return true;
}

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty()) text += '&';
    text += kv::server::EncodeFormComponent(name) + "=" + kv::server::EncodeFormComponent(value);
  }
  return text;
}

struct Settings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  int connections = 64;
  double seconds = 10;
  double warmup = 1;
  int threads = 4;
  double reportShare = 0.5;  // every match ends in a report, an online one starts with a lookup
  double rate = 0;  // requests a second in all; 0: as fast as answered
  std::string recordFile;
  Record record;
};

struct Totals {
  std::vector<std::uint32_t> micros;  // counted requests' latencies
  std::map<std::string, std::vector<std::uint32_t>> kindMicros;  // the same by script
  std::map<std::string, std::uint64_t> statuses;  // "GameRetrieve 200" -> count
  std::uint64_t failures = 0;  // connection errors
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(asio::io_context& io, const Settings& settings, int index, Clock::time_point countFrom,
             Clock::time_point end)
      : stream_(asio::make_strand(io)),
        settings_(settings),
        device_("load." + std::to_string(index)),
        index_(index),
        random_(static_cast<unsigned>(index) * 7919u + 1u),
        countFrom_(countFrom),
        end_(end) {
    totals_.micros.reserve(1 << 14);
  }

  void Start() {
    if (settings_.rate > 0) {
      // Each connection sends every `interval`, the connections staggered
      // across one interval so the load is even.
      interval_ = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(settings_.connections / settings_.rate));
      due_ = Clock::now() + interval_ * index_ / settings_.connections;
    }
    Connect();
  }
  const Totals& Result() const { return totals_; }

 private:
  void Connect() {
    beast::error_code error;
    tcp::endpoint endpoint(asio::ip::make_address(settings_.host, error), settings_.port);
    stream_.expires_after(std::chrono::seconds(30));
    stream_.async_connect(endpoint, [self = shared_from_this()](beast::error_code connectError) {
      if (connectError) {
        ++self->totals_.failures;
        if (Clock::now() < self->end_) return self->Retry();
        return;
      }
      beast::error_code ignored;
      self->stream_.socket().set_option(tcp::no_delay(true), ignored);
      self->Next();
    });
  }

  void Retry() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
    auto timer = std::make_shared<asio::steady_timer>(stream_.get_executor(), std::chrono::milliseconds(50));
    timer->async_wait([self = shared_from_this(), timer](beast::error_code) { self->Connect(); });
  }

  void Next() {
    auto now = Clock::now();
    if (now >= end_) {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
      return;
    }
    if (interval_ != Clock::duration{} && checkedIn_ && due_ > now) {
      auto timer = std::make_shared<asio::steady_timer>(stream_.get_executor(), due_);
      timer->async_wait([self = shared_from_this(), timer](beast::error_code) { self->Send(); });
      return;
    }
    Send();
  }

  void Send() {
    request_ = {};
    request_.version(11);
    request_.set(http::field::host, settings_.host);
    request_.set(http::field::content_type, "application/x-www-form-urlencoded");
    request_.keep_alive(true);
    const Record& record = settings_.record;
    if (!checkedIn_) {
      // A device checks in before it plays, as the game does at start-up.
      kind_ = "checkUnlocks";
      request_.method(http::verb::get);
      request_.target(std::string(kCheckInPath) + "?" + Form({{"tag", device_}, {"DeviceID", device_}}));
    } else if (std::uniform_real_distribution<double>(0, 1)(random_) < settings_.reportShare) {
      kind_ = "GameReport";
      request_.method(http::verb::post);
      request_.target(kReportPath);
      request_.body() = Form({{"SystemName", "Kickvale"},
                              {"DeviceID", device_},
                              {"Advantage", "0"},
                              {"Level", "7"},
                              {"GameMode", "1"},
                              // The game sends the name URL-encoded inside the form.
                              {"PlayerName", kv::server::EncodeFormComponent("Load " + device_.substr(5))},
                              {"RandomSeed", std::to_string(record.seed)},
                              {"MatchPrefix", record.prefix},
                              {"MatchAction", record.action}});
    } else {
      kind_ = "GameRetrieve";
      request_.method(http::verb::post);
      request_.target(kRetrievePath);
      request_.body() = Form({{"SystemName", "Kickvale"},
                              {"DeviceID", device_},
                              {"GameMode", "1"},
                              {"OpponentDatabaseID", "0"},
                              {"Advantage", "0"},
                              {"Level", "7"},
                              {"Wins", "3"},
                              {"Losses", "2"}});
    }
    request_.prepare_payload();
    auto now = Clock::now();
    sent_ = now;
    if (interval_ != Clock::duration{} && checkedIn_) {
      sent_ = std::min(due_, now);  // a late send counts from when it was due
      due_ += interval_;
    }
    stream_.expires_after(std::chrono::seconds(30));
    http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Failed();
      self->Read();
    });
  }

  void Read() {
    response_.emplace();
    response_->body_limit(1 << 20);
    http::async_read(stream_, buffer_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Failed();
      self->Answered();
    });
  }

  void Answered() {
    auto now = Clock::now();
    const auto& message = response_->get();
    if (kind_ == std::string("checkUnlocks")) {
      checkedIn_ = true;
    } else if (sent_ >= countFrom_ && now <= end_) {
      auto micros = static_cast<std::uint32_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(now - sent_).count());
      totals_.micros.push_back(micros);
      totals_.kindMicros[kind_].push_back(micros);
      ++totals_.statuses[std::string(kind_) + " " + std::to_string(message.result_int())];
    }
    if (!message.keep_alive()) {
      beast::error_code ignored;
      stream_.socket().close(ignored);
      buffer_.consume(buffer_.size());
      return Connect();
    }
    Next();
  }

  void Failed() {
    ++totals_.failures;
    beast::error_code ignored;
    stream_.socket().close(ignored);
    buffer_.consume(buffer_.size());
    if (Clock::now() < end_) Retry();
  }

  beast::tcp_stream stream_;
  const Settings& settings_;
  std::string device_;
  int index_;
  Clock::duration interval_{};  // zero: no pacing
  Clock::time_point due_;
  std::mt19937 random_;
  Clock::time_point countFrom_;
  Clock::time_point end_;
  bool checkedIn_ = false;
  const char* kind_ = "";
  http::request<http::string_body> request_;
  std::optional<http::response_parser<http::string_body>> response_;
  beast::flat_buffer buffer_;
  Clock::time_point sent_;
  Totals totals_;
};

double Percentile(const std::vector<std::uint32_t>& sorted, double share) {
  if (sorted.empty()) return 0;
  auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  CLI::App cli{"Loads a running kickvale-server with GameRetrieve and GameReport requests."};
  cli.add_option("--host", settings.host, "the server's address (numeric)");
  cli.add_option("--port", settings.port, "the server's port")->required()->check(CLI::Range(1, 65535));
  cli.add_option("--connections", settings.connections, "keep-alive connections")->check(CLI::Range(1, 20000));
  cli.add_option("--seconds", settings.seconds, "how long to count, after the warm-up")->check(CLI::Range(0.1, 3600.0));
  cli.add_option("--warmup", settings.warmup, "seconds not counted at the start")->check(CLI::Range(0.0, 600.0));
  cli.add_option("--threads", settings.threads, "the generator's own threads")->check(CLI::Range(1, 64));
  cli.add_option("--report-share", settings.reportShare, "the share of requests that report a match")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--rate", settings.rate, "requests a second in all (0: as fast as answered)")
      ->check(CLI::Range(0.0, 1e7));
  cli.add_option("--record", settings.recordFile, "a recorded match (kickvale --record-out) to report");
  CLI11_PARSE(cli, argc, argv);
  if (!settings.recordFile.empty()) {
    std::string error;
    if (!ReadRecord(settings.recordFile, &settings.record, &error)) {
      std::cerr << "kickvale-load: " << error << "\n";
      return 2;
    }
  }

  asio::io_context io;
  auto start = Clock::now();
  auto countFrom = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.warmup));
  auto end = countFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
  std::vector<std::shared_ptr<Connection>> connections;
  for (int i = 0; i < settings.connections; ++i) {
    connections.push_back(std::make_shared<Connection>(io, settings, i, countFrom, end));
    connections.back()->Start();
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < settings.threads; ++i) threads.emplace_back([&io] { io.run(); });
  for (auto& thread : threads) thread.join();

  Totals all;
  for (const auto& connection : connections) {
    const Totals& one = connection->Result();
    all.micros.insert(all.micros.end(), one.micros.begin(), one.micros.end());
    for (const auto& [key, count] : one.statuses) all.statuses[key] += count;
    for (const auto& [kind, micros] : one.kindMicros) {
      auto& into = all.kindMicros[kind];
      into.insert(into.end(), micros.begin(), micros.end());
    }
    all.failures += one.failures;
  }
  std::sort(all.micros.begin(), all.micros.end());
  double perSecond = static_cast<double>(all.micros.size()) / settings.seconds;
  double p50 = Percentile(all.micros, 0.50);
  double p90 = Percentile(all.micros, 0.90);
  double p99 = Percentile(all.micros, 0.99);
  double max = all.micros.empty() ? 0 : all.micros.back() / 1000.0;

  std::string pace = settings.rate > 0 ? " at " + std::to_string(static_cast<long long>(settings.rate)) + "/s" : "";
  std::cout << settings.connections << " connections" << pace << ", " << settings.seconds << " s: " << all.micros.size()
            << " requests, " << static_cast<long long>(perSecond) << " requests/s, p50 " << p50 << " ms, p90 " << p90
            << " ms, p99 " << p99 << " ms, max " << max << " ms, " << all.failures << " connection errors\n";
  for (const auto& [key, count] : all.statuses) std::cout << "  " << key << ": " << count << "\n";
  nlohmann::json kinds = nlohmann::json::object();
  for (auto& [kind, micros] : all.kindMicros) {
    std::sort(micros.begin(), micros.end());
    std::cout << "  " << kind << ": p50 " << Percentile(micros, 0.5) << " ms, p99 " << Percentile(micros, 0.99)
              << " ms\n";
    kinds[kind] = {{"requests", micros.size()},
                   {"p50Ms", Percentile(micros, 0.5)},
                   {"p99Ms", Percentile(micros, 0.99)}};
  }
  nlohmann::json line = {{"event", "load"},         {"connections", settings.connections},
                         {"seconds", settings.seconds}, {"rate", settings.rate},
                         {"requests", all.micros.size()},
                         {"requestsPerSecond", perSecond}, {"p50Ms", p50},
                         {"p90Ms", p90},               {"p99Ms", p99},
                         {"maxMs", max},               {"connectionErrors", all.failures},
                         {"statuses", all.statuses},   {"kinds", kinds}};
  std::cout << line.dump() << "\n";
  bool anyAnswered = !all.micros.empty();
  return anyAnswered ? 0 : 1;
}
