/*
 * Simulates the publisher's phone SDK on a desktop. An object made through the Java class registry
 * takes the game's calls by method name and answers through the JavaProxy handed over in ZtrInit.
 * Its methods check or change a mutex-guarded State on the caller's thread, then queue batches of
 * callbacks on the object's own CallbackThread; an ad ends after a delay or when a front-end calls
 * finish. Settings come from the process-wide setup or a JSON file, and analytics events are
 * appended to a file under a process-wide mutex. Loading or showing before ZtrInit logs a warning
 * and does nothing else.
 */
#include "engine/platform/desktop_sdk.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/data_dir.h"
#include "engine/internal/java_classes.h"
#include "engine/log.h"
#include "engine/platform/callback_thread.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/publisher_sdk.h"

namespace engine {

namespace {
namespace fs = std::filesystem;
using WallClock = std::chrono::system_clock;

constexpr std::string_view kTag = "publisher SDK (desktop): ";
// Upper bound that parse accepts for both adSeconds and loadSeconds: 3600 itself passes, 3600.5 is
// refused.
constexpr double kMaxAdSeconds = 3600;

// Ties a JSON key to the member it sets, so that parse handles the true-or-false settings in one
// loop. A key without a row in the table below is reported as unknown.
struct BoolSetting {
  const char* key;
  bool DesktopSdkSettings::*field;
};
constexpr BoolSetting kBoolSettings[] = {
    {"rewardVerified", &DesktopSdkSettings::rewardVerified},
    {"fail", &DesktopSdkSettings::fail},
    {"initSucceeds", &DesktopSdkSettings::initSucceeds},
    {"userAgrees", &DesktopSdkSettings::userAgrees},
};

struct SetupStore {
  std::mutex mutex;
  DesktopSdkSetup setup;
};
// Built on first use, so it is ready even for a static initialiser that runs before those of this
// source file.
SetupStore& setupStore() {
  static SetupStore store;
  return store;
}

// Two SDK objects may write the same file; a line is always written whole.
std::mutex& analyticsMutex() {
  static std::mutex m;
  return m;
}

// Formats a time as UTC with milliseconds: 1500 ms after the epoch gives 1970-01-01T00:00:01.500Z.
std::string isoTime(WallClock::time_point t) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Integer division rounds towards zero, so a time before 1970 needs one second less to keep
  // milli within 0 to 999: -1 ms gives secs -1 and milli 999, while -1000 ms divides evenly and
  // stays at -1.
  auto secs = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  auto milli = ms - secs * 1000;
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
}

// A failure is logged and not thrown: a full disk costs the event but does not stop the game.
void appendLine(const fs::path& file, const std::string& line) {
  std::lock_guard lock(analyticsMutex());
  std::error_code ec;
  // ec is not examined, because a folder that could not be made shows up as a failed open below.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  std::string whole = line + '\n';
  out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
  // Until the flush the text may sit in the stream's buffer, and the check below would miss a
  // failed write.
  out.flush();
  if (!out) log::error(fmt::format("{}cannot append an analytics event to {}", kTag, file.string()));
}

using Callback = std::pair<std::string, JavaArgs>;

// Calls run on the caller's thread, callbacks on thread_. The fields outside State are set in the
// constructor and only read afterwards, so they need no lock; what both threads change belongs in
// State.
class DesktopPublisherSdk final : public JavaInstance {
 public:
  DesktopPublisherSdk() : state_(std::make_shared<State>()), thread_(std::make_shared<CallbackThread>()) {
    // Settings, file path and clock are fixed here for the object's life. showAd is looked up
    // again at each ad, so a later setup() changes that alone for an existing object.
    DesktopSdkSetup setup = desktop_sdk::currentSetup();
    fs::path folder = dataDir(setup.dataFolder.empty() ? std::nullopt : std::optional(setup.dataFolder));
    settings_ = setup.settings ? *setup.settings : DesktopSdkSettings::load(folder / desktop_sdk::kSettingsFile);
    analyticsFile_ = folder / desktop_sdk::kAnalyticsFile;
    wallClock_ = setup.wallClock ? setup.wallClock : [] { return WallClock::now(); };

    using Method = void (DesktopPublisherSdk::*)(const JavaArgs&);
    static const std::map<std::string_view, Method> bodies = {
        {"ZtrInit", &DesktopPublisherSdk::ztrInit},
        {"putUserHeard", &DesktopPublisherSdk::putUserHeard},
        {"snedUserHeard", &DesktopPublisherSdk::snedUserHeard},
        {"putCustomeEvent", &DesktopPublisherSdk::putCustomeEvent},
        {"sendCustomeEvent", &DesktopPublisherSdk::sendCustomeEvent},
        {"showReardAd", &DesktopPublisherSdk::showReardAd},
        {"loadRewardAd", &DesktopPublisherSdk::loadRewardAd},
        {"loadFullScreenAd", &DesktopPublisherSdk::loadFullScreenAd},
        {"showFullScreenAd", &DesktopPublisherSdk::showFullScreenAd},
        {"onDestroy", &DesktopPublisherSdk::onDestroy},
        {"nativeBannerInit", &DesktopPublisherSdk::nativeBannerInit},
        {"loadBannerAd", &DesktopPublisherSdk::loadBannerAd},
        {"showAd", &DesktopPublisherSdk::showAd},
    };
    // The signature list decides what gets defined: a listed method without a body above is
    // skipped, and a body whose name is not listed stays unreachable. The odd spellings must
    // therefore match on both sides.
    for (const JavaMethodSig& sig : publisher_sdk::utilsMethods()) {
      auto it = bodies.find(sig.name);
      if (it == bodies.end()) continue;
      Method body = it->second;
      define(sig.name, sig.params, [this, body](const JavaArgs& args) {
        (this->*body)(args);
        return JavaValue{};
      });
    }
  }

