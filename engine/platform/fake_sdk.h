#pragma once
// A scripted publisher SDK for tests. While a FakePublisherSdk lives, new objects of
// "com.example.palluzentra.PalluZtrUtils" are the fake's: every call is recorded (method,
// arguments, calling thread), nothing is called back by itself, and the test delivers callbacks to
// the game's proxy step by step, on its own thread or from another one.
//
//   FakePublisherSdk sdk;
//   ... the game creates its bridge and calls ZtrInit ...
//   sdk.deliverFromThread("onSDKInitSuccess");
//   sdk.deliver("onRewardVerify", true, 1.0f, "coin");
//   EXPECT_EQ(sdk.count("showReardAd"), 1u);
//
// Calls outside the SDK's surface (an unknown method, wrong argument kinds) are recorded too and
// fail as they would on the phone: logged as "no method", result null.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/registration.h"
#include "engine/platform/java_bridge.h"

namespace engine {

class FakePublisherSdk {
 public:
  struct Call {
    std::string method;
    JavaArgs args;
    std::thread::id thread;
  };

  FakePublisherSdk();   // installs
  ~FakePublisherSdk();  // uninstalls; objects made meanwhile keep recording here
  FakePublisherSdk(const FakePublisherSdk&) = delete;
  FakePublisherSdk& operator=(const FakePublisherSdk&) = delete;

  std::vector<Call> calls() const;
  std::vector<std::string> methods() const;  // the called method names, in order
  size_t count(std::string_view method) const;
  std::optional<Call> last(std::string_view method) const;
  void clearCalls();
  // Runs `reply` (on the calling thread) after each recorded call of that method, e.g. to answer
  // ZtrInit with onSDKInitSuccess at once.
  void onCall(std::string method, std::function<void(FakePublisherSdk&, const Call&)> reply);

  // The callback proxy of the latest ZtrInit; null before.
  std::shared_ptr<JavaProxy> callback() const;

  // Delivers a callback to the proxy on this thread. False (and logged) when there is no proxy.
  template <class... A>
  bool deliver(std::string_view method, A&&... args) {
    return deliverWith(method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  // The same from a new thread, returning once the callback has run.
  template <class... A>
  bool deliverFromThread(std::string_view method, A&&... args) {
    return deliverWithFromThread(method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  bool deliverWith(std::string_view method, const JavaArgs& args);
  bool deliverWithFromThread(std::string_view method, const JavaArgs& args);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  Registration registration_;
};

}  // namespace engine
