/*
 * Finds the live hall through the `AllRoomMain::ins` and `GameMain::Ins` globals and the current
 * world's services, looking them up again on each call instead of keeping a pointer. Where the
 * hall, a figure or a component is absent, the helpers do nothing or give back null or false.
 */
#include "hall/HallContext.h"

#include "core/GameMain.h"
#include "engine/skeleton.h"
#include "framework/audio_mgr.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallAnimStates.h"
#include "hall/HallConfig.h"
#include "hall/NpcGetOutToShow.h"

namespace hall {

NpcGetOutToShow* manager() { return AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr; }

bool doubleSpeed() {
  NpcGetOutToShow* m = manager();
  return m && m->DubeSpeed;
}

const config::ConfigSet& config() {
  // The root's tables count only once `configLoaded` is set; until then the world's own
  // `HallConfig` answers.
  if (GameMain::Ins && GameMain::Ins->configLoaded) return *GameMain::Ins;
  return engine::world().service<HallConfig>().active();
}

const AllPeoPleConfig& people() {
  // Static, so the reference handed out stays valid after the call.
  static const AllPeoPleConfig none;
  const auto& set = config();
  return set.tmpNPCConfig ? *set.tmpNPCConfig : none;
}

void changeCharacterState(engine::GameObject* character, int state) {
  if (!character) return;  // a passenger without a figure has no state to change
  if (auto* host = character->getComponent<HallFsmHost>()) host->ChangeStartIndex(state);
}

void playClip(engine::GameObject* object, std::string_view clip) {
  if (!object) return;  // nothing to play on
  if (auto* s = object->getComponent<engine::SkeletonAnimation>()) s->setAnimation(0, clip, false);
}

void playAlarm() {
  if (GameMain::Ins)
    if (VURovev::Common::AudioMgr* audio = GameMain::Ins->AudioMgr.get())
      audio->PlayBtnEffect(VURovev::Common::BtnAudioType::JinBao);
}

engine::GameObject* instantiate(std::string_view path, engine::GameObject* parent) {
  if (path.empty()) return nullptr;
  return engine::instantiate(path, parent);
}

}  // namespace hall