  // When a callback on the SDK's thread drops the last reference, stop does not wait for it;
  // queued work therefore holds State and not this.
  ~DesktopPublisherSdk() override { thread_->stop(); }

 private:
  // Shared with callbacks waiting on the thread, so they never reach into a destroyed object.
  struct State {
    std::mutex mutex;
    std::shared_ptr<JavaProxy> callback;
    bool rewardedPlaying = false;
    // One load pays for one show: showFullScreenAd clears it again.
    bool fullLoaded = false;
    bool fullPlaying = false;
    bool bannerLoaded = false;
    std::map<std::string, std::string> header;  // holds the app id: never logged
    // Parameters collected for the next event of each thread, so that an event sent from the
    // callback thread never picks up what the main thread is putting together.
    std::map<std::thread::id, nlohmann::ordered_json> params;
  };

  // Calls the game back after `delaySeconds`, on the SDK's thread. `first` updates the state just
  // before the callbacks go out.
  void callBack(double delaySeconds, std::vector<Callback> calls, std::function<void(State&)> first = {}) {
    post(*thread_, state_, delaySeconds, std::move(calls), std::move(first));
  }
  // Static, so that the finish made by presentAd can use it without a pointer to the SDK object,
  // which may be gone by then.
  static void post(CallbackThread& thread, const std::shared_ptr<State>& state, double delaySeconds,
                   std::vector<Callback> calls, std::function<void(State&)> first) {
    thread.post(delaySeconds, [s = state, calls = std::move(calls), first = std::move(first)] {
      std::shared_ptr<JavaProxy> proxy;
      {
        std::lock_guard lock(s->mutex);
        // Runs even without a proxy, and before the callbacks, so a game that asks for the next ad
        // from inside onRewardedAdClosed finds rewardedPlaying already false.
        if (first) first(*s);
        // Read when the work runs, not when it is posted: after a second ZtrInit, callbacks still
        // waiting go to the new proxy.
        proxy = s->callback;
      }
      if (!proxy) return;
      // The mutex is free here because the game may call SDK methods from a callback, and those
      // lock it. The batch is one piece of work, so cancelPending cannot split it.
      for (const auto& [method, args] : calls) proxy->invoke(method, args);
    });
  }

  // Checks on the caller's thread. The callback can still be dropped before posted work runs,
  // which is why post looks again.
  bool hasCallback(std::string_view method) {
    std::lock_guard lock(state_->mutex);
    if (state_->callback) return true;
    log::warning(fmt::format("{}{} before ZtrInit (or after onDestroy): nothing to call back", kTag, method));
    return false;
  }

  void ztrInit(const JavaArgs& args) {
    // Arguments 1 to 5 are the game's configuration and credentials: accepted, never kept.
    if (args[0].isNull()) log::warning(fmt::format("{}ZtrInit without an activity", kTag));
    auto proxy = args[6].as<std::shared_ptr<JavaProxy>>();
    if (!proxy) {
      log::error(fmt::format("{}ZtrInit without a callback: the game will never hear back", kTag));
      return;
    }
    {
      std::lock_guard lock(state_->mutex);
      if (state_->callback) log::warning(fmt::format("{}ZtrInit called again; the new callback replaces the old", kTag));
      state_->callback = proxy;
    }
    log::info(fmt::format("{}initialised", kTag));
    std::vector<Callback> calls;
    // Consent precedes the outcome in the same batch: the defaults give onUserAgree, then
    // onSDKInitSuccess; with userAgrees and initSucceeds both false the game gets onError alone.
    if (settings_.userAgrees) calls.push_back({"onUserAgree", {}});
    calls.push_back({settings_.initSucceeds ? "onSDKInitSuccess" : "onError", {}});
    // Even without a delay this goes through the thread, so the game does not hear back from
    // inside its own ZtrInit call.
    callBack(0, std::move(calls));
  }

