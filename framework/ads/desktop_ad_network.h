#pragma once
// The simulated ad network of the desktop, registered as the network EXTypeAD (the one the
// shipped ad configuration names). It behaves as the settings of the desktop publisher SDK say
// (sdk.json in the data folder): loads take `loadSeconds` and find an ad at the `fillRate`;
// ads play for `adSeconds`; rewarded videos grant the reward when `rewardVerified`; with `fail`
// every load and show fails. Like a phone's network it answers on a thread of its own.
// Banners and native ads stay shown until closed.
#include "framework/ads/ad_types.h"

namespace VURovev::AD {

inline constexpr ADMgrType kDesktopAdNetwork = ADMgrType::EXTypeAD;

}  // namespace VURovev::AD
