#pragma once
// Helpers for writing an ad network: one ad class per kind from a single template, registered
// under the names the managers look for.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/factory_registry.h"
#include "framework/ads/ad_base.h"
#include "framework/ads/ad_mgr.h"
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

// "VURovev.AD.<kind class>_<network>".
std::string AdClassName(ADType kind, ADMgrType network);

// Registers Ad<ADRewardedVideo> ... Ad<ADBanner> for the network, each made by `make<Kind>()`.
// The registrations are returned; release them (or let them go) to take the classes away.
template <template <class> class Ad, class Make>
std::vector<engine::Registration> RegisterAdKinds(ADMgrType network, Make make) {
  std::vector<engine::Registration> out;
  auto add = [&]<class Kind>(ADType kind, std::type_identity<Kind>) {
    out.push_back(adClasses().add(AdClassName(kind, network),
                                  [make]() -> std::unique_ptr<ADBase> { return make.template operator()<Ad<Kind>>(); }));
  };
  add(ADType::RewardedVideo, std::type_identity<ADRewardedVideo>{});
  add(ADType::InterstitialVideo, std::type_identity<ADInterstitialVideo>{});
  add(ADType::Interstitial, std::type_identity<ADInterstitial>{});
  add(ADType::Native, std::type_identity<ADNative>{});
  add(ADType::Banner, std::type_identity<ADBanner>{});
  return out;
}

}  // namespace VURovev::AD
