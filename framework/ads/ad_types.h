#pragma once
// The advertising layer's configuration: the kinds of ad, the ad networks, the ad rule
// configuration (which ads exist and which rules group them) and each network's ad unit table.
//
// Rule configuration, UTF-8 JSON (a missing member keeps its default):
//   { "ADInfo":   [ { "Id": 1, "ADMgrType": 7, "ADId": "desk-rv-1" }, ... ],
//     "RuleInfo": [ { "Id": 1, "Ads": [1, 2], "PlayDur": 30 }, ... ] }
// Ad unit table of a network (the asset "<network>Config_Android"), ad unit ids by kind:
//   { "RewardedVideo": ["desk-rv-1"], "InterstitialVideo": [], "Interstitial": [], "Native": [],
//     "Banner": [] }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace VURovev::AD {

enum class ADType : int32_t { None = 0, RewardedVideo = 1, InterstitialVideo = 2, Interstitial = 3, Native = 4, Banner = 5 };

enum class ADMgrType : int32_t {
  ADMOB = 0,
  AudienceNetwork = 1,
  Mintegral = 2,
  Union = 3,
  TopOn = 4,
  AD4399 = 5,
  IronSource = 6,
  EXTypeAD = 7,
  TencentAD = 8,
  JSAd = 9,
  Sunit = 10,
  Applove = 11,
};
inline constexpr int32_t kADMgrTypeCount = 12;

// The enumerator's name ("ADMOB"), or "" for a value outside the enumeration.
std::string_view ADMgrTypeName(ADMgrType t);
// "RewardedVideo" ... "Banner"; "None" for None and anything else.
std::string_view ADTypeName(ADType t);
// The class-name stem of a kind: "ADRewardedVideo" ... "ADBanner"; "" for None and anything else.
std::string_view ADKindClassName(ADType t);

class ADCenterConfig {
 public:
  struct ADStruct {
    int32_t Id = 0;
    int32_t ADMgrType = 0;
    std::string ADId;
  };
  struct RuleStruct {
    int32_t Id = 0;
    std::vector<int32_t> Ads;
    float PlayDur = 0;
  };

  // Shared so that SetValue can make two configurations hold the same lists.
  std::shared_ptr<std::vector<ADStruct>> ADInfo = std::make_shared<std::vector<ADStruct>>();
  std::shared_ptr<std::vector<RuleStruct>> RuleInfo = std::make_shared<std::vector<RuleStruct>>();

  void SetValue(const ADCenterConfig& d) {
    ADInfo = d.ADInfo;
    RuleInfo = d.RuleInfo;
  }

  // Reads the JSON form. Text that is not a JSON object gives none; an entry with a member of
  // the wrong kind is left out. Each problem goes into `problems`, naming `where` and the entry.
  static std::optional<ADCenterConfig> Parse(std::string_view text, std::string_view where,
                                             std::vector<std::string>& problems);
};

// A network's ad unit table.
class ADConfig {
 public:
  struct ADStruct {
    std::string adUnitId;
    bool used = false;  // an ad object of the network is bound to this unit
  };
  virtual ~ADConfig() = default;
  // The network's units of that kind, or null when it offers none.
  virtual std::vector<ADStruct>* GetADInfo(ADType type) = 0;
};

// The table as a JSON asset: one list of unit ids per kind name.
class ADConfigAsset : public ADConfig {
 public:
  ADConfigAsset() = default;
  // Entries that are not texts, and members that name no kind, are left out and reported.
  static ADConfigAsset FromJson(const nlohmann::json& j, std::string_view where, std::vector<std::string>& problems);
  void Add(ADType type, std::string adUnitId);
  std::vector<ADStruct>* GetADInfo(ADType type) override;

 private:
  std::vector<std::optional<std::vector<ADStruct>>> lists_ = std::vector<std::optional<std::vector<ADStruct>>>(6);
};

}  // namespace VURovev::AD