  void putUserHeard(const JavaArgs& args) {
    std::lock_guard lock(state_->mutex);
    state_->header[args[0].as<std::string>()] = args[1].as<std::string>();
  }

  // Only the number of fields is logged. The header is kept, so a second send reports the same
  // count.
  void snedUserHeard(const JavaArgs&) {
    size_t fields;
    {
      std::lock_guard lock(state_->mutex);
      fields = state_->header.size();
    }
    log::info(fmt::format("{}user header sent ({} field{})", kTag, fields, fields == 1 ? "" : "s"));
  }

  void putCustomeEvent(const JavaArgs& args) {
    std::lock_guard lock(state_->mutex);
    state_->params[std::this_thread::get_id()][args[0].as<std::string>()] = args[1].as<std::string>();
  }

  // Parameters must be put on the thread that sends the event. For example,
  // putCustomeEvent("level", "3") and then sendCustomeEvent("start") append
  // {"event":"start","params":{"level":"3"},"time":...}.
  void sendCustomeEvent(const JavaArgs& args) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    {
      std::lock_guard lock(state_->mutex);
      auto it = state_->params.find(std::this_thread::get_id());
      if (it != state_->params.end()) {
        // Taken and erased together, so this thread's next event starts empty. With nothing
        // collected, params stays {}.
        params = std::move(it->second);
        state_->params.erase(it);
      }
    }
    nlohmann::ordered_json line;
    line["event"] = args[0].as<std::string>();
    line["params"] = std::move(params);
    line["time"] = isoTime(wallClock_());
    // Indent -1 keeps the event on one line, as the file format needs; the replace handler
    // substitutes U+FFFD for invalid UTF-8, where the default would throw.
    appendLine(analyticsFile_, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }

  void showReardAd(const JavaArgs&) {
    if (!hasCallback("showReardAd")) return;
    // Checked before the playing flag is set, so a failing ad leaves nothing to clear.
    if (settings_.fail) {
      callBack(0, {{"onVideoError", {}}});
      return;
    }
    {
      std::lock_guard lock(state_->mutex);
      if (state_->rewardedPlaying) {
        log::warning(fmt::format("{}showReardAd while a rewarded ad is playing: refused", kTag));
        return;
      }
      // Set before anything is posted, so a second request straight after this one is already
      // refused; `done` clears it on the SDK's thread.
      state_->rewardedPlaying = true;
    }
    bool verified = settings_.rewardVerified;
    // Posted ahead of the ending. The thread keeps posting order for equal due times, so
    // onRewardedAdShow comes first even with adSeconds 0 or a front-end that calls finish at once.
    callBack(0, {{"onRewardVideoAdLoad", {}}, {"onRewardVideoCached", {}}, {"onRewardedAdShow", {}}});
    // onRewardVerify goes out either way, with (true, 1, "reward") or (false, 0, ""), so an ad
    // watched to the end may still earn nothing.
    std::vector<Callback> watched = {{"onVideoComplete", {}},
                                     {"onRewardVerify", {verified, verified ? 1.0f : 0.0f, verified ? "reward" : ""}},
                                     {"onRewardedAdClosed", {}}};
    auto done = [](State& s) { s.rewardedPlaying = false; };
    if (auto present = desktop_sdk::currentSetup().showAd) {
      presentAd(present, DesktopAdShow::Kind::Rewarded, std::move(watched), {{"onRewardedAdClosed", {}}}, done);
      return;
    }
    callBack(settings_.adSeconds, std::move(watched), done);
  }

