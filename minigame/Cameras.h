#pragma once
// The mini-game's cameras. CamerGoPlay, on the game camera (tag "MainCamera2"), follows the
// player's character at a fixed offset and height, plays the tutorial's scripted views and takes
// the level's overview pose for the final run. CameraLoadBox marks the level's camera box (four
// markers "_1".."_4"); CamerPlaYGo keeps its object inside it. QMR_IsRendering, on the rival,
// tells the play screen (event 6) whether the rival is out of view. ShowAiCamera follows the rival
// for the play screen's inset panel. DarkEffect darkens the picture around the player while the
// rival's smoke acts.
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Camera;
}

class CamerGoPlay : public engine::Component {
 public:
  engine::ObjectRef target;
  engine::Vec3 offset, tmpStart;
  engine::Quat tmpCanPlayer;
  bool tmpCanDShow = false;
  engine::Vec3 ToCameraPosX1, ToCameraPosX2, ToCameraPosX3;
  int CanCamera1 = 60, CanCamera2 = 60, CanCamera3 = 60;

  void CanFlorPlay(engine::GameObject& player);
  void NoFloaerPlayaer(engine::GameObject& tmplayer);
  void CanFlow(int IDToShow);
  void CameraGoShow(bool cANsHW);
  void DIsMe();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void update() override;

 private:
  void setFieldOfView(float degrees);
  engine::TweenRef glide_, turn_, move_;
  bool restingKnown_ = false;
};

class CameraLoadBox : public engine::Component {
 public:
  static CameraLoadBox* ins;
  std::vector<engine::ObjectRef> allCanShow;
  // Markers 1 to 4 (a later marker of one number replaces an earlier one); null when missing.
  engine::GameObject* marker(int number) const;
  // A point held inside the box on the ground plane (x between markers 1 and 2, z between 3 and
  // 4); the point itself when the box has no four markers.
  engine::Vec3 clamp(engine::Vec3 p) const;

 protected:
  void awake() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;
};

// On the game camera: keeps it inside the current level's camera box at the level's camera
// height. The match hands it each new box as the level is built.
class CamerPlaYGo : public engine::Component {
 public:
  engine::ObjectRef allFather, tmpOne, tmpTwo, tmpThree, tmpFour;
  float tmpCameroPosY = 0;
  void CanGetGameObjevtToMe(engine::GameObject& tmpOneClone, float tmpCameroPosYs);

 protected:
  void start() override;
  void update() override;
};

class QMR_IsRendering : public engine::Component {
 public:
  bool isRendering = true;
  engine::Ref<engine::Camera> tmpMe;
  bool IsInView(engine::Vec3 worldPos) const;

 protected:
  void start() override;
  void update() override;
};

class ShowAiCamera : public engine::Component {
 public:
  static ShowAiCamera* ins;
  engine::ObjectRef target;
  engine::Vec3 offset, tmpStart, tmpRal;
  bool tmpCanDShow = false;
  engine::ObjectRef tmpPanel;
  engine::Ref<engine::Camera> TmpMe;

  void CanShowCamera(bool CameraEnd);
  void ChangeTmpMe(engine::GameObject& rival);
  void NoFloaerPlayaer(engine::GameObject& tmplayer);
  void DIsMe();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::TweenRef glide_, turn_;
};

class DarkEffect : public engine::Component {
 public:
  struct Item {
    engine::ObjectRef target;
    int radius = 250;
  };
  int _smoothLength = 20;
  engine::Color _darkColor{0, 0, 0, 1};
  std::vector<Item> _items;
  int _tmpScreenHeight = 0;
  // The circles as the effect hands them to its shader: (x, height - y - 100, radius, 0).
  std::vector<engine::Vec3> itemData();

 protected:
  void start() override;
};

namespace minigame {
// The game camera's DarkEffect switched on or off (when there is one).
void setDarkness(bool on);
// The game camera's object (tag "MainCamera2"), active or not; null when the scene has none.
engine::GameObject* gameCamera();
// A place for a character knocked back: held where the game camera, following it, stays inside
// the level's camera box (the box holds the camera, which stands back from the character by its
// follow offset).
engine::Vec3 keepOnField(engine::Vec3 to);
}  // namespace minigame
