/*
 * Registers a manager class and five ad classes for one network, all sharing a State with the
 * ScriptedAdNetwork that made them. Ads made through those classes list themselves there and log
 * their load and play requests; the control methods then look an ad up by unit and report through
 * it. The State is held by shared pointer, so managers and ads that outlive the network object can
 * still use it, but find a null owner and stop answering by themselves.
 */
#include "framework/ads/scripted_ad_network.h"

#include <algorithm>

#include "framework/ads/ad_mgr.h"
#include "framework/ads/network_ad.h"

namespace VURovev::AD {

struct ScriptedAdNetwork::State {
  mutable std::mutex mutex;
  ScriptedAdNetwork* owner = nullptr;  // read on the main thread only
  std::vector<Call> calls;
  // In order of listing. The weak pointers keep no ad alive; expired entries stay and are skipped
  // by ad().
  std::vector<std::weak_ptr<ADBase>> ads;

  void record(std::string what, const std::string& unit) {
    std::lock_guard lock(mutex);
    calls.push_back({std::move(what), unit});
  }
};

namespace {

class ScriptedMgr final : public ADMgr {
 public:
  explicit ScriptedMgr(std::shared_ptr<ScriptedAdNetwork::State> s) : state(std::move(s)) {}
  void OnLoadCfg() override {
    adconfig.reset();
    if (state->owner) adconfig = std::make_unique<ADConfigAsset>(state->owner->table);
  }
  std::shared_ptr<ScriptedAdNetwork::State> state;
};

template <class Kind>
class ScriptedAd final : public Kind {
 public:
  explicit ScriptedAd(std::shared_ptr<ScriptedAdNetwork::State> s) : state(std::move(s)) {}

 protected:
  // An ad must already be owned by a shared_ptr here, or weak_from_this yields an empty pointer
  // and ad() can't find it.
  void __OnLoadBefore() override {
    std::lock_guard lock(state->mutex);
    state->ads.push_back(this->weak_from_this());
  }
  void __LoadInner() override {
    // Logged before the automatic answer, so the call is already on record when the report takes
    // effect.
    state->record("load", this->Id());
    if (state->owner && state->owner->autoLoad) this->ReportLoadOver(*state->owner->autoLoad);
  }
  void __PlayInner() override {
    state->record("play", this->Id());
    if (state->owner && state->owner->autoShow) this->ReportShow();
  }
  std::shared_ptr<ScriptedAdNetwork::State> state;
};

}  // namespace

ScriptedAdNetwork::ScriptedAdNetwork(ADMgrType network) : network_(network), state_(std::make_shared<State>()) {
  state_->owner = this;
  // The factories capture the shared state instead of this, so what they make doesn't depend on
  // this object's lifetime.
  auto s = state_;
  // Has to be the first registration, because removeManagerClass releases the front one.
  registrations_.push_back(
      adMgrClasses().add(ADMgr::ManagerClassName(network), [s] { return std::make_unique<ScriptedMgr>(s); }));
  for (auto& r : RegisterAdKinds<ScriptedAd>(
           network, [s]<class T>() -> std::unique_ptr<ADBase> { return std::make_unique<T>(s); }))
    registrations_.push_back(std::move(r));
}

ScriptedAdNetwork::~ScriptedAdNetwork() {
  {
    std::lock_guard lock(state_->mutex);
    state_->owner = nullptr;
  }
  registrations_.clear();
}

void ScriptedAdNetwork::removeManagerClass() {
  // The released entry stays in the vector, so a second call addresses the manager again and not
  // an ad class.
  if (!registrations_.empty()) registrations_.front().release();
}

std::vector<ScriptedAdNetwork::Call> ScriptedAdNetwork::calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

void ScriptedAdNetwork::clearCalls() {
  std::lock_guard lock(state_->mutex);
  state_->calls.clear();
}

size_t ScriptedAdNetwork::count(const std::string& what, const std::string& unit) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<size_t>(std::count(state_->calls.begin(), state_->calls.end(), Call{what, unit}));
}

std::shared_ptr<ADBase> ScriptedAdNetwork::ad(const std::string& unit) const {
  std::lock_guard lock(state_->mutex);
  // Goes backwards so that the newest ad wins when several share a unit; ads without a manager are
  // passed over.
  for (auto it = state_->ads.rbegin(); it != state_->ads.rend(); ++it)
    if (auto a = it->lock(); a && a->Id() == unit && a->Manager()) return a;
  return nullptr;
}

bool ScriptedAdNetwork::finishLoad(const std::string& unit, const std::string& error) {
  // ad() has released the mutex by now. The report may lead to another recorded call, which would
  // deadlock if the lock were still held.
  auto a = ad(unit);
  if (a) a->ReportLoadOver(error);
  return a != nullptr;
}

bool ScriptedAdNetwork::show(const std::string& unit) {
  auto a = ad(unit);
  if (a) a->ReportShow();
  return a != nullptr;
}

bool ScriptedAdNetwork::showFail(const std::string& unit, const std::string& error) {
  auto a = ad(unit);
  if (a) a->ReportShowFail(error);
  return a != nullptr;
}

bool ScriptedAdNetwork::reward(const std::string& unit) {
  auto a = ad(unit);
  if (!a) return false;
  // An ad that is neither of these kinds gets no result, yet the answer is true because it was
  // found.
  if (auto* rv = dynamic_cast<ADRewardedVideo*>(a.get()))
    rv->PlayResult(true);
  else if (auto* in = dynamic_cast<ADInterstitial*>(a.get()))
    in->PlayResult(true);
  return true;
}

bool ScriptedAdNetwork::close(const std::string& unit) {
  auto a = ad(unit);
  if (a) a->ReportClose();
  return a != nullptr;
}

}  // namespace VURovev::AD
