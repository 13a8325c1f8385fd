/*
 * Decides whether a reward is paid on the spot or handed to the SDK bridge to be paid after an ad.
 */
#include "core/RewardedAdGate.h"

#include "core/GameMain.h"
#include "core/SDKToZentry.h"

void SendGameEvent(const std::string& name, const std::string& key, const std::string& value) {
  if (!SDKToZentry::ins) return;  // a scene without the SDK bridge (a hall on its own) sends no analytics
  SDKToZentry::ins->AddputCustomeEvent(key, value);
  SDKToZentry::ins->CanGosendCustomeEvent(name);
}

bool RequestRewardedAd(const RewardedAdRequest& request, std::function<void()> reward) {
  // A missing GameMain counts as the switch being off, so the reward is paid.
  if (!GameMain::Ins || !GameMain::Ins->GuangGaoKaiGuan) {
    if (reward) reward();
    return true;
  }
  if (request.reportButtonClick) SendGameEvent("gt_ad_button_click", "lev", "0");
  if (SDKToZentry::ins) {
    // Captured by copy, because the callback runs long after this call has returned and its
    // arguments are gone.
    SDKToZentry::ins->showReardAd([request, reward] {
      if (!request.featureKey.empty()) SendGameEvent("gt_exad_show_end", request.featureKey, request.featureValue);
      if (reward) reward();
    });
  }
  if (request.noNetworkToast && GameMain::Ins) GameMain::Ins->ShowGuangGaoTime();
  return false;
}
