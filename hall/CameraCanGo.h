#pragma once
// The hall camera: one orthographic camera the player drags with a finger or the mouse, zooms
// with two fingers or the wheel, and taps. A short tap on a tappable hall object (DianJIMain)
// hands its tap id to the HUD's router through the hall's links. Every hall panel locks the
// camera while it is open (event 7); the tutorial limits which objects may be tapped and places
// the camera itself while a step runs. The pan offset stays inside bounds that follow the zoom,
// and the camera eases towards the wanted position at a fixed speed per frame.
//
// The offset is measured from `origin`, the point the widest zoom centres on (the middle of the
// hall), so the hall need not stand at the world's origin.
//
// CameraCanPlayShowPeoPle is the staff preview stage the shop panels show a clerk on.
#include <cstdint>
#include <string_view>

#include "core/ALLenum.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Camera;
class PrefsStore;
}

class CameraCanGo : public engine::Component {
 public:
  static CameraCanGo* ins;

  int state() const { return _state; }  // -1 locked, 0 free, 1 easing after a fling
  int _state = 0;
  engine::TweenRef tmpQcANsHOW;  // the pending unlock
  float distance = 10;
  float maxDistance = 30;
  float minDistance = 5;
  float scaleFactor = 5;
  float CanPlayFloat = 5;
  engine::Vec2 oldPosition1, oldPosition2;
  engine::Vec2 lastSingleTouchPosition;
  engine::Vec3 m_CameraOffset;
  engine::Camera* m_Camera = nullptr;
  bool useMouse = true;
  float xMin = -100, xMax = 100, yMin = -100, yMax = 200;
  float xMinL = -100, xMaxL = 100, yMinL = -100, yMaxL = 200;
  float tmpx = 0, tmpxMin = 0, tmpY = 0, tmpyMin = 0;
  bool canShowsssss = false;
  engine::Vec3 oriPos;
  float tmpQtIME = 0;
  bool CanGoShowTime = false;
  float DistancesOld = 0;
  bool CanMove = true;
  engine::ObjectRef boxToFlow;
  engine::TweenRef tmpCanShow;
  engine::Vec3 origin;

  // Event 7: false locks at once (and cancels an unlock still pending); true unlocks 0.05 s later.
  void CanShowBool(bool CANshOWS);
  // Hands a tap to the router, by the tutorial's filter.
  void AddTan(AllDFianji tmpMetTag, engine::GameObject* TMpNumm);
  // The fling (nothing calls it in the game).
  void MoveCamOver(engine::Vec2 scenePos);
  void GetOutXandTMax(float d);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void ScaleCamera();
  void MoveCamera(engine::Vec2 scenePos);
  void clampOffset();
  engine::Vec3 worldAt(engine::Vec2 screen) const;
  bool interfaceClaims(engine::Vec2 screen) const;
  void tap(engine::Vec2 screen);
  bool claimed_ = false;  // the press began over the interface: it is the interface's
  // The late step eases the camera towards the pan offset. Everything it reads is kept from a step
  // that changed nothing; while that holds the camera is at rest and the step is skipped. The
  // tutorial's answer can change only with the save, so the save's version stands for it.
  struct Rest {
    const engine::PrefsStore* save;
    uint64_t saveVersion;
    float distance, distanceBefore, closest, widest;
    engine::Vec3 offset, origin;
    float bounds[4];
    float lens;
    uint32_t placed;
    bool operator==(const Rest&) const = default;
  };
  Rest rest() const;
  void ease();
  Rest rest_{};
  bool resting_ = false;
  // Whether a tutorial step that places the camera itself runs (1, 2, 4, 5 or 6). The frame asks
  // every time; the save is read again only when it changed since the last answer.
  bool tutorialPlacesCamera();
  const engine::PrefsStore* tutorialReadFrom_ = nullptr;
  uint64_t tutorialReadAt_ = 0;
  bool tutorialPlaces_ = false;
};

class CameraCanPlayShowPeoPle : public engine::Component {
 public:
  engine::Vec3 tmpOnePos;  // the model's local position on a screen 1366 pixels high
  engine::ObjectRef tmpNpcs;

  void CanShowMe(std::string_view tmpNPC);
  void CloseMe();
};
