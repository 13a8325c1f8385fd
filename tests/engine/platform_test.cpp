#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/internal/class_registry.h"
#include "engine/internal/java_classes.h"
#include "engine/platform/factory_registry.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/platform/fake_sdk.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/publisher_sdk.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using publisher_sdk::kCallbackInterface;
using publisher_sdk::kUtilsClass;
using Strings = std::vector<std::string>;

// Gives each test an empty folder named after its suite and name. It works only while a test is
// running, as there is no current test info otherwise. Slashes, which parameterised tests have in
// their names, would create nested folders and are replaced.
fs::path testDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir = fs::path(STATION_TEST_TMP) / "platform" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A file that cannot be opened gives an empty list, so a test that counts lines fails on the
// count.
Strings readLines(const fs::path& file) {
  std::ifstream in(file);
  Strings lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's side of the callback interface, as a test sees it: every callback with its arguments
// and the thread it came on.
class RecordingProxy : public JavaProxy {
 public:
  struct Received {
    std::string method;
    JavaArgs args;
    std::thread::id thread;
  };

  RecordingProxy() : JavaProxy(std::string(kCallbackInterface)) {}

  // Guards against a hang only; nothing depends on how long the SDK takes.
  bool waitFor(const std::string& method) {
    // The whole list is searched, so a callback that came before the wait began is found at once.
    // The result is false only when 20 seconds pass without it.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, 20s, [&] {
      for (auto& r : received_)
        if (r.method == method) return true;
      return false;
    });
  }
  // Returns a copy made under the lock, so callers can walk it while the SDK thread goes on adding
  // entries.
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // The arguments of the first callback of that name.
  std::optional<JavaArgs> argsOf(std::string_view method) const {
    for (auto& r : received())
      if (r.method == method) return r.args;
    return std::nullopt;
  }
  Strings methods() const {
    Strings out;
    for (auto& r : received()) out.push_back(r.method);
    return out;
  }
  // Needed before waiting for a name that has already come once, because waitFor would otherwise
  // be satisfied by the old entry.
  void clear() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }

 protected:
  std::optional<JavaValue> handle(std::string_view method, const JavaArgs& args) override {
    {
      // The inner block lets go of the lock before the notification, so the woken thread does not
      // have to wait for it.
      std::lock_guard lock(mutex_);
      received_.push_back({std::string(method), args, std::this_thread::get_id()});
    }
    arrived_.notify_all();
    // An empty value means the call was handled. Returning nullopt instead would make the proxy
    // log that it does not handle the method.
    return JavaValue{};
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Received> received_;
};

JavaObject currentActivity() { return JavaClass(kJavaPlayerClass).getStatic<JavaObject>("currentActivity"); }

// Stands in for the publisher's credential; it must never show up in a log or a file.
const std::string kConfigBlob = "CFG-" + std::string(284, 'Q');

// Arguments are matched by position and kind. The config string is at index 1, where the test of
// the fake looks for it, and the callback object comes last.
void ztrInit(const JavaObject& sdk, std::shared_ptr<JavaProxy> callback) {
  sdk.call("ZtrInit", currentActivity(), kConfigBlob, "vbnq", "Quarvel_android", "Example Games Ltd",
           "1 Example Street", std::move(callback));
}

// ---- class registry ----------------------------------------------------------------------------

struct Shape {
  // The factories return derived objects held through a pointer to Shape, so deleting them needs a
  // virtual destructor.
  virtual ~Shape() = default;
  virtual std::string kind() const = 0;
};
struct Square : Shape {
  std::string kind() const override { return "square"; }
};
struct Circle : Shape {
  std::string kind() const override { return "circle"; }
};

TEST(ClassRegistry, TheNewestRegistrationOfANameAnswersUntilItIsReleased) {
  FactoryRegistry<Shape> shapes;
  // The returned Registration keeps the entry alive and has to be stored. Releasing it, or
  // assigning another over it, withdraws the factory.
  Registration square = shapes.add("geo.Shape", [] { return std::make_unique<Square>(); });
  EXPECT_EQ(shapes.create("geo.Shape")->kind(), "square");

  Registration circle = shapes.add("geo.Shape", [] { return std::make_unique<Circle>(); });
  EXPECT_EQ(shapes.create("geo.Shape")->kind(), "circle");

  square.release();  // out of order: the newer one still answers
  EXPECT_EQ(shapes.create("geo.Shape")->kind(), "circle");
  EXPECT_EQ(shapes.names(), Strings{"geo.Shape"});

  circle = Registration();  // moving over a registration releases it
  // The square was released earlier, so no older factory is left to take over and the name
  // disappears altogether.
  EXPECT_EQ(shapes.create("geo.Shape"), nullptr);
  EXPECT_FALSE(shapes.has("geo.Shape"));
  EXPECT_TRUE(shapes.names().empty());
}

