/*
 * Connects the game to the publisher's SDK in both directions. Outgoing calls go straight through
 * the Java object made in awake, so awake has to run first. Incoming callbacks are queued in an
 * inbox shared with the proxy and handled in update. A rewarded ad runs through several of these
 * steps: showReardAd stores the reward, a verify callback marks it as earned, and the close
 * callback pays it or drops it.
 */
#include "core/SDKToZentry.h"

#include <cstdlib>

#include "core/GameMain.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/platform/publisher_sdk.h"
#include "engine/tween.h"
#include "engine/world.h"

SDKToZentry* SDKToZentry::ins = nullptr;
ENGINE_COMPONENT(SDKToZentry);

// Layers the sources: built-in defaults, then the JSON asset, then the environment for the blob.
// Without a world, its assets or the file, the defaults stay.
ZentraSettings ZentraSettings::load() {
  ZentraSettings s;
  if (engine::World* w = engine::World::current(); w && w->assets() && w->assets()->exists("Settings/Zentra")) {
    if (auto j = w->assets()->json("Settings/Zentra"); j && j->is_object()) {
      // Takes over string values only: a headerValue written as the bare number 531960 is ignored
      // and the default is kept.
      auto str = [&](const char* key, std::string& out) {
        if (j->contains(key) && (*j)[key].is_string()) out = (*j)[key].get<std::string>();
      };
      str("channel", s.channel);
      str("title", s.title);
      str("companyName", s.companyName);
      str("companyAddress", s.companyAddress);
      str("headerKey", s.headerKey);
      str("headerValue", s.headerValue);
      str("rewardAdCodeId", s.rewardAdCodeId);
    }
  }
  if (const char* blob = std::getenv("STATION_SDK_CONFIG")) s.configBlob = blob;
  return s;
}

NewSDKToZentry::NewSDKToZentry(std::string interfaceName, std::shared_ptr<Inbox> inbox)
    : JavaProxy(std::move(interfaceName)), inbox_(std::move(inbox)) {}

// May run on the SDK's thread, so it touches nothing but the inbox. The arguments are copied into
// the queue, and the SDK gets an empty value back at once instead of waiting for the game to act.
std::optional<engine::JavaValue> NewSDKToZentry::handle(std::string_view method, const engine::JavaArgs& args) {
  std::lock_guard lock(inbox_->mutex);
  if (inbox_->open) {
    inbox_->calls.emplace_back(std::string(method), args);
    inbox_->pending.store(true, std::memory_order_release);
  }
  return engine::JavaValue();
}

void SDKToZentry::awake() {
  ins = this;
  settings_ = ZentraSettings::load();
  RewardAdCodeID = settings_.rewardAdCodeId;
  // Shared ownership keeps the mutex alive for a callback that arrives after this component is
  // gone. Inbox and proxy are made before ZtrInit, which receives the proxy and may start calling
  // it.
  inbox_ = std::make_shared<NewSDKToZentry::Inbox>();
  tmpOne = std::make_shared<NewSDKToZentry>(std::string(engine::publisher_sdk::kCallbackInterface), inbox_);
  jo = engine::JavaObject(engine::publisher_sdk::kUtilsClass);
  engine::JavaObject activity = engine::JavaClass(engine::kJavaPlayerClass).getStatic<engine::JavaObject>("currentActivity");
  engine::log::info("Plexa____SDKToZentry");  // the start-up marker of every launch: routine
  jo.call("ZtrInit", activity, settings_.configBlob, settings_.channel, settings_.title, settings_.companyName,
          settings_.companyAddress, tmpOne);
  jo.call("putUserHeard", settings_.headerKey, settings_.headerValue);
}

void SDKToZentry::update() { deliverQueued(); }

// Empties the inbox in one swap and runs the handlers in arrival order. A call queued while they
// run waits for the next delivery.
void SDKToZentry::deliverQueued() {
  // Most frames bring no callback: they look without taking the lock.
  if (!inbox_->pending.load(std::memory_order_acquire)) return;
  std::vector<std::pair<std::string, engine::JavaArgs>> calls;
  {
    std::lock_guard lock(inbox_->mutex);
    calls.swap(inbox_->calls);
    // Relaxed order is enough here, since the proxy also sets the flag under this mutex.
    inbox_->pending.store(false, std::memory_order_relaxed);
  }
  // Runs outside the lock, so a handler that calls into the SDK cannot deadlock if the SDK calls
  // back at once.
  for (auto& [method, args] : calls) onCallback(method, args);
}

