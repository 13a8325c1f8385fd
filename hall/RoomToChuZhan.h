#pragma once
// The platform: its dressing per hall stage and the doors a city train opens. Stages 1 and 2
// have two sliding doors each; stage 3 has four animated doors.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class SkeletonAnimation;
}

class RoomToChuZhan : public engine::Component {
 public:
  engine::ObjectRef Leve11;
  engine::ObjectRef OndDoor, TwoDoor;
  engine::Vec3 OneDoor1, TwoDoor1;  // their open local positions
  engine::Vec3 tmpOne1, tmpTwo1;    // closed, recorded at the first frame
  engine::ObjectRef Level2;
  engine::ObjectRef OndDoor2, TwoDoor2;
  engine::Vec3 OneDoor2s, TwoDoor2s;
  engine::Vec3 tmpOne2, tmpTwo2;
  engine::ObjectRef Level3;
  engine::ObjectRef OndDoor3, TwoDoor3, ThreeDoor3, FourDoor3;
  engine::ObjectRef FiveDoor3;
  engine::Ref<engine::SkeletonAnimation> plexaArmature1, plexaArmature2, plexaArmature3, plexaArmature4;

  void ShowME(int DaTiNGid);
  void OpenDoor();
  void CloseDoor();

 protected:
  void start() override;

 private:
  void doors(bool open);
};