// ---- Java bridge -------------------------------------------------------------------------------

constexpr std::string_view kEchoClass = "test.platform.Echo";

class Echo : public JavaInstance {
 public:
  explicit Echo(std::string greeting) {
    // Declares one overload of echo for each kind, so the kind of the argument picks the overload,
    // and the value goes back untouched. Any change seen by a test was made by the bridge.
    for (JavaKind k : {JavaKind::Bool, JavaKind::Int, JavaKind::Long, JavaKind::Float, JavaKind::Double,
                       JavaKind::String, JavaKind::Object, JavaKind::Proxy})
      define("echo", {k}, [](const JavaArgs& a) { return a[0]; });
    define("concat", {JavaKind::String, JavaKind::Int},
           [](const JavaArgs& a) { return JavaValue(a[0].as<std::string>() + std::to_string(a[1].as<int32_t>())); });
    // Lets a test check that a C++ exception from a method ends in the log and does not reach the
    // caller.
    define("fail", {}, [](const JavaArgs&) -> JavaValue { throw std::runtime_error("boom"); });
    defineField("greeting", std::move(greeting));
  }
};

class EchoStatics : public JavaInstance {
 public:
  EchoStatics() {
    define("twice", {JavaKind::Int}, [](const JavaArgs& a) { return JavaValue(a[0].as<int32_t>() * 2); });
    defineField("VERSION", 3);
  }
};

class JavaBridge : public ::testing::Test {
 protected:
  // An entry pairs a constructor function with one shared object for the static members. Being a
  // fixture member, the registration lasts for one test and is withdrawn with it.
  Registration echo = javaClasses().add(
      std::string(kEchoClass), {[](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
                                  if (args.empty()) return std::make_shared<Echo>("hello");
                                  if (args.size() == 1 && args[0].is<std::string>())
                                    return std::make_shared<Echo>(args[0].as<std::string>());
                                  // Null means that no constructor takes these arguments. The
                                  // bridge turns it into a null JavaObject and logs the kinds it
                                  // was given.
                                  return nullptr;
                                },
                                std::make_shared<EchoStatics>()});
  LogCapture log;
};

TEST_F(JavaBridge, CreatesObjectsByClassNameAndReachesStaticMembers) {
  EXPECT_EQ(JavaObject(kEchoClass).get<std::string>("greeting"), "hello");
  JavaObject greeted(kEchoClass, "你好");
  EXPECT_EQ(greeted.className(), kEchoClass);
  EXPECT_EQ(greeted.get<std::string>("greeting"), "你好");

  EXPECT_TRUE(JavaObject(kEchoClass, 5).isNull());
  EXPECT_TRUE(log.contains("test.platform.Echo has no constructor taking (int)"));

  EXPECT_EQ(JavaClass(kEchoClass).callStatic<int32_t>("twice", 21), 42);
  // Static members can also be reached through an instance, and the call ends at the same statics
  // object as through JavaClass.
  EXPECT_EQ(greeted.callStatic<int32_t>("twice", -4), -8);
  EXPECT_EQ(greeted.getStatic<int32_t>("VERSION"), 3);

  JavaObject activity = currentActivity();
  ASSERT_FALSE(activity.isNull());
  EXPECT_EQ(activity.className(), kJavaActivityClass);
  EXPECT_EQ(activity, currentActivity());
}

