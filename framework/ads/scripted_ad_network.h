#pragma once
// A scripted ad network for tests and tools. While the object lives, its manager and ad classes
// answer for one network's names (lying over any other registration of them). The test decides
// what the network answers and when, from the main thread or from any other:
//
//   ScriptedAdNetwork net(ADMgrType::TopOn);
//   net.table.Add(ADType::RewardedVideo, "rv-1");
//   ... an ADCenter loads a configuration naming network 4 and "rv-1" ...
//   net.finishLoad("rv-1");            // or net.finishLoad("rv-1", "no fill")
//   net.show("rv-1"); net.reward("rv-1"); net.close("rv-1");
//
// Reports made from another thread reach the ad on the main thread in the next manager update.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/registration.h"
#include "framework/ads/ad_base.h"
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

class ScriptedAdNetwork {
 public:
  struct Call {
    std::string what;  // "load" or "play"
    std::string unit;
    bool operator==(const Call&) const = default;
  };

  explicit ScriptedAdNetwork(ADMgrType network = ADMgrType::TopOn);
  ~ScriptedAdNetwork();
  ScriptedAdNetwork(const ScriptedAdNetwork&) = delete;
  ScriptedAdNetwork& operator=(const ScriptedAdNetwork&) = delete;

  ADMgrType network() const { return network_; }

  // The ad unit table a manager made from now on uses (each manager takes a copy).
  ADConfigAsset table;
  // When set, every load ends at once, successfully ("") or with that error.
  std::optional<std::string> autoLoad;
  // When set, every play is shown at once.
  bool autoShow = false;
  // Without a manager class the network does not exist (Creat gives none).
  void removeManagerClass();

  std::vector<Call> calls() const;
  void clearCalls();
  size_t count(const std::string& what, const std::string& unit) const;

  // The newest live ad object of the unit, or none.
  std::shared_ptr<ADBase> ad(const std::string& unit) const;

  // The network's reports for the newest ad object of the unit; false when there is none.
  bool finishLoad(const std::string& unit, const std::string& error = "");
  bool show(const std::string& unit);
  bool showFail(const std::string& unit, const std::string& error = "");
  bool reward(const std::string& unit);
  bool close(const std::string& unit);

  struct State;

 private:
  ADMgrType network_;
  std::shared_ptr<State> state_;
  std::vector<engine::Registration> registrations_;
};

}  // namespace VURovev::AD