  // Hands the ad to the front-end; its finish posts one of the two endings, once.
  void presentAd(const std::function<void(DesktopAdShow)>& present, DesktopAdShow::Kind kind, std::vector<Callback> watched, std::vector<Callback> early,
                 std::function<void(State&)> done) {
    // Shared between copies of finish, so that calling one copy disarms the others. It has no
    // lock: finish must stay on one thread.
    auto once = std::make_shared<bool>(false);
    // Weak, so that a front-end holding on to finish keeps neither the thread nor the state alive.
    std::weak_ptr<CallbackThread> thread = thread_;
    std::weak_ptr<State> state = state_;
    DesktopAdShow show;
    show.kind = kind;
    show.seconds = settings_.adSeconds;
    show.finish = [=](bool watchedToEnd) {
      if (*once) return;
      *once = true;
      auto t = thread.lock();
      auto s = state.lock();
      if (!t || !s) return;
      // `done` goes with both endings, so the playing flag is cleared however the ad was closed.
      post(*t, s, 0, watchedToEnd ? watched : early, done);
    };
    log::info(fmt::format("{}{} ad shown by the front-end", kTag, kind == DesktopAdShow::Kind::Rewarded ? "rewarded" : "full-screen"));
    present(std::move(show));
  }

  void loadRewardAd(const JavaArgs&) {
    if (!hasCallback("loadRewardAd")) return;
    if (settings_.fail)
      callBack(0, {{"onRewardError", {}}});
    else
      callBack(0, {{"onRewardVideoAdLoad", {}}, {"onRewardVideoCached", {}}});
  }

  // fullLoaded is set just before the callbacks go out, so the game may call showFullScreenAd from
  // inside onFullVideoCached.
  void loadFullScreenAd(const JavaArgs&) {
    if (!hasCallback("loadFullScreenAd")) return;
    if (settings_.fail)
      callBack(0, {{"onFullScreenError", {}}});
    else
      callBack(0, {{"onFullVideoAdLoad", {}}, {"onFullVideoCached", {}}}, [](State& s) { s.fullLoaded = true; });
  }

  void showFullScreenAd(const JavaArgs&) {
    if (!hasCallback("showFullScreenAd")) return;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->fullPlaying) {
        log::warning(fmt::format("{}showFullScreenAd while a full-screen ad is playing: refused", kTag));
        return;
      }
      // The `fail` setting needs no check of its own here: with it no load succeeds, so fullLoaded
      // stays false and the game gets onFullScreenError.
      if (!state_->fullLoaded) {
        // Posting with the mutex held only queues the work, which takes the lock later on its own
        // thread.
        callBack(0, {{"onFullScreenError", {}}});
        return;
      }
      state_->fullLoaded = false;
      state_->fullPlaying = true;
    }
    callBack(0, {{"onFullVideoAdShow", {}}});
    auto done = [](State& s) { s.fullPlaying = false; };
    if (auto present = desktop_sdk::currentSetup().showAd) {
      presentAd(present, DesktopAdShow::Kind::FullScreen, {{"onFullVideoAdClosed", {}}}, {{"onFullVideoAdClosed", {}}}, done);
      return;
    }
    callBack(settings_.adSeconds, {{"onFullVideoAdClosed", {}}}, done);
  }

  void nativeBannerInit(const JavaArgs&) { log::info(fmt::format("{}banner ready", kTag)); }

  void loadBannerAd(const JavaArgs&) {
    if (!hasCallback("loadBannerAd")) return;
    if (settings_.fail)
      callBack(0, {{"onNativeBanError", {}}});
    else
      callBack(0, {{"onNativeAdLoad", {}}}, [](State& s) { s.bannerLoaded = true; });
  }

  // A show does not use up bannerLoaded, so one load serves repeated calls.
  void showAd(const JavaArgs&) {
    if (!hasCallback("showAd")) return;
    bool loaded;
    {
      std::lock_guard lock(state_->mutex);
      loaded = state_->bannerLoaded;
    }
    callBack(0, {{loaded ? "onNativeAdShow" : "onNativeBanError", {}}});
  }

  void onDestroy(const JavaArgs&) {
    thread_->cancelPending();
    std::lock_guard lock(state_->mutex);
    state_->callback.reset();
    // The work that would have cleared these flags may just have been cancelled; left set, they
    // would have ads refused after a new ZtrInit.
    state_->rewardedPlaying = state_->fullPlaying = false;
  }

  DesktopSdkSettings settings_;
  fs::path analyticsFile_;
  std::function<WallClock::time_point()> wallClock_;
  std::shared_ptr<State> state_;
  std::shared_ptr<CallbackThread> thread_;  // last: stopped before the rest goes
};

// Registers during static initialisation, so the class can be made by name with no explicit call.
// A later registration of the same name hides it until released.
const bool registered = [] {
  javaClasses().addPermanent(std::string(publisher_sdk::kUtilsClass),
                             JavaClassDef::withDefaultConstructor<DesktopPublisherSdk>());
  return true;
}();

}  // namespace