TEST_F(JavaBridge, BoxedValuesComeBackAsTheyWent) {
  JavaObject obj(kEchoClass);
  auto proxy = std::make_shared<RecordingProxy>();
  // One or more values of each kind. The long is 2 to the power of 40, which does not fit in 32
  // bits, so a detour through int would show. The strings cover non-ASCII text, a line break,
  // quotes and the empty string.
  const std::vector<JavaValue> values = {true,  false,       int32_t(-7),     int64_t(1) << 40, 2.5f,  0.1,
                                         "lev", std::string("车票\n\"quoted\""), "", obj,      proxy};
  for (const JavaValue& v : values) {
    JavaValue back = obj.call<JavaValue>("echo", v);
    EXPECT_EQ(back, v) << v.debugString();
    // Compared apart from the value, so that a number coming back in another numeric kind is
    // reported as such.
    EXPECT_EQ(back.kind(), v.kind()) << v.debugString();
  }
  EXPECT_TRUE(obj.call<JavaValue>("echo", nullptr).isNull());

  EXPECT_EQ(obj.call<bool>("echo", true), true);
  EXPECT_EQ(obj.call<int32_t>("echo", 7), 7);
  EXPECT_EQ(obj.call<int64_t>("echo", int64_t(-3)), -3);
  EXPECT_EQ(obj.call<float>("echo", 0.25f), 0.25f);
  EXPECT_EQ(obj.call<double>("echo", 1e300), 1e300);
  EXPECT_EQ(obj.call<std::string>("echo", "gt_init_info"), "gt_init_info");
  EXPECT_EQ(obj.call<JavaObject>("echo", obj), obj);
  EXPECT_EQ(obj.call<std::shared_ptr<JavaProxy>>("echo", proxy), proxy);
  EXPECT_EQ(obj.call<std::string>("concat", "lev", 12), "lev12");
  EXPECT_EQ(obj.call<std::string>("echo", nullptr), "");  // a null String reads as empty, quietly
  // Has to stand before the mismatched read below, which does write to the log.
  EXPECT_TRUE(log.lines().empty());

  // The bridge does not parse text: a String read as int gives 0 and an error, even when it holds
  // digits.
  EXPECT_EQ(obj.call<int32_t>("echo", "12"), 0);
  EXPECT_TRUE(log.contains("test.platform.Echo.echo gave String, read as int"));
}

TEST_F(JavaBridge, AnUnknownClassGivesANullObjectAndSaysSo) {
  JavaObject missing("com.example.NoSuchClass");
  EXPECT_TRUE(missing.isNull());
  // The null object keeps the name it was asked for, so that later errors can say which class was
  // meant.
  EXPECT_EQ(missing.className(), "com.example.NoSuchClass");
  EXPECT_TRUE(log.contains("Java: class not found: com.example.NoSuchClass"));

  // A call on a null object returns the default of the requested type and logs the error, so the
  // caller gets 0 and not an exception.
  EXPECT_EQ(missing.call<int32_t>("count", 1), 0);
  EXPECT_TRUE(log.contains("call of count(int) on a null object of class com.example.NoSuchClass"));
  EXPECT_TRUE(JavaClass("com.example.NoSuchClass").isNull());
  EXPECT_TRUE(JavaClass("com.example.NoSuchClass").getStatic<JavaObject>("currentActivity").isNull());
}

TEST_F(JavaBridge, AnUnknownMethodOrWrongArgumentKindsAreLoggedWithoutTheValues) {
  JavaObject obj(kEchoClass);

  obj.call("nosuch", 1, "secret-value-1");
  // The name exists but not for two ints, so the message lists the declared overload beside the
  // kinds that were passed.
  obj.call("concat", 1, 2);
  EXPECT_EQ(obj.call<int32_t>("fail"), 0);
  EXPECT_TRUE(obj.getValue("nofield").isNull());
  JavaClass(kEchoClass).callStatic("twice", "x");

  EXPECT_TRUE(log.contains("test.platform.Echo has no method nosuch(int, String)"));
  EXPECT_TRUE(log.contains("has no method concat(int, int); declared: concat(String, int)"));
  EXPECT_TRUE(log.contains("test.platform.Echo.fail threw: boom"));
  EXPECT_TRUE(log.contains("test.platform.Echo has no field nofield"));
  EXPECT_TRUE(log.contains("has no static method twice(String); declared: twice(int)"));
  // Messages describe arguments by kind only, which keeps values such as credentials out of the
  // log.
  EXPECT_FALSE(log.contains("secret-value-1"));
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
}

