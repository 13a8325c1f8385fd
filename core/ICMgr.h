#pragma once
// The analytics dispatcher: forwards analytics and purchase events to the analytics back-ends
// that the configuration assets under Resources/InformationCollection/ choose. Each asset is a
// JSON object naming its configuration class and whether it is enabled:
//   { "type": "InformationCollection.ICConfig_PLU", "isEnabled": true }
// the configuration class names the back-end class (its IcMgrPath), which is made by name. A
// caller addresses every back-end (All) or those of the chosen services; a back-end is reached
// when every bit of its own service flag is among those asked for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/platform/factory_registry.h"

namespace InformationCollection {

enum class IcSdkEnum : uint32_t {
  All = 0,
  PLU = 1,
  AppsFlyer = 2,
  FacebookAnalytics = 4,
  TalkingData = 8,
  AppsFlyerProcessing = 16,
  Vantrel = 32,
  Adjust = 64,
  TalkingDataGame = 128,
  TalkingDataApp = 256,
  Tenjin = 512,
  GameAnalytics = 1024,
  FireBaseAnalytics = 2048,
};
constexpr IcSdkEnum operator|(IcSdkEnum a, IcSdkEnum b) {
  return static_cast<IcSdkEnum>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

enum class CurrencyEnum { USD = 0, CNY = 1, EUR = 2 };
std::string_view CurrencyName(CurrencyEnum c);

// Event parameters, in the order given.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class ICConfigBase {
 public:
  virtual ~ICConfigBase() = default;
  bool isEnabled = false;
  // The full class name of the back-end this asset configures.
  virtual std::string IcMgrPath() const = 0;
  // Reads the asset; the base reads "isEnabled". Throws std::runtime_error naming `where` and
  // the member for a member of the wrong kind.
  virtual void Read(const nlohmann::json& asset, std::string_view where);
};

class ICMgrBase {
 public:
  virtual ~ICMgrBase() = default;
  virtual IcSdkEnum GetIcSdkEnum() const = 0;
  virtual void Init(const ICConfigBase& config) = 0;
  virtual void SendEvent(const std::string& key) = 0;
  virtual void SendEvent(const std::string& key, const std::string& value) = 0;
  virtual void SendEvent(const std::string& eventName, const EventParams& dict) = 0;
  virtual void BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) {}
  virtual void OnUpdate() {}
  virtual void Close() {}
  virtual void OnApplicationPause(bool pauseStatus) {}
};

// Configuration classes and back-end classes by full name.
engine::FactoryRegistry<ICConfigBase>& icConfigClasses();
engine::FactoryRegistry<ICMgrBase>& icMgrClasses();

class ICMgr : public engine::Component {
 public:
  static constexpr const char* kConfigFolder = "InformationCollection";

  enum class FunctionStructEnum { SendEvent_KEY = 0, SendEvent_KEY_VALUE = 1, SendEvent_DICT = 2, BuyEvent = 3 };
  struct FunctionStruct {
    IcSdkEnum icSdkEnum = IcSdkEnum::All;
    std::string key;
    std::string value;
    std::string eventName;
    EventParams dict;
    std::string commodityName;
    float price = 0;
    CurrencyEnum currencyEnum = CurrencyEnum::USD;
  };

  // The one dispatcher of the current world, made (on an object "ICMgr") and set up on first call.
  static ICMgr* Creat();
  // The dispatcher, or null when none has been made in this world.
  static ICMgr* Instance() { return _ins.get(); }

  void Init();
  void SendEvent(const std::string& key, IcSdkEnum icSdkEnum);
  void SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum);
  void SendEvent(const std::string& eventName, const EventParams& dict, IcSdkEnum icSdkEnum);
  void BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum, CurrencyEnum currencyEnum);
  void FiltrationSdk(const FunctionStruct& functionStruct, FunctionStructEnum functionStructEnum);
  void Close();
  void OnApplicationPause(bool pauseStatus);

  const std::vector<std::unique_ptr<ICMgrBase>>& ICBases() const { return ICBases_; }

 protected:
  void update() override;
  void onDestroy() override;

 private:
  static engine::Ref<ICMgr> _ins;
  std::vector<std::unique_ptr<ICMgrBase>> ICBases_;
  bool closed_ = false;
};

}  // namespace InformationCollection
