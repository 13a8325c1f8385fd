/*
 * Builds network managers by class name and runs the ad objects they hold. Creat sets the network
 * and loads its ad unit table, CreatAD pairs a free table entry with a new ad object, and OnUpdate
 * later steps that object or removes it once it is marked for unload. Wrappers share ownership of
 * ad objects and can outlast the manager, so it detaches them on unload, on Clear and on
 * destruction.
 */
#include "framework/ads/ad_mgr.h"

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/ads/m_synchronization_context.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::AD {

// A static inside the function is built on the first call, so classes can register during static
// initialisation whatever order the source files are initialised in.
engine::FactoryRegistry<ADMgr>& adMgrClasses() {
  static engine::FactoryRegistry<ADMgr> r;
  return r;
}

engine::FactoryRegistry<ADBase>& adClasses() {
  static engine::FactoryRegistry<ADBase> r;
  return r;
}

ADMgr::~ADMgr() {
  for (auto& ad : adItems) ad->Detach();
}

std::string ADMgr::ManagerClassName(ADMgrType type) {
  std::string_view name = ADMgrTypeName(type);
  return name.empty() ? std::string() : "VURovev.AD.ADMgr_" + std::string(name);
}

std::string ADMgr::ConfigAssetName(ADMgrType type) { return std::string(ADMgrTypeName(type)) + "Config_Android"; }

std::unique_ptr<ADMgr> ADMgr::Creat(ADMgrType type) {
  std::string name = ManagerClassName(type);
  if (name.empty()) return nullptr;
  std::unique_ptr<ADMgr> mgr = adMgrClasses().create(name);
  if (!mgr) return nullptr;
  MSynchronizationContext::CreateOnMainThread();
  // Must be set before OnInit, since OnLoadCfg derives the asset name from it.
  mgr->m_type = type;
  mgr->OnInit();
  return mgr;
}

void ADMgr::OnInit() {
  adItems.clear();
  OnLoadCfg();
}

void ADMgr::OnLoadCfg() {
  // The early returns below leave adconfig null, after which GetADType answers None and CreatAD
  // makes nothing.
  adconfig.reset();
  engine::World* w = engine::World::current();
  engine::Assets* assets = w ? w->assets() : nullptr;
  std::string name = ConfigAssetName(m_type);
  if (!assets || !assets->exists(name)) return;
  auto j = assets->json(name);  // a malformed asset is logged by the asset store
  if (!j) return;
  std::vector<std::string> problems;
  auto table = std::make_unique<ADConfigAsset>(ADConfigAsset::FromJson(*j, name, problems));
  for (const auto& p : problems) engine::log::error(p);
  adconfig = std::move(table);
}

void ADMgr::Clear() {
  for (auto& ad : adItems) ad->Unload();
  for (auto& ad : adItems) ad->Detach();
  adItems.clear();
}

ADType ADMgr::GetADType(const std::string& id) {
  if (!adconfig) return ADType::None;
  // Built once, on the first query that finds a table. An id listed under two kinds gets the
  // higher-numbered one, because later entries overwrite earlier ones.
  if (!TypeDic) {
    TypeDic.emplace();
    for (int k = 0; k <= static_cast<int>(ADType::Banner); ++k) {
      auto kind = static_cast<ADType>(k);
      if (auto* list = adconfig->GetADInfo(kind))
        for (const auto& e : *list) (*TypeDic)[e.adUnitId] = kind;
    }
  }
  auto it = TypeDic->find(id);
  return it == TypeDic->end() ? ADType::None : it->second;
}

ADConfig::ADStruct* ADMgr::FindCfg(std::vector<ADConfig::ADStruct>* info,
                                   const std::function<bool(const ADConfig::ADStruct&)>& macth) {
  if (!info) return nullptr;
  for (auto& e : *info)
    if (macth(e)) return &e;
  return nullptr;
}

std::shared_ptr<ADBase> ADMgr::CreatAD(ADType type, const std::string& id) {
  if (!adconfig) return nullptr;
  ADConfig::ADStruct* entry = FindCfg(adconfig->GetADInfo(type), [&](const ADConfig::ADStruct& e) {
    return !e.used && (id.empty() || e.adUnitId == id);
  });
  if (!entry) return nullptr;
  std::shared_ptr<ADBase> ad = OnCreatAD(type);
  if (!ad) return nullptr;
  ad->Bind(this, entry);
  // Marked after creation has succeeded, so a kind without an ad class leaves its entry free. With
  // free entries a and b and an empty id, successive calls take a, then b, then return null.
  entry->used = true;
  ad->__OnLoad();
  adItems.push_back(ad);
  return ad;
}

std::shared_ptr<ADBase> ADMgr::OnCreatAD(ADType type) {
  std::string_view kind = ADKindClassName(type);
  std::string name = kind.empty() ? std::string()
                                  : XDebug::FormatIndexed(ADCLASSNAMEFORMAT, {std::string(kind),
                                                                              std::string(ADMgrTypeName(m_type))});
  // The answer is kept per kind, a negative one included, so a class registered after a failed
  // query is not picked up.
  auto cached = ADTypeCache.find(type);
  if (cached == ADTypeCache.end())
    cached = ADTypeCache.emplace(type, !name.empty() && adClasses().has(name)).first;
  if (!cached->second) return nullptr;
  std::unique_ptr<ADBase> made = adClasses().create(name);
  if (!made) return nullptr;
  std::shared_ptr<ADBase> ad(std::move(made));
  ad->Init(type);
  return ad;
}

void ADMgr::OnUpdate() {
  MSynchronizationContext::Instance().Update();
  for (size_t i = 0; i < adItems.size();) {
    std::shared_ptr<ADBase> ad = adItems[i];  // kept alive through its own step
    if (ad->MarkedForUnload()) {
      ad->__OnUnLoad();
      ad->Detach();
      // The next item slides into index i, so i stays: in [a, b, c] with b marked, c moves to 1
      // and is handled in the same pass.
      adItems.erase(adItems.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ad->__OnUpdate();
    ++i;
  }
}

void ADMgr::SendStatistic(int state, ADType adtype, const std::string& id) {
  if (OnStatistic) OnStatistic(m_type, adtype, id, state);
}

}  // namespace VURovev::AD
