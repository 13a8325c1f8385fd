#pragma once
// The front of the advertising layer. It holds the ad rule configuration (fetched from a list of
// addresses, or read from the local text asset "ADRuleCfg_Android" on the first Load, Play or
// Close made while it has none), makes one manager per network the configuration names, one
// wrapper per ad and one rule per rule entry, and routes Load, Play and Close by rule id. Results
// come back through OnLoadResult and OnResult with the rule id and an error text (empty for
// success); play results arrive on the main thread. Every statistic an ad object reports goes to
// the statistics sink as "A--D--S+<network>+<kind>+<unit id>+<state>".
//
// Call OnUpdate once per frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/http_client.h"
#include "framework/ads/ad_mgr.h"
#include "framework/ads/ad_outerwear.h"
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

// A callable that several handlers may be added to; called in the order of adding.
template <class... Args>
class ResultEvent {
 public:
  using Fn = std::function<void(Args...)>;
  // Returns an id for Remove.
  int Add(Fn fn) {
    handlers_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void Remove(int id) { std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }); }
  // Replaces every handler.
  int Set(Fn fn) {
    handlers_.clear();
    return fn ? Add(std::move(fn)) : 0;
  }
  bool IsSet() const { return !handlers_.empty(); }
  void operator()(Args... args) const {
    auto copy = handlers_;  // a handler may add or remove handlers
    for (const auto& [id, fn] : copy)
      if (fn && stillThere(id)) fn(args...);
  }

 private:
  bool stillThere(int id) const {
    for (const auto& h : handlers_)
      if (h.first == id) return true;
    return false;
  }
  std::vector<std::pair<int, Fn>> handlers_;
  int next_ = 1;
};

class ADCenter {
 public:
  static constexpr const char* LocalCfg = "ADRuleCfg_Android";
  static constexpr const char* OnADStatisticFormat = "A--D--S+{0}+{1}+{2}+{3}";
  static constexpr int kDownloadTimeoutMs = 10000;
  static constexpr size_t kMaxConfigBytes = 1u << 20;

  // Where the statistics go (the analytics dispatcher); may be empty.
  using StatisticSink = std::function<void(const std::string& text)>;

  struct ADMgrStateStruct {
    std::unique_ptr<ADMgr> mgr;
    bool state = false;
  };

  ADCenter(std::optional<std::vector<std::string>> urls, StatisticSink icmgr);
  ~ADCenter();
  ADCenter(const ADCenter&) = delete;
  ADCenter& operator=(const ADCenter&) = delete;

  ResultEvent<int, const std::string&> OnResult;
  ResultEvent<int, const std::string&> OnLoadResult;
  engine::ObjectRef Data_Transform;  // where native ads are placed

  const std::optional<ADCenterConfig>& m_cfg() const { return m_cfg_; }

  void DownloadConfig();
  void OnDownOver(const std::string& data, const std::string& where);
  void InitLocalConfig();
  void LoadCfg(ADCenterConfig cfg);
  void OnUpdate() {
    if (!ADMgrs_.empty() || !retired_.empty() || webquest) step();  // else no back-end and no download
  }
  void Load(int ruleid);
  void Play(int ruleid);
  void Close(int ruleid);
  ADRule* GetRule(int id) const;
  std::shared_ptr<ADOuterwear> GetADOByADId(const std::string& id) const;
  void OnADResult(int id, const std::string& error);
  void OnADLoadOver(int id, const std::string& error);
  void OnStatisticData(ADMgrType t, ADType adt, const std::string& id, int v);
  void OnApplicationPause(bool isPaused);
  void Clear();

  const std::vector<ADMgr*>& ADMgrs() const { return ADMgrs_; }
  const std::vector<std::shared_ptr<ADOuterwear>>& ados() const { return ados_; }
  const std::vector<std::unique_ptr<ADRule>>& rules() const { return rules_; }
  bool Downloading() const { return webquest != nullptr; }
  // Expires when the center goes, for helpers that may outlive it.
  std::weak_ptr<const int> Lifetime() const { return lifetime_; }

 private:
  void step();
  std::vector<ADMgr*> ADMgrs_;
  std::map<int32_t, ADMgrStateStruct> admgrDic;
  std::vector<std::shared_ptr<ADOuterwear>> ados_;
  std::vector<std::unique_ptr<ADRule>> rules_;
  std::optional<ADCenterConfig> m_cfg_;
  std::optional<std::vector<std::string>> cfgurls;
  std::string localpath;
  size_t curcurindex = 0;
  std::unique_ptr<engine::HttpAsync> webquest;
  std::string webquestUrl;
  StatisticSink __icmgr;
  // Managers dropped by a reload wait here until the next update, so none is freed while one of
  // its own callbacks is running.
  std::vector<std::unique_ptr<ADMgr>> retired_;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace VURovev::AD
