#pragma once
// The framework's bridge to the phone's side for device information: a self-creating singleton
// on an object "KRSDK" that reaches, through the Java bridge, the engine's player class, the
// current activity and the maker's helper class "cn.plexa.krovelutils.KrovelTools" (each made on
// first use). The phone brand and the operator are answered with a fixed text, without the
// Java side.
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/platform/java_bridge.h"

namespace VURovev::SDK {

class KRSDK : public engine::Component {
 public:
  static constexpr const char* kToolsClass = "cn.plexa.krovelutils.KrovelTools";

  // The instance of the current world, made when there is none (or it was destroyed).
  static KRSDK& Ins();

  const engine::JavaClass& PlexaPlayer();
  const engine::JavaObject& CurrentActivity();
  const engine::JavaObject& KrovelTools();

  std::string GetPhoneBrand() const { return "android_Unknow"; }
  std::string GetOperators() const { return "android_Unknow"; }

 private:
  static engine::Ref<KRSDK> _ins;
  std::optional<engine::JavaClass> m_PlexaPlayer;
  std::optional<engine::JavaObject> m_CurrentActivity;
  std::optional<engine::JavaObject> m_krovelTools;
};

}  // namespace VURovev::SDK