TEST_F(JavaBridge, AProxyReceivesInterfaceCallsOnTheCallersThreadAndRejectsWhatTheInterfaceLacks) {
  struct Verified {
    bool verified = false;
    float amount = 0;
    std::string name;
    std::thread::id thread;
  };
  // Shared with the handler, which keeps its own reference to it. The SDK thread writes it and the
  // test reads it only after the join, so no lock is needed.
  auto got = std::make_shared<Verified>();
  // The handler form; a game class would more often derive and use on().
  auto proxy = std::make_shared<JavaProxy>(
      std::string(kCallbackInterface),
      [got](std::string_view method, const JavaArgs& a) -> std::optional<JavaValue> {
        // The three outcomes of a handler: nullopt for a method it does not handle, an exception,
        // which the proxy catches and logs, and a value for a handled call.
        if (method == "onUserAgree") return std::nullopt;
        if (method == "onVideoError") throw std::runtime_error("handler failed");
        *got = {a[0].as<bool>(), a[1].as<float>(), a[2].as<std::string>(), std::this_thread::get_id()};
        return JavaValue{};
      });

  std::thread sdk([&] { proxy->call("onRewardVerify", true, 1.5f, "coin"); });
  sdk.join();
  EXPECT_TRUE(got->verified);
  EXPECT_EQ(got->amount, 1.5f);
  EXPECT_EQ(got->name, "coin");
  EXPECT_NE(got->thread, std::this_thread::get_id());

  *got = {};
  // The first argument should be a boolean, so the proxy must reject the call before the handler
  // runs. The name staying empty below shows that it did, as the handler would have set it to
  // "coin".
  proxy->call("onRewardVerify", "yes", 1.5f, "coin");
  proxy->call("onRewardVerfy", true, 1.5f, "coin");
  proxy->call("onUserAgree");
  proxy->call("onVideoError");
  EXPECT_EQ(got->name, "");
  EXPECT_TRUE(log.contains(
      "PalluZtrCallBack has no method onRewardVerify(String, float, String); declared: "
      "onRewardVerify(boolean, float, String)"));
  EXPECT_TRUE(log.contains("PalluZtrCallBack has no method onRewardVerfy(boolean, float, String)"));
  EXPECT_TRUE(log.contains("proxy of com.example.palluzentra.PalluZtrCallBack does not handle onUserAgree()"));
  EXPECT_TRUE(log.contains("PalluZtrCallBack.onVideoError threw: handler failed"));

  // An unknown interface is reported as soon as the proxy is built, before any call is made on it.
  JavaProxy stray("com.example.NoSuchInterface");
  EXPECT_TRUE(log.contains("Java: interface not found: com.example.NoSuchInterface"));
}

// ---- desktop SDK -------------------------------------------------------------------------------

class DesktopSdk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testDir();
    // With adSeconds at 0 a simulated ad runs through without a wait. Tests that need an ad to
    // stay open set their own value.
    useSettings(DesktopSdkSettings{.adSeconds = 0});
  }
  // The setup outlives the fixture, so it is reset here. Otherwise later tests would inherit this
  // folder, clock and settings.
  void TearDown() override { desktop_sdk::setup({}); }

  void useSettings(std::optional<DesktopSdkSettings> settings) {
    // Passing nullopt for the settings makes the SDK read sdk.json from the folder. The clock
    // stands still, so the time stamps in the analytics file can be compared exactly.
    desktop_sdk::setup({.dataFolder = dir, .settings = settings, .wallClock = [] {
                          return std::chrono::system_clock::time_point(1767225601234ms);  // 2026-01-01 00:00:01.234
                        }});
  }

  // A fresh SDK object, initialised; the init callbacks have arrived and are forgotten.
  JavaObject initialisedSdk() {
    JavaObject sdk(kUtilsClass);
    ztrInit(sdk, proxy);
    // This is the last callback of a successful start, so nothing from the start can arrive after
    // the clear and mix with what the test itself causes.
    EXPECT_TRUE(proxy->waitFor("onSDKInitSuccess"));
    proxy->clear();
    return sdk;
  }

  fs::path dir;
  std::shared_ptr<RecordingProxy> proxy = std::make_shared<RecordingProxy>();
  LogCapture log;
};

