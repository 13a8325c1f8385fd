/*
 * Simulates loading and showing ads by posting timed answers to a callback thread that the manager
 * owns. An ad finds that thread through its manager, settles the outcome on the calling thread,
 * and posts closures holding only a weak pointer to itself, so an ad destroyed meanwhile gets no
 * report. The network exists only once OnInit has run.
 */
#include "framework/ads/desktop_ad_network.h"

#include <memory>
#include <string>
#include <type_traits>

#include "engine/log.h"
#include "engine/platform/callback_thread.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/world.h"
#include "framework/ads/ad_mgr.h"
#include "framework/ads/network_ad.h"

namespace VURovev::AD {

namespace {

struct DesktopNetwork {
  engine::DesktopSdkSettings settings;
  engine::CallbackThread thread;  // last: stopped before the settings go
};

class ADMgr_EXTypeAD final : public ADMgr {
 public:
  ~ADMgr_EXTypeAD() override {
    // The network is shared, so dropping this reference would not end the thread while a copy from
    // network() is still held.
    if (net) net->thread.stop();
  }
  void OnInit() override {
    ADMgr::OnInit();
    net = std::make_shared<DesktopNetwork>();
    net->settings = engine::desktop_sdk::currentSettings();
  }
  std::shared_ptr<DesktopNetwork> net;
};

template <class Kind>
class DesktopAd final : public Kind {
 protected:
  std::shared_ptr<DesktopNetwork> network() const {
    // Gives null for a manager of another type as well as for one whose OnInit has not run.
    auto* mgr = dynamic_cast<ADMgr_EXTypeAD*>(this->Manager());
    return mgr ? mgr->net : nullptr;
  }

  void __LoadInner() override {
    auto net = network();
    if (!net) {
      this->ReportLoadOver("desktop ad network: not running");
      return;
    }
    const engine::DesktopSdkSettings& s = net->settings;
    std::string error;
    if (s.fail) {
      error = "desktop ad network: failing (sdk.json)";
    } else {
      engine::World* w = engine::World::current();
      float draw = w ? w->random().value() : 0.0f;
      // At a fillRate of 0.75 a draw of 0.5 finds an ad and a draw of 0.75 does not. Without a
      // world the draw is 0, which fills at any positive rate.
      if (s.fillRate < 1.0 && draw >= s.fillRate) error = "desktop ad network: no fill";
    }
    std::weak_ptr<ADBase> self = this->weak_from_this();
    net->thread.post(s.loadSeconds, [self, error] {
      if (auto ad = self.lock()) ad->ReportLoadOver(error);
    });
  }

  void __PlayInner() override {
    auto net = network();
    if (!net) {
      this->ReportShowFail("desktop ad network: not running");
      return;
    }
    const engine::DesktopSdkSettings& s = net->settings;
    std::weak_ptr<ADBase> self = this->weak_from_this();
    if (s.fail) {
      // Posted rather than called directly, so this failure arrives on the callback thread as a
      // successful show would.
      net->thread.post(0, [self] {
        if (auto ad = self.lock()) ad->ReportShowFail("desktop ad network: failing (sdk.json)");
      });
      return;
    }
    net->thread.post(0, [self] {
      if (auto ad = self.lock()) ad->ReportShow();
    });
    if constexpr (std::is_base_of_v<ADRewardedVideo, Kind>) {
      bool verified = s.rewardVerified;
      net->thread.post(s.adSeconds, [self, verified] {
        // The cast holds because this branch is compiled only for kinds derived from
        // ADRewardedVideo; an expired ad stays null through it. The result is reported before the
        // close.
        if (auto ad = std::static_pointer_cast<ADRewardedVideo>(self.lock())) {
          ad->PlayResult(verified);
          ad->ReportClose();
        }
      });
    } else if constexpr (std::is_base_of_v<ADInterstitial, Kind>) {
      net->thread.post(s.adSeconds, [self] {
        if (auto ad = std::static_pointer_cast<ADInterstitial>(self.lock())) {
          ad->PlayResult(true);
          ad->ReportClose();
        }
      });
    } else if constexpr (std::is_base_of_v<ADInterstitialVideo, Kind>) {
      net->thread.post(s.adSeconds, [self] {
        if (auto ad = self.lock()) ad->ReportClose();
      });
    }
    // Banners and native ads stay until the game closes them.
  }
};

// Initializing this constant performs the registration during static initialization.
const bool registered = [] {
  adMgrClasses().addPermanent(ADMgr::ManagerClassName(kDesktopAdNetwork),
                              [] { return std::make_unique<ADMgr_EXTypeAD>(); });
  for (auto& r : RegisterAdKinds<DesktopAd>(kDesktopAdNetwork,
                                            []<class T>() -> std::unique_ptr<ADBase> { return std::make_unique<T>(); }))
    r.keep();
  return true;
}();

}  // namespace

}  // namespace VURovev::AD
