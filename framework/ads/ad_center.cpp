/*
 * Turns an ad configuration into network managers, ad wrappers and rules, and routes load, play
 * and close requests to a rule by its id. A configuration comes from the download addresses,
 * polled in step(), or from the local file when a request arrives before one is loaded. Both
 * routes end in LoadCfg, which keeps what the new configuration still names, drops the rest and
 * rebuilds the rules. step() must be called regularly, since it updates the managers, frees the
 * retired ones and picks up finished downloads.
 */
#include "framework/ads/ad_center.h"

#include <fmt/format.h>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/ads/m_synchronization_context.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::AD {

ADCenter::ADCenter(std::optional<std::vector<std::string>> urls, StatisticSink icmgr)
    : cfgurls(std::move(urls)), localpath(LocalCfg) {
  MSynchronizationContext::CreateOnMainThread();
  DownloadConfig();
  __icmgr = std::move(icmgr);
}

// Managers go last because the wrappers hold raw pointers to them; rules and ados_ share ownership
// of the wrappers, so both let go first.
ADCenter::~ADCenter() {
  rules_.clear();
  ados_.clear();
  for (auto& [type, entry] : admgrDic) entry.mgr.reset();
}

// Each call uses up one address, so none is requested twice by position: with two addresses, the
// third call clears webquest, which ends the polling in step().
void ADCenter::DownloadConfig() {
  if (cfgurls && curcurindex < cfgurls->size()) {
    engine::HttpRequest r;
    r.method = "GET";
    r.url = (*cfgurls)[curcurindex];
    r.timeoutMs = kDownloadTimeoutMs;
    r.maxResponseBytes = kMaxConfigBytes;
    webquestUrl = r.url;
    webquest = std::make_unique<engine::HttpAsync>();
    webquest->start(std::move(r));
    curcurindex += 1;
  } else {
    webquest.reset();
  }
}

void ADCenter::OnDownOver(const std::string& data, const std::string& where) {
  std::vector<std::string> problems;
  std::optional<ADCenterConfig> cfg = ADCenterConfig::Parse(data, where, problems);
  for (const auto& p : problems) engine::log::error("ad configuration: " + p);
  if (!cfg) {
    // Unreadable: the next address is tried, and the configuration in use stays.
    DownloadConfig();
    return;
  }
  LoadCfg(std::move(*cfg));
}

// Does nothing once a configuration is loaded, so the file never replaces a downloaded one.
// Without a readable file an empty configuration is stored, which also keeps the file from being
// tried again.
void ADCenter::InitLocalConfig() {
  if (m_cfg_) return;
  engine::World* w = engine::World::current();
  engine::Assets* assets = w ? w->assets() : nullptr;
  std::shared_ptr<const std::string> text;
  if (assets && assets->exists(localpath)) text = assets->text(localpath);
  if (!text) {
    XDebug::LogError("InitLocalConfig NO File:" + localpath, LogHelper::SYS);
    LoadCfg(ADCenterConfig());
    return;
  }
  std::vector<std::string> problems;
  std::optional<ADCenterConfig> cfg = ADCenterConfig::Parse(*text, localpath, problems);
  for (const auto& p : problems) engine::log::error("ad configuration: " + p);
  LoadCfg(cfg ? std::move(*cfg) : ADCenterConfig());
}