TEST_F(DesktopSdk, InitialisationCallsBackFromTheSdkThreadAndNeverShowsTheCredentials) {
  struct Case {
    DesktopSdkSettings settings;
    Strings callbacks;
  };
  const std::vector<Case> cases = {
      {{.adSeconds = 0}, {"onUserAgree", "onSDKInitSuccess"}},
      {{.initSucceeds = false, .userAgrees = false}, {"onError"}},
  };
  for (const Case& c : cases) {
    useSettings(c.settings);
    // A new recorder for each case keeps the callbacks of one start out of the next one's list.
    auto game = std::make_shared<RecordingProxy>();
    JavaObject sdk(kUtilsClass);
    ztrInit(sdk, game);
    sdk.call("putUserHeard", "app_id", "531960");
    sdk.call("snedUserHeard");
    ASSERT_TRUE(game->waitFor(c.callbacks.back()));
    EXPECT_EQ(game->methods(), c.callbacks);
    for (auto& r : game->received()) EXPECT_NE(r.thread, std::this_thread::get_id()) << r.method;
  }
  // The log gives the number of header fields and not their contents, and the loop below checks
  // that neither the config string nor the header value appears in any line.
  EXPECT_TRUE(log.contains("user header sent (1 field)"));
  for (const LogLine& line : log.lines()) {
    EXPECT_EQ(line.text.find(kConfigBlob), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("531960"), std::string::npos) << line.text;
  }
}

TEST_F(DesktopSdk, RewardedAdsReportTheirOutcomeOffTheMainThreadVerificationBeforeClose) {
  const Strings played = {"onRewardVideoAdLoad", "onRewardVideoCached", "onRewardedAdShow",
                          "onVideoComplete",     "onRewardVerify",      "onRewardedAdClosed"};
  struct Case {
    const char* name;
    DesktopSdkSettings settings;
    Strings callbacks;
    // Empty when no verification is expected. argsOf also returns empty if the callback never
    // came, so one comparison covers both situations.
    std::optional<JavaArgs> verify;  // rewardVerify, rewardAmount, rewardName
  };
  const std::vector<Case> cases = {
      {"verified", {.rewardVerified = true, .adSeconds = 0}, played, JavaArgs{true, 1.0f, "reward"}},
      {"not verified", {.rewardVerified = false, .adSeconds = 0.01}, played, JavaArgs{false, 0.0f, ""}},
      {"error", {.adSeconds = 0, .fail = true}, {"onVideoError"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useSettings(c.settings);
    JavaObject sdk = initialisedSdk();
    sdk.call("showReardAd");
    ASSERT_TRUE(proxy->waitFor(c.callbacks.back()));
    // The full list is compared in order, so a missing, repeated or misplaced callback fails even
    // though the wait looks only for the last one.
    EXPECT_EQ(proxy->methods(), c.callbacks);
    EXPECT_EQ(proxy->argsOf("onRewardVerify"), c.verify);
    for (auto& r : proxy->received()) EXPECT_NE(r.thread, std::this_thread::get_id()) << r.method;
    proxy->clear();
  }
}

TEST_F(DesktopSdk, AnAdAskedForWhileOneIsPlayingIsRefusedAndOnDestroyDropsWhatIsPending) {
  // An hour-long ad stays open for the whole test, so the second request is certain to find it
  // playing.
  useSettings(DesktopSdkSettings{.adSeconds = 3600});
  JavaObject sdk = initialisedSdk();
  sdk.call("showReardAd");
  ASSERT_TRUE(proxy->waitFor("onRewardedAdShow"));
  sdk.call("showReardAd");
  EXPECT_TRUE(log.contains("showReardAd while a rewarded ad is playing: refused"));

  sdk.call("onDestroy");
  sdk.call("showReardAd");
  EXPECT_TRUE(log.contains("showReardAd before ZtrInit (or after onDestroy)"));
  sdk = JavaObject();  // would wait out the hour if the close were still pending
  // The first three callbacks are all there is: the refused request raises none, and the close
  // that onDestroy cancelled never arrives.
  EXPECT_EQ(proxy->methods(), (Strings{"onRewardVideoAdLoad", "onRewardVideoCached", "onRewardedAdShow"}));
}

TEST_F(DesktopSdk, AFrontEndThatShowsAdsDecidesHowTheyEnd) {
  // The window's dialog: the ad waits for the player, not for adSeconds.
  std::vector<DesktopAdShow> shown;
  auto withDialog = [&](DesktopSdkSettings settings) {
    // Starts from the current setup, so the folder and the clock stay and only the settings and
    // the ad display change.
    DesktopSdkSetup setup = desktop_sdk::currentSetup();
    setup.settings = settings;
    setup.showAd = [&](DesktopAdShow s) { shown.push_back(std::move(s)); };
    desktop_sdk::setup(setup);
  };
  withDialog({.adSeconds = 0});
  JavaObject sdk = initialisedSdk();

  sdk.call("showReardAd");
  // The list is read straight after the call, with no wait or lock, which relies on showAd running
  // inside the call on this thread.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, DesktopAdShow::Kind::Rewarded);
  ASSERT_TRUE(proxy->waitFor("onRewardedAdShow"));
  // With adSeconds at 0 an ad without a dialog would run on to its close by itself. The pause
  // gives such callbacks time to appear; a slow machine can hide one but cannot cause a false
  // failure.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(proxy->methods().size(), 3u) << "nothing more until the player is done";
  shown[0].finish(true);
  shown[0].finish(false);  // a second finish does nothing
  ASSERT_TRUE(proxy->waitFor("onRewardedAdClosed"));
  EXPECT_EQ(proxy->argsOf("onRewardVerify"), (JavaArgs{true, 1.0f, "reward"}));
  proxy->clear();

  // Closed early: the ad closes without a reward, and the next one may be shown.
  sdk.call("showReardAd");
  ASSERT_EQ(shown.size(), 2u);
  shown[1].finish(false);
  ASSERT_TRUE(proxy->waitFor("onRewardedAdClosed"));
  EXPECT_EQ(proxy->methods(), (Strings{"onRewardVideoAdLoad", "onRewardVideoCached", "onRewardedAdShow", "onRewardedAdClosed"}));
  proxy->clear();

  // A full-screen ad ends with its close either way; after the SDK object is gone a finish is
  // harmless.
  sdk.call("loadFullScreenAd", "slot", 1);
  // A full-screen ad is loaded first and shown once it is cached, unlike the rewarded ad, which
  // one call loads and shows.
  ASSERT_TRUE(proxy->waitFor("onFullVideoCached"));
  sdk.call("showFullScreenAd");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].kind, DesktopAdShow::Kind::FullScreen);
  shown[2].finish(false);
  ASSERT_TRUE(proxy->waitFor("onFullVideoAdClosed"));
  sdk.call("showReardAd");
  sdk = JavaObject();
  ASSERT_EQ(shown.size(), 4u);
  shown[3].finish(true);
}

