#pragma once
// The base of one manager per ad network. A network is found by class name: its manager is the
// class "VURovev.AD.ADMgr_<network>" and its ad class of a kind "VURovev.AD.<kind class>_<network>"
// (for a rewarded video of ADMOB: "VURovev.AD.ADRewardedVideo_ADMOB"), both registered in the
// registries below; its ad unit table is the asset "<network>Config_Android".
//
// A manager drains the main-thread queue at the start of its per-frame update, then unloads the
// ad objects marked for it and steps the others.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/factory_registry.h"
#include "framework/ads/ad_base.h"
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

class ADMgr;

engine::FactoryRegistry<ADMgr>& adMgrClasses();
engine::FactoryRegistry<ADBase>& adClasses();

class ADMgr {
 public:
  using StatisticFn = std::function<void(ADMgrType, ADType, const std::string& id, int state)>;
  static constexpr const char* ADCLASSNAMEFORMAT = "VURovev.AD.{0}_{1}";

  virtual ~ADMgr();

  StatisticFn OnStatistic;

  // "VURovev.AD.ADMgr_<network>"; "" for a value outside the enumeration.
  static std::string ManagerClassName(ADMgrType type);
  // The asset holding the network's ad unit table: "<network>Config_Android".
  static std::string ConfigAssetName(ADMgrType type);
  // The network's manager, or none when no class of that name is registered.
  static std::unique_ptr<ADMgr> Creat(ADMgrType type);

  virtual void OnInit();
  virtual void Clear();
  virtual void OnApplicationPause(bool isPaused) {}
  // Loads the ad unit table from the current world's assets; none when it is missing.
  virtual void OnLoadCfg();

  ADType GetADType(const std::string& id);
  // Makes and binds an ad object for a free table entry (any free one when id is empty).
  std::shared_ptr<ADBase> CreatAD(ADType type, const std::string& id);
  static ADConfig::ADStruct* FindCfg(std::vector<ADConfig::ADStruct>* info,
                                     const std::function<bool(const ADConfig::ADStruct&)>& macth);
  std::shared_ptr<ADBase> OnCreatAD(ADType type);
  void OnUpdate();
  void SendStatistic(int state, ADType adtype, const std::string& id);

  ADMgrType Type() const { return m_type; }
  const std::vector<std::shared_ptr<ADBase>>& Items() const { return adItems; }
  ADConfig* Config() const { return adconfig.get(); }

 protected:
  ADMgrType m_type = ADMgrType::ADMOB;
  std::vector<std::shared_ptr<ADBase>> adItems;
  std::unique_ptr<ADConfig> adconfig;
  std::optional<std::map<std::string, ADType>> TypeDic;
  std::map<ADType, bool> ADTypeCache;  // whether an ad class exists for the kind
};

}  // namespace VURovev::AD