// Acts on one callback by its method name; other names are ignored.
void SDKToZentry::onCallback(const std::string& method, const engine::JavaArgs& args) {
  if (method == "onSDKInitSuccess") {
    snedUserHeard();
    if (GameMain::Ins) GameMain::Ins->ADInitReady = true;
    AddputCustomeEvent("arms", "0");
    CanGosendCustomeEvent("gt_init_info");
  } else if (method == "onUserAgree") {
    engine::log::info("CanBiackOne2");
  } else if (method == "onRewardedAdClosed") {
    onRewardedAdClosed();
  } else if (method == "onVideoError") {
    // Drops the waiting reward, so a close callback after the error pays nothing.
    tmpGoPlaye = nullptr;
  } else if (method == "onRewardVerify") {
    // A false or missing argument leaves the flag as it was; showReardAd is what clears it.
    if (!args.empty() && args[0].as<bool>()) canShowJInagLi = true;
  } else if (method == "onFullVideoAdLoad") {
    CanShowFullScreenAd = true;
  } else if (method == "onFullVideoAdShow") {
    CanShowFullScreenAd = false;
  }
}

// Pays only if the verify callback was handled before this one, since an unverified close discards
// the reward.
void SDKToZentry::onRewardedAdClosed() {
  if (!tmpGoPlaye) return;  // no rewarded ad was waiting for its close
  if (!canShowJInagLi) {
    tmpGoPlaye = nullptr;
    return;
  }
  // The grant pays the reward this ad was shown for, taken now: a request made during the next
  // half second must neither receive it nor have its own reward run by this close.
  std::function<void()> reward = std::move(tmpGoPlaye);
  tmpGoPlaye = nullptr;
  engine::GameObject& self = gameObject();
  // Scaling from the current scale to the same scale changes nothing on screen; the tween serves
  // as a half-second timer. Its completion captures the reward alone, not this component.
  engine::tween::scale(self, self.transform().localScale(), 0.5f).onComplete([reward] {
    if (reward) reward();
  });
}

void SDKToZentry::snedUserHeard() { jo.call("snedUserHeard"); }

// Sets one parameter. Callers here do this before CanGosendCustomeEvent, which sends the event by
// name.
void SDKToZentry::AddputCustomeEvent(const std::string& Key, const std::string& Value) {
  jo.call("putCustomeEvent", Key, Value);
}

void SDKToZentry::CanGosendCustomeEvent(const std::string& key) { jo.call("sendCustomeEvent", key); }

void SDKToZentry::showReardAd(std::function<void()> tmpGo, std::function<void()>) {
  // Cleared for each new ad, so a verification left from an earlier one cannot pay for this one. A
  // reward still waiting is replaced and never runs.
  canShowJInagLi = false;
  engine::log::info("showReardAd++++++++++++");
  tmpGoPlaye = nullptr;
  AddputCustomeEvent("lev", "0");
  CanGosendCustomeEvent("gt_ad_show");
  tmpGoPlaye = std::move(tmpGo);
  jo.call("showReardAd");
}

void SDKToZentry::loadRewardAd() { jo.call("loadRewardAd", RewardAdCodeID, tmpOrientation); }
void SDKToZentry::loadFullScreenAd() { jo.call("loadFullScreenAd", FullScreenAdCodeID, tmpOrientation2); }

// Shows an ad if a load callback has announced one. Otherwise it asks for a load and runs noGo at
// once, without waiting for that load; noGo is not called when the ad is shown.
void SDKToZentry::showFullScreenAd(std::function<void()> noGo) {
  if (CanShowFullScreenAd) {
    jo.call("showFullScreenAd");
    return;
  }
  loadFullScreenAd();
  if (noGo) noGo();
}

void SDKToZentry::nativeBannerInit() { jo.call("nativeBannerInit"); }
void SDKToZentry::loadBannerAd() { jo.call("loadBannerAd", BannerAdCodeID); }
void SDKToZentry::showAd() { jo.call("showAd"); }
void SDKToZentry::onDestroyBridge() { jo.call("onDestroy"); }

void SDKToZentry::onDisable() { onDestroyBridge(); }

// The proxy checks open under the same mutex, so once this block ends no further call can enter
// the queue.
void SDKToZentry::onDestroy() {
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->open = false;  // late callbacks from the SDK's thread go nowhere
    inbox_->calls.clear();
    inbox_->pending.store(false, std::memory_order_relaxed);
  }
  // Clears the pointer only if it is still this one, so a newer bridge that has already taken over
  // in awake stays reachable.
  if (ins == this) ins = nullptr;
}