TEST_F(DesktopSdk, TheGameMayReleaseTheSdkFromInsideOneOfItsCallbacks) {
  // The last reference to the SDK object is dropped on the SDK's own thread.
  struct Owner : JavaProxy {
    Owner() : JavaProxy(std::string(kCallbackInterface)) {
      // Holds the SDK thread until the test has dropped its own reference. Without this wait the
      // reference released in the next callback might not be the last one.
      on("onUserAgree", [this](const JavaArgs&) { mainReleased.get_future().wait(); });
      on("onSDKInitSuccess", [this](const JavaArgs&) {
        // Destroys the SDK object on its own thread. A destructor that simply joined that thread
        // would be waiting for itself.
        sdk = JavaObject();
        done.set_value();
      });
    }
    JavaObject sdk{kUtilsClass};
    std::promise<void> mainReleased, done;
  };
  auto owner = std::make_shared<Owner>();
  {
    JavaObject sdk = owner->sdk;
    ztrInit(sdk, owner);
  }
  // The local reference went with the block above, so the owner now holds the only one the test
  // knows of and the SDK thread may go on.
  owner->mainReleased.set_value();
  // The time limit turns a deadlock into a failure instead of a test run that never ends.
  EXPECT_EQ(owner->done.get_future().wait_for(20s), std::future_status::ready);
}

TEST_F(DesktopSdk, SettingsAreReadFromSdkJsonInTheDataFolder) {
  useSettings(std::nullopt);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // SDK reads it.
  std::ofstream(dir / "sdk.json") << R"({"rewardVerified": false, "adSeconds": 0})";
  JavaObject sdk = initialisedSdk();
  sdk.call("showReardAd");
  ASSERT_TRUE(proxy->waitFor("onRewardedAdClosed"));
  EXPECT_EQ(proxy->argsOf("onRewardVerify"), (JavaArgs{false, 0.0f, ""}));
}

