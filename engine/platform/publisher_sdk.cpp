/*
 * Lists the method signatures of the SDK's utils class and of its callback interface, and
 * registers that interface by name at startup. JavaProxy checks incoming callbacks against the
 * registered list, so a name or parameter kind changed here decides which callbacks reach the
 * game. Both lists are built once on first use and stay fixed afterwards.
 */
#include "engine/platform/publisher_sdk.h"

#include <string>

#include "engine/internal/java_classes.h"

namespace engine::publisher_sdk {

// Names must match the strings the game passes, odd spellings included, because lookup is by exact
// text. Kinds count too: loadRewardAd("a", 5) fits its entry, while loadRewardAd("a", "5") does
// not.
const std::vector<JavaMethodSig>& utilsMethods() {
  // ZtrInit: activity, configuration blob, channel, title, company name, street address, callback.
  const JavaType kString{JavaKind::String};
  const JavaType kInt{JavaKind::Int};
  static const std::vector<JavaMethodSig> methods = {
      {"ZtrInit",
       {JavaType(JavaKind::Object, std::string(kJavaActivityClass)), kString, kString, kString, kString, kString,
        JavaType(JavaKind::Proxy, std::string(kCallbackInterface))}},
      {"putUserHeard", {kString, kString}},
      {"snedUserHeard", {}},
      {"putCustomeEvent", {kString, kString}},
      {"sendCustomeEvent", {kString}},
      {"showReardAd", {}},
      {"loadRewardAd", {kString, kInt}},
      {"loadFullScreenAd", {kString, kInt}},
      {"showFullScreenAd", {}},
      {"onDestroy", {}},
      {"nativeBannerInit", {}},
      {"loadBannerAd", {kString}},
      {"showAd", {}},
  };
  return methods;
}

const std::vector<JavaMethodSig>& callbackMethods() {
  static const std::vector<JavaMethodSig> methods = [] {
    std::vector<JavaMethodSig> out;
    for (const char* name :
         {"onSDKInitSuccess", "onUserAgree", "onNativeAdShow", "onNativeBanError", "onNativeAdLoad", "onRewardError",
          "onFullScreenError", "onError", "onRewardVideoAdLoad", "onRewardVideoCached", "onRewardedAdShow",
          "onRewardClick", "onRewardedAdClosed", "onVideoComplete", "onVideoError", "onRewardVerify",
          "onSkippedVideo", "onFullVideoAdLoad", "onFullVideoCached", "onFullVideoAdShow", "onFullVideoAdClick",
          "onFullVideoAdClosed"})
      out.push_back({name, {}});
    // Entries start without parameters, and this pass fills in the one that has them. It accepts
    // (true, 1.0f, "coin"), but 1.0 would be a double and be refused.
    for (auto& m : out)
      if (m.name == "onRewardVerify")  // rewardVerify, rewardAmount, rewardName
        m.params = {JavaType(JavaKind::Bool), JavaType(JavaKind::Float), JavaType(JavaKind::String)};
    return out;
  }();
  return methods;
}

// The pointer refers into the static list, so it stays valid after the call and must not be freed.
const JavaMethodSig* findUtilsMethod(std::string_view name) {
  for (const JavaMethodSig& m : utilsMethods())
    if (m.name == name) return &m;
  return nullptr;
}

namespace {
// Runs during static initialization, before main creates proxies that look this interface up. The
// list is a function-local static, so it is ready when asked for here.
const bool interfaceRegistered = [] {
  javaInterfaces().addPermanent(std::string(kCallbackInterface), {callbackMethods()});
  return true;
}();
}  // namespace

}  // namespace engine::publisher_sdk
