#pragma once
// The analytics back-end of the maker's own service (PLU) on the desktop: every event goes into
// the analytics log of the desktop publisher SDK (analytics.jsonl in the data folder), in the
// SDK's own line form with "via": "ICMgr", so one file shows every event of the run in order.
#include <string>

#include "core/ICMgr.h"

namespace InformationCollection {

class ICConfig_PLU : public ICConfigBase {
 public:
  static constexpr const char* kClassName = "InformationCollection.ICConfig_PLU";
  std::string IcMgrPath() const override { return "InformationCollection.ICMgr_PLU"; }
};

class ICMgr_PLU : public ICMgrBase {
 public:
  IcSdkEnum GetIcSdkEnum() const override { return IcSdkEnum::PLU; }
  void Init(const ICConfigBase&) override {}
  void SendEvent(const std::string& key) override;
  void SendEvent(const std::string& key, const std::string& value) override;
  void SendEvent(const std::string& eventName, const EventParams& dict) override;
  void BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) override;
};

}  // namespace InformationCollection