TEST_F(DesktopSdk, TheSimulatedAdNetworksSettingsSitInTheSameFile) {
  useSettings(std::nullopt);
  std::ofstream(dir / "sdk.json") << R"({"fillRate": 0.25, "loadSeconds": 3, "adSeconds": 1})";
  DesktopSdkSettings s = desktop_sdk::currentSettings();
  EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.loadSeconds, 3);
  EXPECT_DOUBLE_EQ(s.adSeconds, 1);
  EXPECT_FALSE(log.contains("unknown setting"));
}

TEST_F(DesktopSdk, AnUnusableSettingsFileGivesTheDefaultsAndAClearError) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"({"adSeconds": "two"})", "\"adSeconds\" must be a number of seconds"},
      {R"({"adSeconds": -1})", "\"adSeconds\" must be a number of seconds"},
      {R"({"fail": 1})", "\"fail\" must be true or false"},
      {R"({"fillRate": 1.5})", "\"fillRate\" must be a number from 0 to 1"},
      {R"({"loadSeconds": "soon"})", "\"loadSeconds\" must be a number of seconds"},
      {R"({"rewardVerified": false,)", "malformed JSON"},
      {R"([true])", "expected an object of settings"},
  };
  fs::path file = dir / "sdk.json";
  for (const Case& c : cases) {
    log.clear();
    std::ofstream(file, std::ios::trunc) << c.text;
    DesktopSdkSettings s = DesktopSdkSettings::load(file);
    // Bad content leaves the defaults in place. The cut-off file sets rewardVerified to false
    // before its syntax error, yet true is expected, so nothing from a malformed file may be kept.
    EXPECT_TRUE(s.rewardVerified) << c.text;
    EXPECT_EQ(s.adSeconds, 2.0) << c.text;
    EXPECT_TRUE(log.contains(file.string())) << c.text;
    EXPECT_TRUE(log.contains(c.error)) << c.text;
  }

  log.clear();
  // An unknown key is milder than a wrong value: it is skipped with a message, and the valid
  // settings beside it still apply.
  std::ofstream(file, std::ios::trunc) << R"({"adSecond": 5, "fail": true})";
  DesktopSdkSettings s = DesktopSdkSettings::load(file);
  EXPECT_TRUE(s.fail);
  EXPECT_EQ(s.adSeconds, 2.0);
  EXPECT_TRUE(log.contains("unknown setting \"adSecond\" ignored"));
}

TEST_F(DesktopSdk, EveryAnalyticsEventIsAppendedAsOneJsonLine) {
  fs::path file = dir / "analytics.jsonl";
  // A line from an earlier run has to survive, which shows that the file is appended to and not
  // overwritten.
  std::ofstream(file) << R"({"event":"gt_earlier","params":{},"time":"2025-12-31T23:59:59.000Z"})" << '\n';

  JavaObject sdk = initialisedSdk();
  sdk.call("putCustomeEvent", "lev", "12");
  sdk.call("sendCustomeEvent", "gt_Lobby_food");
  // Parameters collect until the next event is sent and are then used up. This event carries only
  // its own empty value, and the one after it carries none.
  sdk.call("putCustomeEvent", "lev", "");
  sdk.call("sendCustomeEvent", "gt_thief");
  sdk.call("sendCustomeEvent", "gt_no_params");
  sdk.call("putCustomeEvent", "start", "0");
  sdk.call("putCustomeEvent", "lev", "车票\n\"1\"");
  sdk.call("sendCustomeEvent", "gt_Animation");
  // A second SDK object, for which ZtrInit was never called, still adds to the same file.
  JavaObject(kUtilsClass).call("sendCustomeEvent", "gt_second_object");

  Strings lines = readLines(file);
  // The earlier line plus five events. The line break inside one value must be escaped, or it
  // would split its event and the count would be higher.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "gt_earlier");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"gt_Lobby_food", R"({"lev":"12"})"},
      {"gt_thief", R"({"lev":""})"},
      {"gt_no_params", R"({})"},
      {"gt_Animation", R"({"start":"0","lev":"车票\n\"1\""})"},
      {"gt_second_object", R"({})"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(lines[i + 1]);
    // The ordered type keeps the keys as written, so "start" stays before "lev". Plain
    // nlohmann::json sorts its keys and would hide a change in the order.
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(lines[i + 1]);
    EXPECT_EQ(line["event"], expected[i].first);
    EXPECT_EQ(line["params"].dump(), expected[i].second);
    EXPECT_EQ(line["time"], "2026-01-01T00:00:01.234Z");
  }
  EXPECT_EQ(readAll(file).find(kConfigBlob), std::string::npos);
}

