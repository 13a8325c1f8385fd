/*
 * Drives one ad through loading, playing, closing and reloading, with load state and play state
 * kept apart so a successor can load while an ad is on screen. Load() and Play() change the state
 * before calling the network's __LoadInner or __PlayInner, and the answers return through the
 * Report* methods, which post to the main thread and act only if the object still exists. Closing
 * queues the next Load() in a DalayDo, which advances only when __OnUpdate is called.
 */
#include "framework/ads/ad_base.h"

#include "engine/world.h"
#include "framework/ads/ad_mgr.h"
#include "framework/ads/m_synchronization_context.h"

namespace VURovev::AD {

double ADRealtime() {
  engine::World* w = engine::World::current();
  return w ? w->realtime() : 0;
}

double ADGameTime() {
  engine::World* w = engine::World::current();
  return w ? w->time() : 0;
}

// OnUpdata counts before it compares, so f = 3 runs in the third pass, and f = 0 runs in the first
// just as f = 1 does.
void DalayDo::DoFrame(int f, std::function<void()> a) { items.push_back({0, std::move(a), 0, 0, f}); }

// Due on the scaled clock: queued at game time 20 with s = 0.5, it runs in the first pass later
// than 20.5, and a time scale of 0 holds it back.
void DalayDo::DoSecond(float s, std::function<void()> a) {
  items.push_back({1, std::move(a), ADGameTime() + s, 0, 0});
}

void DalayDo::OnUpdata() {
  for (size_t i = 0; i < items.size();) {
    DoItem& item = items[i];
    bool due = false;
    if (item.type == 0) {
      item.int0 += 1;
      due = item.int0 >= item.int1;
    } else if (item.type == 1) {
      due = ADGameTime() > item.float0;
    }
    if (!due) {
      ++i;
      continue;
    }
    // Out of the list first: the action may add items.
    std::function<void()> act = std::move(item.OnDo);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    if (act) act();
  }
}

void ADBase::Bind(ADMgr* mgr, ADConfig::ADStruct* cfg) {
  m_mgr = mgr;
  m_cfg = cfg;
  unitId_ = cfg ? cfg->adUnitId : std::string();
}

void ADBase::Detach() {
  // No longer bound to a network: whatever it had loaded cannot be shown any more.
  m_mgr = nullptr;
  m_cfg = nullptr;
  if (loadstate == LoadStateTypt::LoadOver) loadstate = LoadStateTypt::NoFile;
}

void ADBase::SendStatistic(int state) {
  if (m_mgr) m_mgr->SendStatistic(state, type_, unitId_);
}

void ADBase::__OnLoad() {
  dalaydo = std::make_unique<DalayDo>();
  __OnLoadBefore();
  Load();
}

void ADBase::__OnUpdate() {
  if (dalaydo) dalaydo->OnUpdata();
  // Measured in real time, so it runs out even at time scale 0: a load begun at 100 is given up in
  // the first update after 700.
  if (loadstate == LoadStateTypt::Loading && ADRealtime() > loadTimer) {
    // A load the network never ended: given up, and the waiting rule is told so.
    loadstate = LoadStateTypt::NoFile;
    if (!IsPlaying() && OnLoadOverCall) OnLoadOverCall(*this, kLoadTimedOut);
  }
}

void ADBase::__OnUnLoad() {
  if (m_cfg) m_cfg->used = false;
}

void ADBase::Load() {
  if (!m_mgr) return;  // unloaded or dropped by its manager
  switch (loadstate) {
    case LoadStateTypt::NoFile:
      // The start is counted before the network is asked, so that a network answering at once
      // cannot have its success counted ahead of the start.
      loadstate = LoadStateTypt::Loading;
      loadTimer = ADRealtime() + LoadOutTime;
      SendStatistic(0);
      __LoadInner();
      break;
    case LoadStateTypt::LoadOver:
      if (OnLoadOverCall) OnLoadOverCall(*this, std::string());
      break;
    case LoadStateTypt::Loading:
      break;
  }
}

void ADBase::Play() {
  if (!m_mgr) return;
  if (loadstate != LoadStateTypt::LoadOver) return;
  // The loaded ad is spent before the network is called, so Load() can fetch a successor during
  // play and a second Play() stops at the check above.
  loadstate = LoadStateTypt::NoFile;
  playstate = PlayStateTypt::Playing;
  SendStatistic(2);
  __PlayInner();
}

void ADBase::OnLoadOver(const std::string& error) {
  if (error.empty()) {
    loadstate = LoadStateTypt::LoadOver;
    SendStatistic(1);
  } else {
    loadstate = LoadStateTypt::NoFile;
  }
  if (!IsPlaying() && OnLoadOverCall) OnLoadOverCall(*this, error);
}

void ADBase::OnClose() {
  playstate = PlayStateTypt::NoPlay;
  if (!dalaydo) dalaydo = std::make_unique<DalayDo>();
  // Weak, because the queue belongs to this object: a strong pointer stored in it would keep the
  // object alive through itself.
  std::weak_ptr<ADBase> self = weak_from_this();
  dalaydo->DoSecond(0.5f, [self] {
    if (auto ad = self.lock()) ad->Load();
  });
}

// An empty error means success to __SendResult, so a failure that comes without text is given one.
void ADBase::OnShowFail(const std::string& error) {
  playstate = PlayStateTypt::NoPlay;
  __SendResult(error.empty() ? std::string("ShowFail") : error);
}

void ADBase::__SendResult(const std::string& error) {
  if (error.empty()) SendStatistic(3);
  std::weak_ptr<ADBase> self = weak_from_this();
  MSynchronizationContext::Instance().Post([self, error] {
    auto ad = self.lock();
    if (ad && ad->OnResult) {
      auto call = ad->OnResult;  // the handler may replace itself
      call(error);
    }
  });
}

// The object must be owned by a shared_ptr; otherwise lock() yields null and fn is never run.
void ADBase::onMainThread(std::function<void(ADBase&)> fn) {
  std::weak_ptr<ADBase> self = weak_from_this();
  MSynchronizationContext::Instance().Post([self, fn = std::move(fn)] {
    if (auto ad = self.lock()) fn(*ad);
  });
}

void ADBase::ReportLoadOver(std::string error) {
  onMainThread([error = std::move(error)](ADBase& ad) {
    // A late answer to a load that was already given up, or to no load at all, changes nothing.
    if (ad.loadstate != LoadStateTypt::Loading) return;
    ad.OnLoadOver(error);
  });
}

void ADBase::ReportShow() {
  onMainThread([](ADBase& ad) {
    if (ad.IsPlaying()) ad.OnShow();
  });
}

void ADBase::ReportShowFail(std::string error) {
  onMainThread([error = std::move(error)](ADBase& ad) {
    if (ad.IsPlaying()) ad.OnShowFail(error);
  });
}

void ADBase::ReportClose() {
  onMainThread([](ADBase& ad) { ad.OnClose(); });
}

void ADRewardedVideo::PlayResult(bool complete) {
  std::weak_ptr<ADBase> self = weak_from_this();
  MSynchronizationContext::Instance().Post([self, complete] {
    if (auto ad = std::static_pointer_cast<ADRewardedVideo>(self.lock()))
      if (ad->IsPlaying()) ad->_complete = complete;
  });
}

// The play check makes a repeated close yield one result. _complete is cleared after it is read,
// so a reward does not carry over to the next play.
void ADRewardedVideo::OnClose() {
  if (!IsPlaying()) return;
  ADBase::OnClose();
  __SendResult(_complete ? std::string() : std::string("no play complete"));
  _complete = false;
}

void ADInterstitialVideo::OnClose() {
  if (!IsPlaying()) return;
  ADBase::OnClose();
  __SendResult(std::string());
}

void ADInterstitial::PlayResult(bool complete) {
  std::weak_ptr<ADBase> self = weak_from_this();
  MSynchronizationContext::Instance().Post([self, complete] {
    if (auto ad = std::static_pointer_cast<ADInterstitial>(self.lock())) ad->_complete = complete;
  });
}

void ADInterstitial::OnClose() {
  if (!IsPlaying()) return;
  ADBase::OnClose();
  __SendResult(std::string());
}

void ADRefreshing::__OnUpdate() {
  ADBase::__OnUpdate();
  if (IsPlaying() && ADRealtime() > swithTimer) {
    // Disarmed so that one Load() is made rather than one a frame; a successful load during play
    // arms it again. It starts at 0, so the first play finds it already expired.
    swithTimer = std::numeric_limits<double>::max();
    Load();
  }
}

void ADRefreshing::OnLoadOver(const std::string& error) {
  // The base goes first: it sets LoadOver, without which the Play() in RefreshAD would return at
  // once.
  ADBase::OnLoadOver(error);
  if (IsPlaying() && error.empty()) {
    swithTimer = ADRealtime() + minSwithDur;
    RefreshAD();
  }
}

void ADRefreshing::OnClose() {
  if (!IsPlaying()) return;
  ADBase::OnClose();
  __SendResult(std::string());
}

void ADRefreshing::OnShow() { __SendResult(std::string()); }

}  // namespace VURovev::AD
