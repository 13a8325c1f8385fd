#pragma once
// The publisher SDK on the desktop. New objects of "com.example.palluzentra.PalluZtrUtils" are
// served by a simulation: callbacks come from a thread of the SDK object's own, as on a phone;
// ads "play" for a set number of real seconds and then report a verified reward or not, or fail,
// as the settings say; analytics events are appended, one JSON line each, to analytics.jsonl in
// the data folder. The game's credentials (configuration blob, app id, ad slot codes) are taken
// and never logged or written anywhere.
//
// Callback sequences (all on the SDK object's thread):
//   ZtrInit           onUserAgree (if the player agrees), then onSDKInitSuccess (or onError)
//   showReardAd       onRewardVideoAdLoad, onRewardVideoCached, onRewardedAdShow; after adSeconds
//                     onVideoComplete, onRewardVerify(rewardVerified, amount, name),
//                     onRewardedAdClosed.  With `fail`: onVideoError only.
//   loadRewardAd      onRewardVideoAdLoad, onRewardVideoCached  (fail: onRewardError)
//   loadFullScreenAd  onFullVideoAdLoad, onFullVideoCached      (fail: onFullScreenError)
//   showFullScreenAd  onFullVideoAdShow; after adSeconds onFullVideoAdClosed
//                     (not loaded: onFullScreenError)
//   loadBannerAd      onNativeAdLoad                            (fail: onNativeBanError)
//   showAd            onNativeAdShow                            (not loaded: onNativeBanError)
//   onDestroy         drops everything pending; nothing more is called back
// With a front-end's showAd set, rewarded and full-screen ads wait for its finish instead of
// adSeconds: watched to the end gives the sequence above; a rewarded ad closed early gives only
// onRewardedAdClosed (no reward), a full-screen one onFullVideoAdClosed.
// A rewarded or full-screen ad asked for while one is playing is refused with a warning: the
// playing one goes on, as it would on a phone where it covers the screen. Releasing the last
// reference to the SDK object waits for a callback that is running; none comes after that.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct DesktopSdkSettings {
  bool rewardVerified = true;  // rewarded ads report an earned reward
  double adSeconds = 2.0;      // real seconds an ad plays before it closes
  bool fail = false;           // every ad reports an error instead of playing
  bool initSucceeds = true;    // ZtrInit reports success, else onError
  bool userAgrees = true;      // the player accepts the consent request (onUserAgree)
  // The simulated ad network of the advertising framework reads these too:
  double fillRate = 1.0;       // share of its loads that find an ad (0 to 1)
  double loadSeconds = 0.5;    // real seconds a load takes

  // The keys above, all optional. Throws std::runtime_error naming `where` and the key for a
  // value of the wrong type or out of range; unknown keys are logged and ignored.
  static DesktopSdkSettings parse(std::string_view jsonText, std::string_view where);
  // A missing file gives the defaults; an unreadable or malformed one gives the defaults and a
  // logged error naming the file.
  static DesktopSdkSettings load(const std::filesystem::path& file);
};

// A rewarded or full-screen ad handed to a front-end that shows it (a dialog in the window).
struct DesktopAdShow {
  enum class Kind { Rewarded, FullScreen };
  Kind kind = Kind::Rewarded;
  double seconds = 0;  // how long the ad runs (the settings' adSeconds)
  // Called once, on the main thread, when the player is done: watched to the end, or closed
  // early (a rewarded ad then closes without a reward). Later calls, and calls after the SDK
  // object is gone, do nothing.
  std::function<void(bool watchedToEnd)> finish;
};

struct DesktopSdkSetup {
  std::filesystem::path dataFolder;             // empty: engine::dataDir()
  std::optional<DesktopSdkSettings> settings{};  // set: used instead of <dataFolder>/sdk.json
  std::function<std::chrono::system_clock::time_point()> wallClock{};  // empty: the system clock
  // Set by a front-end that shows ads itself: an ad then waits for the player instead of closing
  // after adSeconds. Read when an ad is asked for (so a window may set it after the scene is
  // built) and called on the thread that asked (the game's main thread).
  std::function<void(DesktopAdShow)> showAd{};
};

namespace desktop_sdk {
inline constexpr std::string_view kSettingsFile = "sdk.json";
inline constexpr std::string_view kAnalyticsFile = "analytics.jsonl";

// Process-wide; SDK objects read it (and sdk.json) when they are created.
void setup(DesktopSdkSetup setup);
DesktopSdkSetup currentSetup();
// The settings an SDK object made now would use.
DesktopSdkSettings currentSettings();

// Appends one event to the analytics log, in the form the SDK writes its own:
// {"event": ..., "params": {...}, "time": ...}, plus "via" when it is not empty (who sent it).
// Lines from every writer of the process go into the file whole and in the order they are sent.
void appendAnalyticsEvent(std::string_view event, const std::vector<std::pair<std::string, std::string>>& params,
                          std::string_view via);
}  // namespace desktop_sdk

}  // namespace engine