TEST_F(DesktopSdk, ParametersPutOnOneThreadGoWithTheEventSentOnThatThread) {
  JavaObject sdk = initialisedSdk();
  // Still waiting on this thread while the other one sends its event. With one shared list, the
  // first event would take this parameter too and the second would have none.
  sdk.call("putCustomeEvent", "lev", "5");
  std::thread callbackThread([&] {
    sdk.call("putCustomeEvent", "arms", "0");
    sdk.call("sendCustomeEvent", "gt_init_info");
  });
  // Joining before the next send settles the order of the two lines in the file.
  callbackThread.join();
  sdk.call("sendCustomeEvent", "gt_SignIn");

  Strings lines = readLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["params"].dump(), R"({"arms":"0"})");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["params"].dump(), R"({"lev":"5"})");
}

// ---- the scripted fake -------------------------------------------------------------------------

TEST_F(DesktopSdk, TheFakeRecordsEveryCallAndDeliversCallbacksStepByStep) {
  {
    // Takes over the SDK's class name for as long as it exists, so the SDK object has to be
    // created inside this block to reach the fake.
    FakePublisherSdk fake;
    EXPECT_FALSE(fake.deliver("onSDKInitSuccess"));
    EXPECT_TRUE(log.contains("cannot deliver onSDKInitSuccess: ZtrInit has not been called"));
    // The script runs as part of the recorded call, so the callback has already been delivered
    // when ZtrInit returns.
    fake.onCall("ZtrInit", [](FakePublisherSdk& f, const FakePublisherSdk::Call&) { f.deliver("onUserAgree"); });

    JavaObject sdk(kUtilsClass);
    ztrInit(sdk, proxy);
    sdk.call("putCustomeEvent", "lev", "0");
    sdk.call("sendCustomeEvent", "gt_ad_show");
    sdk.call("showReardAd");
    // A call with the wrong arguments is reported as an error but still recorded, so the count
    // below is 2.
    sdk.call("showReardAd", 1);

    EXPECT_EQ(fake.methods(),
              (Strings{"ZtrInit", "putCustomeEvent", "sendCustomeEvent", "showReardAd", "showReardAd"}));
    EXPECT_EQ(fake.count("showReardAd"), 2u);
    EXPECT_EQ(fake.last("putCustomeEvent")->args, (JavaArgs{"lev", "0"}));
    EXPECT_EQ(fake.last("ZtrInit")->args[1], JavaValue(kConfigBlob));
    EXPECT_TRUE(log.contains("PalluZtrUtils has no method showReardAd(int); declared: showReardAd()"));
    EXPECT_EQ(fake.callback(), proxy);
    EXPECT_EQ(proxy->methods(), Strings{"onUserAgree"});  // only what the script delivered

    EXPECT_TRUE(fake.deliverFromThread("onRewardVerify", true, 1.0f, "coin"));
    EXPECT_TRUE(fake.deliver("onRewardedAdClosed"));
    // Read with no wait, so deliverFromThread has to return only after the callback has run on its
    // own thread. Plain deliver runs it on the caller's.
    auto got = proxy->received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].method, "onRewardVerify");
    EXPECT_EQ(got[1].args, (JavaArgs{true, 1.0f, "coin"}));
    EXPECT_NE(got[1].thread, std::this_thread::get_id());
    EXPECT_EQ(got[2].method, "onRewardedAdClosed");
    EXPECT_EQ(got[2].thread, std::this_thread::get_id());
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
  }
  // Uninstalled: the desktop SDK serves the class name again.
  JavaObject(kUtilsClass).call("sendCustomeEvent", "gt_after_fake");
  EXPECT_EQ(readLines(dir / "analytics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace engine
