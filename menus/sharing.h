// The sharing, rating and store links the game opens from its screens; the
// match asks for the rating prompt, once, on the way back from a won match,
// and the game-over and featured-player screens share through them.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"

namespace kv {

// The app's name as players read it, and its web page (the web site's base
// address, configuration, and the app's web name): what a share links to.
inline constexpr std::string_view kAppName = "Kickvale";
inline constexpr std::string_view kWebSiteBase = "https://kickvale.example/";
inline constexpr std::string_view kAppWebName = "kickvale";
inline std::string GameWebPage() { return std::string(kWebSiteBase) + std::string(kAppWebName) + "/"; }
// The featured player's share text (configuration).
inline constexpr std::string_view kFeatureHashtag = "#KickvaleStar";

class SharingLinks {
 public:
  virtual ~SharingLinks() = default;

  // Asks the player whether to rate the game (a popup).
  virtual void RateApp() = 0;
  // A text message with that body (short-message sharing).
  virtual void SendText(std::string_view message) = 0;
  // The social network's share page for a link.
  virtual void ShareFacebook(std::string_view link) = 0;
};

// Until the links are built: each operation says once that it is not there
// yet and does nothing.
class NullSharingLinks : public SharingLinks {
 public:
  explicit NullSharingLinks(Log& log) : log_(log) {}

  void RateApp() override { log_.Info("RateApp: not built yet"); }
  void SendText(std::string_view) override { log_.Info("SendText: not built yet"); }
  void ShareFacebook(std::string_view) override { log_.Info("ShareFacebook: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
