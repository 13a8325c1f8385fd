#pragma once
// The rewarded-ad gate every feature uses: with the editor's ad switch off the reward is granted
// at once; with it on the feature reports the button click, the bridge shows an ad, and the
// reward runs 0.5 s after a verified ad has closed, first reporting which feature paid.
#include <functional>
#include <string>

struct RewardedAdRequest {
  // The parameter key of "gt_exad_show_end" naming the feature ("double", "box"...); empty for
  // features that send no such event (the ATM cash-out).
  std::string featureKey;
  std::string featureValue = "0";
  // Send "gt_ad_button_click" first (the hall features do; the skin screens do not).
  bool reportButtonClick = true;
  // Show the no-network toast after the request while the SDK has not started.
  bool noNetworkToast = false;
};

// Returns true when the reward was granted at once (the switch is off).
bool RequestRewardedAd(const RewardedAdRequest& request, std::function<void()> reward);

// One analytics event with its single parameter, through the SDK bridge (nothing when the bridge
// is absent).
void SendGameEvent(const std::string& name, const std::string& key, const std::string& value);
