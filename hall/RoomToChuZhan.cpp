/*
 * Swaps the platform's dressing by stage and moves its doors. start records the closed places of
 * the sliding doors, ShowME picks the dressing and at stage 3 looks up the four door skeletons,
 * and doors then slides or animates the set that belongs to the current hall level. start has to
 * run before the first close, and ShowME(3) before the stage 3 doors can move.
 */
#include "hall/RoomToChuZhan.h"

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/skeleton.h"
#include "engine/tween.h"

ENGINE_COMPONENT(RoomToChuZhan);

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
engine::Vec3 localOf(const engine::ObjectRef& o) { return o ? o->transform().localPosition() : engine::Vec3{}; }
void slide(const engine::ObjectRef& o, engine::Vec3 to) {
  if (o) engine::tween::localMove(*o.get(), to, 0.5f);
}
engine::SkeletonAnimation* skeletonOf(const engine::ObjectRef& o) {
  return o ? o->getComponent<engine::SkeletonAnimation>() : nullptr;
}
}  // namespace

void RoomToChuZhan::start() {
  tmpOne1 = localOf(OndDoor);
  tmpTwo1 = localOf(TwoDoor);
  tmpOne2 = localOf(OndDoor2);
  tmpTwo2 = localOf(TwoDoor2);
}

void RoomToChuZhan::ShowME(int stage) {
  if (stage < 1 || stage > 3) return;
  show(Leve11, stage == 1);
  show(Level2, stage == 2);
  show(Level3, stage == 3);
  if (stage == 3) {
    plexaArmature1 = skeletonOf(OndDoor3);
    plexaArmature2 = skeletonOf(TwoDoor3);
    plexaArmature3 = skeletonOf(ThreeDoor3);
    plexaArmature4 = skeletonOf(FourDoor3);
  }
}

void RoomToChuZhan::doors(bool open) {
  // The level is read afresh here, not taken from the last ShowME. At level 3 an empty skeleton
  // reference is passed over, so the other doors still play their clip.
  switch (HuoAllData::ShowDaTingLeves()) {
    case 1:
      slide(OndDoor, open ? OneDoor1 : tmpOne1);
      slide(TwoDoor, open ? TwoDoor1 : tmpTwo1);
      break;
    case 2:
      slide(OndDoor2, open ? OneDoor2s : tmpOne2);
      slide(TwoDoor2, open ? TwoDoor2s : tmpTwo2);
      break;
    case 3:
      for (auto* a : {&plexaArmature1, &plexaArmature2, &plexaArmature3, &plexaArmature4})
        if (engine::SkeletonAnimation* s = a->get()) s->setAnimation(0, open ? "kaimen" : "guanmen", false);
      break;
    default: break;
  }
}

void RoomToChuZhan::OpenDoor() { doors(true); }
void RoomToChuZhan::CloseDoor() { doors(false); }
