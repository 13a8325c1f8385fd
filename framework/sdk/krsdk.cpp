/*
 * Finds or creates the component that holds the Java handles, and fills each handle on its first
 * request, keeping it for later calls.
 */
#include "framework/sdk/krsdk.h"

#include "engine/object.h"
#include "engine/world.h"

namespace VURovev::SDK {

engine::Ref<KRSDK> KRSDK::_ins;

KRSDK& KRSDK::Ins() {
  if (KRSDK* existing = _ins.get()) return *existing;
  engine::GameObject& object = engine::world().createObject("KRSDK");
  KRSDK& sdk = object.addComponent<KRSDK>();
  _ins = &sdk;
  return sdk;
}

const engine::JavaClass& KRSDK::PlexaPlayer() {
  if (!m_PlexaPlayer) m_PlexaPlayer.emplace(engine::kJavaPlayerClass);
  return *m_PlexaPlayer;
}

const engine::JavaObject& KRSDK::CurrentActivity() {
  // Going through PlexaPlayer() makes the class handle first if needed, so callers may ask for the
  // activity in any order.
  if (!m_CurrentActivity) m_CurrentActivity = PlexaPlayer().getStatic<engine::JavaObject>("currentActivity");
  return *m_CurrentActivity;
}

const engine::JavaObject& KRSDK::KrovelTools() {
  if (!m_krovelTools) m_krovelTools = engine::JavaObject(kToolsClass);
  return *m_krovelTools;
}

}  // namespace VURovev::SDK
