// The game server's score board: each post of a board's value is a form
// POSTed to "/System/Soards.php" and not waited for. The name travels
// URL-encoded inside the form's "tag" field (so the form encodes it once
// more), and the check value is over the name as "tag" carries it, the
// game's name, the board and the score (sim/check_values.h).
//
// The posts in flight are held until they end, since letting go of a
// request abandons it; past kMostInFlight a post is dropped (a server that
// stopped answering must not fill the memory).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/score_reports.h"
#include "engine/log.h"
#include "menus/server_address.h"
#include "platform/web.h"
#include "sim/check_values.h"

namespace kv {

class WebServerBoard : public ServerBoard {
 public:
  static constexpr std::string_view kSystemName = "Kickvale";
  static constexpr std::size_t kMostInFlight = 64;
  static constexpr std::size_t kMaxAnswerBytes = 4096;

  // Without `keys` nothing can be proven and nothing is posted.
  WebServerBoard(Log& log, Web& web, const ServerAddress& address, std::optional<CheckKeys> keys,
                 std::function<std::string()> deviceId);

  void PostScore(std::string_view name, int board, int score) override;
  int InFlight();

  // The form of a post (for its tests).
  static WebForm PostForm(const CheckKeys& keys, std::string_view deviceId, std::string_view name, int board,
                          int score);

 private:
  Log& log_;
  LogOnce once_;
  Web& web_;
  const ServerAddress& address_;
  std::optional<CheckKeys> keys_;
  std::function<std::string()> deviceId_;
  std::vector<std::shared_ptr<const WebRequest>> posts_;
};

}  // namespace kv
