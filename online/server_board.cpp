/*
 * Sends scores to the server board without waiting for them and without reading the answer.
 * PostScore turns away what cannot be sent, prunes finished requests through InFlight, builds the
 * fields with the static PostForm and keeps the handle it gets from the web layer in posts_. A
 * post that fails is not tried again.
 */
#include "online/server_board.h"

#include <algorithm>

#include "engine/text.h"
#include "sim/text_codec.h"

namespace kv {

WebServerBoard::WebServerBoard(Log& log, Web& web, const ServerAddress& address, std::optional<CheckKeys> keys,
                               std::function<std::string()> deviceId)
    : log_(log), once_(log), web_(web), address_(address), keys_(std::move(keys)), deviceId_(std::move(deviceId)) {}

WebForm WebServerBoard::PostForm(const CheckKeys& keys, std::string_view deviceId, std::string_view name, int board,
                                 int score) {
  const std::string tag = FormEncode(name);
  return {{"uID", std::string(deviceId)},
          {"tag", tag},
          {"game", std::string(kSystemName)},
          {"cat", FormatInt(board)},
          {"score", FormatInt(score)},
          {"vcode", FormatInt(SoardsVcode(keys, tag, kSystemName, board, score))}};
}

int WebServerBoard::InFlight() {
  // Finished posts leave the list only here, so they stay held until the next call. With 64 held
  // and none done, the next post is dropped; one done makes room.
  std::erase_if(posts_, [](const std::shared_ptr<const WebRequest>& post) { return post->done; });
  return static_cast<int>(posts_.size());
}

void WebServerBoard::PostScore(std::string_view name, int board, int score) {
  if (!keys_) {
    once_.Info("PostScore: no check keys, so the server board is not posted to");
    return;
  }
  // The board keeps scores from 0 under names; a player without a name
  // has none.
  if (name.empty() || score < 0) return;
  if (static_cast<std::size_t>(InFlight()) >= kMostInFlight) {
    log_.Warning("PostScore: too many posts to the server board are waiting; this one is dropped");
    return;
  }
  WebRequestOptions options;
  options.maxAnswerBytes = kMaxAnswerBytes;
  // The device id is asked for at each post; without a function for it, "uID" goes out empty.
  posts_.push_back(web_.PostForm(address_.System("Soards.php"),
                                 PostForm(*keys_, deviceId_ ? deviceId_() : std::string(), name, board, score),
                                 options));
}

}  // namespace kv
