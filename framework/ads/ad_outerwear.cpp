/*
 * Groups single ads into rules and chains rules into one sequence. ADRule hooks the callbacks of
 * its ads in Init, picks the ad to show as load results come in, and passes outcomes on under its
 * own id. ADPlayHelper listens to the center's results and starts the next agreed rule in its list
 * when one finishes. Init needs each wrapper's ADPlayer to be set already, and Play needs a load
 * that has succeeded.
 */
#include "framework/ads/ad_outerwear.h"

#include "framework/ads/ad_center.h"

namespace VURovev::AD {

std::shared_ptr<ADOuterwear> ADOuterwear::ForKind(ADType type) {
  switch (type) {
    case ADType::RewardedVideo: return std::make_shared<ADOuterwear_RewardedVideo>();
    case ADType::InterstitialVideo: return std::make_shared<ADOuterwear_InterstitialVideo>();
    case ADType::Interstitial: return std::make_shared<ADOuterwear_Interstitial>();
    case ADType::Native: return std::make_shared<ADOuterwear_Native>();
    case ADType::Banner: return std::make_shared<ADOuterwear_Banner>();
    default: return nullptr;
  }
}

void ADOuterwear_Native::Play() {
  if (auto* native = dynamic_cast<ADNative*>(ADPlayer.get())) {
    if (adcenter) native->windowParent = adcenter->Data_Transform;
    native->Play();
  } else {
    ADOuterwear::Play();
  }
}

void ADOuterwear_Native::Close() {
  if (auto* native = dynamic_cast<ADNative*>(ADPlayer.get())) native->Close();
}

void ADOuterwear_Banner::Play() { ADPlayer->Play(); }

void ADOuterwear_Banner::Close() {
  if (auto* banner = dynamic_cast<ADRefreshing*>(ADPlayer.get())) banner->Close();
}

void ADRule::Init() {
  for (const auto& ado : Ads) {
    // A strong pointer here would form a cycle, as the wrapper owns the ad that holds this
    // callback. The raw this is covered by Clear, which the destructor calls and which removes
    // both callbacks.
    std::weak_ptr<ADOuterwear> w = ado;
    ado->ADPlayer->OnLoadOverCall = [this, w](ADBase&, const std::string& error) {
      if (auto a = w.lock()) OnLoadOverCall(a, error);
    };
    ado->ADPlayer->OnResult = [this, w](const std::string& error) {
      if (auto a = w.lock()) OnResult(a, error);
    };
  }
}

void ADRule::Clear() {
  for (const auto& ado : Ads) {
    ado->ADPlayer->OnLoadOverCall = nullptr;
    ado->ADPlayer->OnResult = nullptr;
  }
  Ads.clear();
  loadcount = 0;
  isPlaying = false;
  // Here true means that no load is awaited, so OnLoadOverCall drops late results.
  loaded = true;
  cur.reset();
}

void ADRule::Load() {
  loaded = false;
  loadcount = 0;
  cur.reset();
  auto ads = Ads;  // a load result may rebuild the rules
  for (const auto& ado : ads) ado->ADPlayer->Load();
}

// The first success wins, and the loaded flag drops whatever follows. With three ads, a failure
// then a success reports success at the second result; three failures return silently at counts 1
// and 2 and report the third error.
void ADRule::OnLoadOverCall(const std::shared_ptr<ADOuterwear>& ado, const std::string& error) {
  if (loaded) return;
  loadcount += 1;
  if (error.empty()) {
    cur = ado;
  } else {
    if (loadcount < static_cast<int>(Ads.size())) return;
    cur.reset();
  }
  loaded = true;
  if (OnLoadResult) OnLoadResult(Id, error);
}

void ADRule::Play() {
  if (ADRealtime() < nextPlayTime) {
    if (OnPlayResult) OnPlayResult(Id, "ADRule In CD");
    return;
  }
  if (!cur || (!cur->CanPlay() && !cur->IsPlaying())) {
    // The chosen ad may have lost its load meanwhile (played through another rule, unloaded):
    // that is reported, never taken for a play.
    cur.reset();
    isPlaying = false;
    if (OnPlayResult) OnPlayResult(Id, "ADRule no load");
    return;
  }
  if (!cur->CanPlay()) {
    // Shown already (a banner or native ad on screen): nothing new to show.
    if (OnPlayResult) OnPlayResult(Id, "ADRule no load");
    return;
  }
  isPlaying = true;
  // The cool-down runs from the start of the play: with PlayDur 30, a play at 100 blocks calls
  // until 130, and one at exactly 130 passes the check. Refused attempts do not extend it.
  nextPlayTime = ADRealtime() + PlayDur;
  auto playing = cur;
  playing->Play();
}

void ADRule::OnResult(const std::shared_ptr<ADOuterwear>& ado, const std::string& error) {
  if (!cur || cur->Id != ado->Id) return;
  if (isPlaying) {
    if (!cur->IsPlaying()) {
      isPlaying = false;
      cur.reset();
    }
    if (OnPlayResult) OnPlayResult(Id, error);
  } else {
    // No play of this rule is under way, so the chosen ad is dropped without a report and the rule
    // needs a new Load.
    cur.reset();
  }
}

void ADRule::Close() {
  if (!cur) return;
  auto closing = cur;
  closing->Close();
  isPlaying = false;
  cur.reset();
}

std::shared_ptr<ADOuterwear> ADRule::GetCanUse() const {
  for (const auto& ado : Ads)
    if (ado->CanPlay()) return ado;
  return nullptr;
}

ADPlayHelper::ADPlayHelper(ADCenter& adcenter, std::vector<int> ruleids)
    : m_adcenter(&adcenter), centerAlive_(adcenter.Lifetime()), m_ruleids(std::move(ruleids)) {}

void ADPlayHelper::Load() {
  if (useing || centerAlive_.expired()) return;
  useing = true;
  // Both handlers are added before the loads start, so a result delivered inside Load is not
  // missed.
  loadHandler_ = m_adcenter->OnLoadResult.Add([this](int id, const std::string& e) { OnLoadResult(id, e); });
  resultHandler_ = m_adcenter->OnResult.Add([this](int id, const std::string& e) { OnResult(id, e); });
  auto ids = m_ruleids;
  for (int id : ids) m_adcenter->Load(id);
}

void ADPlayHelper::Play() {
  if (!m_ruleids.empty() && !centerAlive_.expired()) m_adcenter->Play(m_ruleids[0]);
}

void ADPlayHelper::Release() {
  if (!useing) return;
  useing = false;
  if (centerAlive_.expired()) return;
  m_adcenter->OnLoadResult.Remove(loadHandler_);
  m_adcenter->OnResult.Remove(resultHandler_);
}

void ADPlayHelper::OnLoadResult(int id, const std::string& error) {
  if (!useing || m_ruleids.empty()) return;
  if (id == m_ruleids[0]) OnLoadResult(error);
}

// Moves the chain on after a play. With rules 10, 20 and 30, a good result for 10 asks
// CheckToPlay(1), then CheckToPlay(2); if just the second agrees, 30 is played and its result ends
// the chain. An error from the first rule ends the chain with that error, while one from a
// follow-up is ignored and the chain goes on.
void ADPlayHelper::OnResult(int id, const std::string& error) {
  if (!useing) return;
  const int n = static_cast<int>(m_ruleids.size());
  for (int i = 0; i < n && useing; ++i) {
    if (m_ruleids[static_cast<size_t>(i)] != id) continue;
    if (i == 0 && !error.empty()) {
      OnPlayResult(error);
      return;
    }
    if (i > 0 && i == n - 1) {
      OnPlayResult(std::string());
      return;
    }
    int next = -1;
    for (int j = i + 1; j < n; ++j)
      if (CheckToPlay(j)) {
        next = j;
        break;
      }
    if (next >= 0) {
      m_adcenter->Play(m_ruleids[static_cast<size_t>(next)]);
      return;
    }
    OnPlayResult(std::string());
  }
}

void ADPlayHelper::OnLoadResult(const std::string& error) {
  // A failed load detaches the helper so that Load can be called again; after a success it stays
  // attached for the play results.
  if (!error.empty()) Release();
  if (OnLoad) OnLoad(error);
}

void ADPlayHelper::OnPlayResult(const std::string& error) {
  Release();
  if (OnPlay) OnPlay(error);
}

}  // namespace VURovev::AD