// Works by mark and sweep: every wrapper gets Id -1 and every manager state false, and the entries
// then mark what they use. Going from ads A and B to B and C, B keeps its object and its loaded ad
// and takes the new Id, C is created, and A is still -1 and is unloaded. An entry must therefore
// not use -1 as its own Id.
void ADCenter::LoadCfg(ADCenterConfig cfg) {
  m_cfg_ = std::move(cfg);
  const ADCenterConfig& c = *m_cfg_;
  std::map<int, std::shared_ptr<ADOuterwear>> adIDic;
  for (auto& ado : ados_) ado->Id = -1;
  for (auto& [type, entry] : admgrDic) entry.state = false;

  for (const ADCenterConfig::ADStruct& info : *c.ADInfo) {
    auto it = admgrDic.find(info.ADMgrType);
    if (it == admgrDic.end()) {
      auto type = static_cast<ADMgrType>(info.ADMgrType);
      std::unique_ptr<ADMgr> mgr = ADMgr::Creat(type);
      if (!mgr) {
        // This entry alone is passed over; the rest of the configuration still loads.
        std::string cls = ADMgr::ManagerClassName(type);
        engine::log::error(fmt::format("ad configuration: no ad network class {} for network {}; ad {} ({}) skipped",
                                       cls.empty() ? std::string("(unknown network)") : cls, info.ADMgrType,
                                       info.Id, info.ADId));
        continue;
      }
      mgr->OnStatistic = [this](ADMgrType t, ADType adt, const std::string& id, int v) {
        OnStatisticData(t, adt, id, v);
      };
      ADMgrs_.push_back(mgr.get());
      it = admgrDic.emplace(info.ADMgrType, ADMgrStateStruct{std::move(mgr), false}).first;
    }
    ADMgrStateStruct& entry = it->second;
    entry.state = true;

    std::shared_ptr<ADOuterwear> ado = GetADOByADId(info.ADId);
    if (ado) {
      ado->Id = info.Id;
    } else {
      ADType kind = entry.mgr->GetADType(info.ADId);
      ado = ADOuterwear::ForKind(kind);
      if (!ado) {
        XDebug::LogError("NO AD:" + info.ADId, LogHelper::SYS);
        continue;
      }
      std::shared_ptr<ADBase> ad = entry.mgr->CreatAD(kind, info.ADId);
      if (!ad) {
        XDebug::LogError("AD be used:" + info.ADId, LogHelper::SYS);
        continue;
      }
      ado->adcenter = this;
      ado->Id = info.Id;
      ado->admgr = entry.mgr.get();
      ado->Init(std::move(ad));
      ados_.push_back(ado);
    }
    // The first ad with a given Id keeps it; rules that list the Id do not get the later one.
    if (adIDic.contains(ado->Id))
      XDebug::LogError("adIDic contain:" + std::to_string(ado->Id), LogHelper::SYS);
    else
      adIDic[ado->Id] = ado;
  }

  std::erase_if(ados_, [](const std::shared_ptr<ADOuterwear>& ado) {
    if (ado->Id != -1) return false;
    ado->ADPlayer->Unload();
    return true;
  });

  for (auto it = admgrDic.begin(); it != admgrDic.end();) {
    if (it->second.state) {
      ++it;
      continue;
    }
    ADMgr* mgr = it->second.mgr.get();
    mgr->Clear();
    std::erase(ADMgrs_, mgr);
    // Kept until the next step() instead of being freed here, because this call may come from
    // within that manager's own OnUpdate.
    retired_.push_back(std::move(it->second.mgr));
    it = admgrDic.erase(it);
  }

  // Old rules are cleared before new ones are initialised, since a wrapper that was kept can
  // belong to both.
  for (auto& rule : rules_) rule->Clear();
  std::vector<std::unique_ptr<ADRule>> oldRules = std::move(rules_);
  rules_.clear();

  for (const ADCenterConfig::RuleStruct& info : *c.RuleInfo) {
    std::vector<std::shared_ptr<ADOuterwear>> ads;
    for (int id : info.Ads)
      if (auto found = adIDic.find(id); found != adIDic.end()) ads.push_back(found->second);
    // Ids without an ad were left out above: {1, 2, 7} with no ad 7 gives a rule of two. A rule
    // left with none is not made, so requests for it are answered "no rule".
    if (ads.empty()) continue;
    auto rule = std::make_unique<ADRule>();
    rule->adcenter = this;
    rule->Ads = std::move(ads);
    rule->Id = info.Id;
    rule->PlayDur = info.PlayDur;
    rule->OnLoadResult = [this](int id, const std::string& e) { OnADLoadOver(id, e); };
    rule->OnPlayResult = [this](int id, const std::string& e) { OnADResult(id, e); };
    rule->Init();
    rules_.push_back(std::move(rule));
  }
}

void ADCenter::step() {
  retired_.clear();
  auto mgrs = ADMgrs_;  // a result handled during an update may reload the configuration
  // The copy may name a manager retired earlier in this loop, so each is looked up in the live
  // list first. Retired managers stay allocated until the next step, so a new one cannot share an
  // old address.
  for (ADMgr* mgr : mgrs)
    if (std::find(ADMgrs_.begin(), ADMgrs_.end(), mgr) != ADMgrs_.end()) mgr->OnUpdate();
  if (webquest && webquest->isDone()) {
    // Taken out of webquest first, because DownloadConfig may put the next request there while
    // this response is still in use.
    std::unique_ptr<engine::HttpAsync> done = std::move(webquest);
    const engine::HttpResponse& response = done->response();
    if (response.ok()) {
      OnDownOver(response.body, webquestUrl);
    } else {
      engine::log::warning(fmt::format("ad configuration: {}", response.failure()));
      DownloadConfig();
    }
  }
}

// An unknown rule is answered through the same result path as a real load, so the caller is not
// left waiting.
void ADCenter::Load(int ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid))
    rule->Load();
  else
    OnADLoadOver(ruleid, "no rule");
}

void ADCenter::Play(int ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid))
    rule->Play();
  else
    OnADResult(ruleid, "no rule");
}

void ADCenter::Close(int ruleid) {
  InitLocalConfig();
  if (ADRule* rule = GetRule(ruleid)) rule->Close();
}

ADRule* ADCenter::GetRule(int id) const {
  for (const auto& r : rules_)
    if (r->Id == id) return r.get();
  return nullptr;
}

std::shared_ptr<ADOuterwear> ADCenter::GetADOByADId(const std::string& id) const {
  for (const auto& ado : ados_)
    if (ado->ADId() == id) return ado;
  return nullptr;
}

void ADCenter::OnADResult(int id, const std::string& error) { OnResult(id, error); }

void ADCenter::OnADLoadOver(int id, const std::string& error) { OnLoadResult(id, error); }

void ADCenter::OnStatisticData(ADMgrType t, ADType adt, const std::string& id, int v) {
  if (!__icmgr) return;
  __icmgr(XDebug::FormatIndexed(OnADStatisticFormat,
                                {std::to_string(static_cast<int32_t>(t)), std::to_string(static_cast<int32_t>(adt)),
                                 id, std::to_string(v)}));
}

void ADCenter::OnApplicationPause(bool isPaused) {
  for (const auto& ado : ados_)
    if (ado->admgr) ado->admgr->OnApplicationPause(isPaused);
}

// The rules still share ownership, so a wrapper listed by a rule outlives its removal from ados_.
void ADCenter::Clear() {
  for (const auto& ado : ados_) ado->OnUnload();
  ados_.clear();
}

}  // namespace VURovev::AD
