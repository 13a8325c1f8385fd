#pragma once
// The publisher SDK's Java surface as the game uses it: the utils class and its methods, and the
// callback interface the game implements. The desktop SDK and the test fake both serve exactly
// this surface, so a call the real SDK would not accept fails the same way everywhere.
#include <string_view>
#include <vector>

#include "engine/platform/java_bridge.h"

namespace engine {
struct JavaMethodSig;  // engine/internal/java_classes.h
}

namespace engine::publisher_sdk {

inline constexpr std::string_view kUtilsClass = "com.example.palluzentra.PalluZtrUtils";
inline constexpr std::string_view kCallbackInterface = "com.example.palluzentra.PalluZtrCallBack";

// ZtrInit, putUserHeard, snedUserHeard, putCustomeEvent, sendCustomeEvent, showReardAd,
// loadRewardAd, loadFullScreenAd, showFullScreenAd, onDestroy, nativeBannerInit, loadBannerAd,
// showAd. None returns a result.
const std::vector<JavaMethodSig>& utilsMethods();

// The 22 callbacks in slot order; only onRewardVerify(boolean, float, String) takes arguments.
const std::vector<JavaMethodSig>& callbackMethods();

// The utils-class signature of that name, or null.
const JavaMethodSig* findUtilsMethod(std::string_view name);

}  // namespace engine::publisher_sdk
