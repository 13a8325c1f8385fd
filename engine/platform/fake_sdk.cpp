/*
 * Plays the publisher SDK for a test, which can inspect the game's calls and send callbacks of its
 * own. While a FakePublisherSdk is registered, the class registry hands out FakeUtils objects in
 * place of an earlier implementation, and these share one mutex-guarded Shared with the fake. A
 * call is recorded first, then answered by the reply set through onCall, if any. ZtrInit stores
 * the game's proxy, which the deliver methods need.
 */
#include "engine/platform/fake_sdk.h"

#include <map>
#include <mutex>

#include "engine/internal/java_classes.h"
#include "engine/log.h"
#include "engine/platform/publisher_sdk.h"

namespace engine {

// Owned jointly by the fake and its FakeUtils objects, because the game may keep an SDK object
// after the fake is gone.
struct FakePublisherSdk::Shared {
  mutable std::mutex mutex;
  std::vector<Call> calls;
  std::shared_ptr<JavaProxy> callback;
  std::map<std::string, std::function<void(FakePublisherSdk&, const Call&)>, std::less<>> replies;
  FakePublisherSdk* owner = nullptr;  // null once the fake is gone
};

namespace {
class FakeUtils final : public JavaInstance {
 public:
  explicit FakeUtils(std::shared_ptr<FakePublisherSdk::Shared> shared) : shared_(std::move(shared)) {}

  // A call that matches no signature is recorded too, so a test can see it, but it returns nullopt
  // and triggers no reply.
  std::optional<JavaValue> invoke(std::string_view method, const JavaArgs& args) override {
    const JavaMethodSig* sig = publisher_sdk::findUtilsMethod(method);
    bool accepted = sig && sig->accepts(args);
    FakePublisherSdk::Call call{std::string(method), args, std::this_thread::get_id()};
    std::function<void(FakePublisherSdk&, const FakePublisherSdk::Call&)> reply;
    FakePublisherSdk* owner;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->calls.push_back(call);
      if (accepted && method == "ZtrInit") shared_->callback = args[6].as<std::shared_ptr<JavaProxy>>();
      if (auto it = shared_->replies.find(method); it != shared_->replies.end()) reply = it->second;
      owner = shared_->owner;
    }
    if (!accepted) return std::nullopt;
    // Runs unlocked, because a reply may call deliverWith, which takes the same mutex through
    // callback().
    if (reply && owner) reply(*owner, call);
    return JavaValue{};
  }

  std::vector<std::string> overloads(std::string_view method) const override {
    if (const JavaMethodSig* sig = publisher_sdk::findUtilsMethod(method)) return {sig->text()};
    return {};
  }

 private:
  std::shared_ptr<FakePublisherSdk::Shared> shared_;
};
}  // namespace

FakePublisherSdk::FakePublisherSdk() : shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  registration_ = javaClasses().add(
      std::string(publisher_sdk::kUtilsClass),
      {[shared = shared_](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
         if (!args.empty()) return nullptr;
         return std::make_shared<FakeUtils>(shared);
       },
       nullptr});
}

FakePublisherSdk::~FakePublisherSdk() {
  // Released first, so lookups stop finding this fake. Existing FakeUtils objects go on recording
  // but find no owner and no reply.
  registration_.release();
  std::lock_guard lock(shared_->mutex);
  shared_->owner = nullptr;
  shared_->replies.clear();
}

std::vector<FakePublisherSdk::Call> FakePublisherSdk::calls() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->calls;
}

std::vector<std::string> FakePublisherSdk::methods() const {
  std::lock_guard lock(shared_->mutex);
  std::vector<std::string> out;
  for (const Call& c : shared_->calls) out.push_back(c.method);
  return out;
}

size_t FakePublisherSdk::count(std::string_view method) const {
  std::lock_guard lock(shared_->mutex);
  size_t n = 0;
  for (const Call& c : shared_->calls) n += c.method == method;
  return n;
}

std::optional<FakePublisherSdk::Call> FakePublisherSdk::last(std::string_view method) const {
  std::lock_guard lock(shared_->mutex);
  for (auto it = shared_->calls.rbegin(); it != shared_->calls.rend(); ++it)
    if (it->method == method) return *it;
  return std::nullopt;
}

// The proxy and the replies stay, so a test can get through ZtrInit, clear, and check what
// follows.
void FakePublisherSdk::clearCalls() {
  std::lock_guard lock(shared_->mutex);
  shared_->calls.clear();
}

// A second reply for a method replaces the first; an empty function switches it off.
void FakePublisherSdk::onCall(std::string method, std::function<void(FakePublisherSdk&, const Call&)> reply) {
  std::lock_guard lock(shared_->mutex);
  shared_->replies[std::move(method)] = std::move(reply);
}

std::shared_ptr<JavaProxy> FakePublisherSdk::callback() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->callback;
}

// Calls the game on the current thread with the mutex free. True means a proxy was there, not that
// it handled the method.
bool FakePublisherSdk::deliverWith(std::string_view method, const JavaArgs& args) {
  std::shared_ptr<JavaProxy> proxy = callback();
  if (!proxy) {
    log::error("fake publisher SDK: cannot deliver " + std::string(method) + ": ZtrInit has not been called");
    return false;
  }
  proxy->invoke(method, args);
  return true;
}

bool FakePublisherSdk::deliverWithFromThread(std::string_view method, const JavaArgs& args) {
  bool delivered = false;
  std::thread sdkThread([&] { delivered = deliverWith(method, args); });
  // Joining keeps the captured references valid and makes `delivered` ready to read. A callback
  // that waits for the calling thread would hang here.
  sdkThread.join();
  return delivered;
}

}  // namespace engine
