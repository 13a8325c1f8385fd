/*
 * Turns the four analytics calls into records for the desktop SDK's event log, each tagged with
 * the same source name. At static initialisation it also enters the config and manager classes
 * into their registries by name. The two meet through a string: the config's IcMgrPath returns the
 * name under which the manager is registered here.
 */
#include "core/ICMgr_PLU.h"

#include <fmt/format.h>

#include "engine/platform/desktop_sdk.h"

namespace InformationCollection {

namespace {
constexpr std::string_view kVia = "ICMgr";

// The flag exists for its initialiser, which registers both classes before main uses them.
const bool registered = [] {
  icConfigClasses().addPermanent(ICConfig_PLU::kClassName, [] { return std::make_unique<ICConfig_PLU>(); });
  // Must stay equal to the string ICConfig_PLU::IcMgrPath returns, or a lookup by that path misses
  // this class.
  icMgrClasses().addPermanent("InformationCollection.ICMgr_PLU", [] { return std::make_unique<ICMgr_PLU>(); });
  return true;
}();
}  // namespace

void ICMgr_PLU::SendEvent(const std::string& key) { engine::desktop_sdk::appendAnalyticsEvent(key, {}, kVia); }

void ICMgr_PLU::SendEvent(const std::string& key, const std::string& value) {
  engine::desktop_sdk::appendAnalyticsEvent(key, {{"value", value}}, kVia);
}

void ICMgr_PLU::SendEvent(const std::string& eventName, const EventParams& dict) {
  engine::desktop_sdk::appendAnalyticsEvent(eventName, dict, kVia);
}

// The price is written as the shortest text that reads back as the same float, so 0.99f becomes
// "0.99".
void ICMgr_PLU::BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) {
  engine::desktop_sdk::appendAnalyticsEvent(
      "purchase",
      {{"commodity", commodityName}, {"price", fmt::format("{}", price)}, {"currency", std::string(CurrencyName(currencyEnum))}},
      kVia);
}

}  // namespace InformationCollection
