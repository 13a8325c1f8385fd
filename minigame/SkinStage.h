#pragma once
// The skin stage behind the older skin shop: three settings in the scene (train, weapon,
// character), one preview model at a time, and a stage camera whose pose and background follow
// the kind previewed. LoadShowPeople builds the preview and switches the setting and its lighting
// preset; ShowCamera moves the stage camera. Kinds: 1 train, 2 character, 3 weapon.
//
// The stage stands apart from the hall (Scenes/SkinStage): preview models are made under the stage's
// object, so their template positions, the character's preview position (the skin asset's
// tmpPlayerpos) and the camera poses (the interface asset) are all taken from the stage's place.
#include "engine/component.h"
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class World;
}

class LoadShowPeople : public engine::Component {
 public:
  static LoadShowPeople* ins;

  engine::ObjectRef tmpOneHuocHE;   // the train setting
  engine::ObjectRef TMPTwoDaoJu;    // the weapon setting
  engine::ObjectRef tmpThreeRenWu;  // the character setting
  engine::ObjectRef tmpPlayer;      // the preview model shown, or none

  // Shows the kind's setting and applies its lighting (5, 6, 7); any other kind does nothing.
  void ShowChangJing(int IDToPlayer);
  // Replaces the preview model with the skin's (ids from 1). The character stands at the skin
  // asset's preview position; the train and the weapon where their templates put them. A skin id
  // without a row (or a row without a model) removes the old model and shows none.
  void LoadOnChangePeoPLe(int IDToPlayer);
  void LoadOnChangeTrain(int IDToPlayer);
  void LoadOnChangeWuQi(int IDToPlayer);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void replaceModel(const std::string& path, const engine::Vec3* placeAt);
};

// The stage waits hidden in the scene (so its first frame does not take the hall's lighting)
// until the skin shop opens it; this shows it and answers its LoadShowPeople, or null when the
// scene has no stage.
LoadShowPeople* openSkinStage(engine::World& world);

class ShowCamera : public engine::Component {
 public:
  static ShowCamera* ins;

  engine::ObjectRef TmpMe;  // the stage camera

  void CanShowCamera(bool CameraEnd);
  // Pose and background of the kind; any other kind does nothing.
  void ChangeTmpMe(int ShowID);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;
};
