#pragma once
// The game's only road to the publisher's SDK: start-up, custom analytics events and rewarded
// ads, through the Java bridge. Callbacks may arrive on the SDK's own thread; they are queued and
// acted on in the bridge's per-frame step, on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/platform/java_bridge.h"

class SDKToZentry;

// What the publisher knows this game by. The values the game ships with are the defaults; the
// configuration blob is the publisher's credential and comes from the environment
// (STATION_SDK_CONFIG), never from the repository.
struct ZentraSettings {
  std::string configBlob;
  std::string channel = "vbnq";
  std::string title = "Quarvel_android";
  std::string companyName;
  std::string companyAddress;
  std::string headerKey = "app_id";
  std::string headerValue = "531960";
  std::string rewardAdCodeId = "713508926";
  // Reads "Settings/Zentra" (a JSON asset of the same keys) over the defaults, then the
  // environment for the blob.
  static ZentraSettings load();
};

// The callback proxy the SDK calls; it only queues the call for the bridge.
class NewSDKToZentry : public engine::JavaProxy {
 public:
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<std::string, engine::JavaArgs>> calls;
    std::atomic<bool> pending{false};  // calls is not empty; read without the lock
    bool open = true;
  };
  NewSDKToZentry(std::string interfaceName, std::shared_ptr<Inbox> inbox);

 protected:
  std::optional<engine::JavaValue> handle(std::string_view method, const engine::JavaArgs& args) override;

 private:
  std::shared_ptr<Inbox> inbox_;
};

class SDKToZentry : public engine::Component {
 public:
  static SDKToZentry* ins;

  std::function<void()> tmpGoPlaye;
  engine::JavaObject jo;
  std::shared_ptr<NewSDKToZentry> tmpOne;
  bool canShowJInagLi = false;
  std::string RewardAdCodeID;
  std::string FullScreenAdCodeID;
  std::string BannerAdCodeID;
  int32_t tmpOrientation = 1;
  int32_t tmpOrientation2 = 1;
  bool CanShowRewardAd = false;
  bool CanShowFullScreenAd = false;

  void snedUserHeard();
  void AddputCustomeEvent(const std::string& Key, const std::string& Value);
  void CanGosendCustomeEvent(const std::string& key);
  // The first callable is the reward; the second is accepted and never called.
  void showReardAd(std::function<void()> tmpGo, std::function<void()> noGo = nullptr);
  void loadRewardAd();
  void loadFullScreenAd();
  void showFullScreenAd(std::function<void()> noGo = nullptr);
  void nativeBannerInit();
  void loadBannerAd();
  void showAd();
  void onDestroyBridge();

  // Runs every callback queued so far; the per-frame step does this.
  void deliverQueued();
  const ZentraSettings& settings() const { return settings_; }

 protected:
  void awake() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void onCallback(const std::string& method, const engine::JavaArgs& args);
  void onRewardedAdClosed();
  ZentraSettings settings_;
  std::shared_ptr<NewSDKToZentry::Inbox> inbox_;
};