// Starts from the defaults and overwrites what the text names: {"fillRate": 0.5} changes that
// setting alone. The first bad value throws, and nothing read so far is returned.
DesktopSdkSettings DesktopSdkSettings::parse(std::string_view jsonText, std::string_view where) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {  // out_of_range too: a number no type holds
    throw std::runtime_error(fmt::format("{}: malformed JSON: {}", where, e.what()));
  }
  if (!j.is_object()) throw std::runtime_error(fmt::format("{}: expected an object of settings", where));
  DesktopSdkSettings s;
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const BoolSetting& b : kBoolSettings)
      if (key == b.key) {
        if (!value.is_boolean()) throw std::runtime_error(fmt::format("{}: \"{}\" must be true or false", where, key));
        s.*b.field = value.get<bool>();
        known = true;
      }
    if (key == "fillRate") {
      // is_number comes first because get<double> on a string would throw the library's own error,
      // without `where` or the key. Both 0 and 1 are accepted.
      if (!value.is_number() || !(value.get<double>() >= 0) || value.get<double>() > 1)
        throw std::runtime_error(fmt::format("{}: \"fillRate\" must be a number from 0 to 1", where));
      s.fillRate = value.get<double>();
      known = true;
    }
    if (key == "loadSeconds") {
      if (!value.is_number() || !(value.get<double>() >= 0) || value.get<double>() > kMaxAdSeconds)
        throw std::runtime_error(
            fmt::format("{}: \"loadSeconds\" must be a number of seconds from 0 to {}", where, kMaxAdSeconds));
      s.loadSeconds = value.get<double>();
      known = true;
    }
    if (key == "adSeconds") {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > kMaxAdSeconds)
        throw std::runtime_error(
            fmt::format("{}: \"adSeconds\" must be a number of seconds from 0 to {}", where, kMaxAdSeconds));
      s.adSeconds = value.get<double>();
      known = true;
    }
    if (!known) log::warning(fmt::format("{}: unknown setting \"{}\" ignored", where, key));
  }
  return s;
}

DesktopSdkSettings DesktopSdkSettings::load(const fs::path& file) {
  std::error_code ec;
  // If the check itself fails, exists returns false, so the defaults apply without a log line.
  if (!fs::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  // An empty file sets failbit on `text`, not on `in`; it passes the check below and fails in
  // parse as malformed JSON, which gives the defaults and a logged error.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    log::error(fmt::format("{}cannot read {}; using the default settings", kTag, file.string()));
    return {};
  }
  try {
    return parse(text.str(), file.string());
  } catch (const std::exception& e) {
    log::error(fmt::format("{}{}; using the default settings", kTag, e.what()));
    return {};
  }
}

namespace desktop_sdk {
// Replaces the whole setup, fields left empty included. To change one field, start from
// currentSetup().
void setup(DesktopSdkSetup setup) {
  auto& store = setupStore();
  std::lock_guard lock(store.mutex);
  store.setup = std::move(setup);
}

// Returns a copy, so callers can run its functions without holding the lock.
DesktopSdkSetup currentSetup() {
  auto& store = setupStore();
  std::lock_guard lock(store.mutex);
  return store.setup;
}

// Without settings in the setup the file is read again on each call, so an edit shows here but not
// in SDK objects already made.
DesktopSdkSettings currentSettings() {
  DesktopSdkSetup s = currentSetup();
  if (s.settings) return *s.settings;
  fs::path folder = dataDir(s.dataFolder.empty() ? std::nullopt : std::optional(s.dataFolder));
  return DesktopSdkSettings::load(folder / kSettingsFile);
}

// Looks up folder and clock on each call, so a later setup() applies at once, where an SDK object
// keeps those it was made with.
void appendAnalyticsEvent(std::string_view event, const std::vector<std::pair<std::string, std::string>>& params,
                          std::string_view via) {
  DesktopSdkSetup s = currentSetup();
  fs::path folder = dataDir(s.dataFolder.empty() ? std::nullopt : std::optional(s.dataFolder));
  auto clock = s.wallClock ? s.wallClock : [] { return WallClock::now(); };
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // A key given twice keeps its first position and takes the last value.
  for (const auto& [k, v] : params) p[k] = v;
  nlohmann::ordered_json line;
  line["event"] = std::string(event);
  line["params"] = std::move(p);
  line["time"] = isoTime(clock());
  if (!via.empty()) line["via"] = std::string(via);
  appendLine(folder / kAnalyticsFile, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}
}  // namespace desktop_sdk

}  // namespace engine
