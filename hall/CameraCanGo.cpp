#include "hall/CameraCanGo.h"

#include <algorithm>
#include <cmath>

#include "core/EventConst.h"
#include "core/HuoAllData.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "hall/DianJIMain.h"
#include "hall/HallFacts.h"
#include "hall/OutMoney.h"

CameraCanGo* CameraCanGo::ins = nullptr;

ENGINE_COMPONENT(CameraCanGo);
ENGINE_COMPONENT(CameraCanPlayShowPeoPle);

namespace {

constexpr float kTapPixels = 10;
constexpr float kTapSeconds = 0.2f;
constexpr float kEaseStep = 0.45f;
constexpr float kEaseSnap = 0.5f;
// The wheel's axis moves a tenth per notch.
constexpr float kWheelAxisPerNotch = 0.1f;

bool tutorialRunning(int step) { return HuoAllData::ShowXinShou(step) == 0; }

// The pointer: the first finger while one is down, else the mouse.
struct Pointer {
  bool down = false, held = false, up = false;
  engine::Vec2 position;
};

Pointer pointerOf(const engine::Input& in) {
  Pointer p;
  if (in.touchCount() > 0) {
    const engine::Touch t = in.touch(0);
    p.position = t.position;
    p.down = t.phase == engine::TouchPhase::Began;
    p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    p.held = !p.up;
    return p;
  }
  p.position = in.mousePosition();
  p.down = in.mouseButtonDown(0);
  p.held = in.mouseButton(0);
  p.up = in.mouseButtonUp(0);
  return p;
}

// A coin the hall collects itself, then the tap is published (the facility router opens what
// belongs to any other).
void publishTap(AllDFianji tag, engine::GameObject* tapped) {
  if (tag == AllDFianji::钱)
    if (OutMoney* coin = tapped ? tapped->getComponent<OutMoney>() : nullptr) coin->CanADD();
  if (HallFacts* f = hall::facts()) f->tapped.publish(tag, tapped);
}

}  // namespace

void CameraCanGo::awake() {
  ins = this;
  if (HuoAllData::ShowManHua() == 0) _state = -1;
}

void CameraCanGo::onDestroy() {
  if (ins == this) ins = nullptr;
}

void CameraCanGo::onEnable() {
  EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventConst::tmpCameraCanGo, {this, &CameraCanGo::CanShowBool});
}

void CameraCanGo::onDisable() {
  EventDispatchSync::EventDispatch::UnRegisterReceiver<bool>(EventConst::tmpCameraCanGo, {this, &CameraCanGo::CanShowBool});
}

void CameraCanGo::CanShowBool(bool on) {
  tmpQcANsHOW.kill();
  if (!on) {
    _state = -1;
    return;
  }
  engine::Ref<CameraCanGo> self(this);
  tmpQcANsHOW = engine::tween::scale(gameObject(), transform().localScale(), 0.05f).onComplete([self] {
    if (self) self->_state = 0;
  });
}

void CameraCanGo::start() {
  useMouse = true;
  tmpx = xMax;
  tmpxMin = xMin;
  tmpY = yMax;
  tmpyMin = yMin;
  // The bounds follow the zoom from the first frame on, also when it starts between the limits.
  GetOutXandTMax(distance);
  m_Camera = getComponent<engine::Camera>();
  engine::Vec3 p = transform().position() - origin;
  m_CameraOffset = {-p.x, -p.y, transform().position().z};
}

engine::Vec3 CameraCanGo::worldAt(engine::Vec2 screen) const {
  return m_Camera ? m_Camera->screenToWorldPoint({screen.x, screen.y, -1}) : engine::Vec3{screen.x, screen.y, 0};
}

bool CameraCanGo::interfaceClaims(engine::Vec2 screen) const {
  const auto* events = world().findService<engine::EventSystem>();
  return events && events->enabled() && events->topmostAt(screen) != nullptr;
}

void CameraCanGo::update() {
  if (_state == -1) return;
  engine::Input& in = world().input();
  // No finger, no button held or just let go, no wheel and no press being timed: the frame has
  // nothing for the camera to do.
  if (in.touchCount() == 0 && !CanGoShowTime && in.mouseScrollDelta().y == 0 && !in.mouseButton(0) &&
      !in.mouseButtonUp(0)) {
    canShowsssss = true;
    return;
  }
  const float dt = world().deltaTime();
  if (in.touchCount() == 0) {
    canShowsssss = true;
  } else if (in.touchCount() >= 2 && _state == 0) {
    if (in.touch(0).phase == engine::TouchPhase::Moved || in.touch(1).phase == engine::TouchPhase::Moved) {
      ScaleCamera();
      GetOutXandTMax(distance);
    }
  }
  const float wheel = in.mouseScrollDelta().y * kWheelAxisPerNotch;
  if (wheel != 0) {
    distance = std::clamp(distance - wheel * scaleFactor, minDistance, maxDistance);
    GetOutXandTMax(distance);
  }
  if (CanGoShowTime) tmpQtIME += dt;
  if (!useMouse) return;
  const Pointer p = pointerOf(in);
  if (p.down && _state == 0) {
    CanGoShowTime = true;
    tmpQtIME = 0;  // each press is timed from its own start
    // A press the interface takes is the interface's: it neither drags the hall nor taps it.
    claimed_ = interfaceClaims(p.position);
    lastSingleTouchPosition = p.position;
    oriPos = {p.position.x, p.position.y, 0};
  }
  if (p.held && !p.up && _state == 0 && !claimed_) {
    MoveCamera(p.position);
    lastSingleTouchPosition = p.position;
  }
  if (p.up && _state == 0) {
    CanGoShowTime = false;
    if (claimed_) {
      claimed_ = false;
      tmpQtIME = 0;
      return;
    }
    if (HuoAllData::ShowXinShou(4) != 1) return;
    const float moved = (engine::Vec2{oriPos.x, oriPos.y} - p.position).length();
    const bool isTap = !(moved > kTapPixels || tmpQtIME > kTapSeconds);
    tmpQtIME = 0;
    if (isTap) tap(p.position);
  }
}

void CameraCanGo::tap(engine::Vec2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) cam = m_Camera;
  if (!cam)
    return engine::log::missing(gameObject(), "a camera (the main one or field m_Camera)", "the tap is ignored");
  auto hit = world().service<engine::Physics>().raycast(cam->screenPointToRay(screen));
  if (!hit) return;  // the tap hit nothing
  engine::GameObject* o = hit->gameObject();
  if (DianJIMain* tag = o ? o->getComponent<DianJIMain>() : nullptr) AddTan(tag->tmpMetTag, o);
}

void CameraCanGo::AddTan(AllDFianji tmpMetTag, engine::GameObject* TMpNumm) {
  // The running tutorial step decides first: step 5 lets only the ticket hall through, step 6 only
  // the snack shop (whose tap ends it). Step 6 can run while step 5 has not begun (the snack shop
  // fitted out before the ticket hall's step came, as after a lost first race), so it is asked
  // before the rule that keeps the ticket hall shut until step 5.
  const int five = HuoAllData::ShowXinShou(5);
  const int six = HuoAllData::ShowXinShou(6);
  if (five == 0) {
    if (tmpMetTag != AllDFianji::购票厅) return;
  } else if (six == 0) {
    if (tmpMetTag != AllDFianji::小卖店) return;
    publishTap(tmpMetTag, TMpNumm);
    if (HallFacts* f = hall::facts()) f->tutorialShopTapped.publish();
    return;
  } else if (five == -1) {
    if (tmpMetTag == AllDFianji::购票厅) return;
  }
  publishTap(tmpMetTag, TMpNumm);
}

void CameraCanGo::ScaleCamera() {
  engine::Input& in = world().input();
  const engine::Vec2 p1 = in.touch(0).position, p2 = in.touch(1).position;
  const float now = (p1 - p2).length();
  float old = (oldPosition1 - oldPosition2).length();
  if (canShowsssss) {
    old = now;
    canShowsssss = false;
  }
  distance = std::clamp(distance - (now - old) * scaleFactor * world().deltaTime(), minDistance, maxDistance);
  oldPosition1 = p1;
  oldPosition2 = p2;
}

void CameraCanGo::GetOutXandTMax(float d) {
  if (d == minDistance) {
    xMin = xMinL;
    xMax = xMaxL;
    yMin = yMinL;
    yMax = yMaxL;
    return;
  }
  if (d == maxDistance) {
    xMin = tmpxMin;
    xMax = tmpx;
    yMin = tmpyMin;
    yMax = tmpY;
    return;
  }
  // Equal closest and widest distances never get here (d equals both), so this divides by a
  // span above 0.
  const float t = (d - minDistance) / (maxDistance - minDistance);
  xMin = xMinL + t * (tmpxMin - xMinL);
  xMax = xMaxL + t * (tmpx - xMaxL);
  yMin = yMinL + t * (tmpyMin - yMinL);
  yMax = yMaxL + t * (tmpY - yMaxL);
}

void CameraCanGo::clampOffset() {
  m_CameraOffset.x = std::clamp(m_CameraOffset.x, std::min(xMin, xMax), std::max(xMin, xMax));
  m_CameraOffset.y = std::clamp(m_CameraOffset.y, std::min(yMin, yMax), std::max(yMin, yMax));
}

void CameraCanGo::MoveCamera(engine::Vec2 scenePos) {
  if (!CanMove) return;
  // Grabbing the hall: the offset follows the finger, so the hall moves with it.
  const engine::Vec3 d = worldAt(scenePos) - worldAt(lastSingleTouchPosition);
  m_CameraOffset.x += d.x * 0.85f * CanPlayFloat;
  m_CameraOffset.y += d.y * 0.85f * CanPlayFloat;
  clampOffset();
  lastSingleTouchPosition = scenePos;
}

void CameraCanGo::lateUpdate() {
  if (_state == -1) return;
  // What the step below reads. When it is what the last step read, the last step left everything
  // as it found it (the state it wrote is what it read), so this one would change nothing either.
  const Rest before = rest();
  if (resting_ && rest_ == before) return;
  ease();
  resting_ = rest() == before;
  rest_ = before;
}

CameraCanGo::Rest CameraCanGo::rest() const {
  const engine::PrefsStore* save = world().prefs();
  return {save,
          save ? save->version() : 0,
          distance,
          DistancesOld,
          minDistance,
          maxDistance,
          m_CameraOffset,
          origin,
          {xMin, xMax, yMin, yMax},
          m_Camera ? m_Camera->orthographicSize : 0.0f,
          transform().placementVersion()};
}

void CameraCanGo::ease() {
  if (DistancesOld != 0 && distance > DistancesOld && maxDistance > minDistance) {
    const float f = (distance - DistancesOld) / (maxDistance - minDistance);
    m_CameraOffset.x -= f * (m_CameraOffset.x > 0 ? xMax : xMin);
    clampOffset();
    m_CameraOffset.y -= f * (m_CameraOffset.y > 0 ? yMax : yMin);
    clampOffset();
  }
  if (distance == maxDistance) {
    CanMove = false;
    m_CameraOffset.x = 0;
    m_CameraOffset.y = 0;
  } else {
    CanMove = true;
  }
  const engine::Vec3 wanted = origin + engine::Vec3{-m_CameraOffset.x, -m_CameraOffset.y, 0};
  engine::Vec3 here = transform().position();
  const engine::Vec3 target{wanted.x, wanted.y, m_CameraOffset.z};
  if (!tutorialPlacesCamera()) {
    if (m_Camera) m_Camera->orthographicSize = distance;
    const engine::Vec3 to = target - here;
    const engine::Vec3 was = here;
    if (to.length() < kEaseSnap) here = target;
    else here = here + to.normalized() * kEaseStep;
    if (!(here == was)) transform().setPosition(here);  // at rest there is nothing to place
  }
  const engine::Vec3 rel = here - origin;
  m_CameraOffset = {-rel.x, -rel.y, here.z};
  DistancesOld = distance;
}

bool CameraCanGo::tutorialPlacesCamera() {
  const engine::PrefsStore* store = world().prefs();
  if (!store || store != tutorialReadFrom_ || store->version() != tutorialReadAt_) {
    tutorialPlaces_ = tutorialRunning(1) || tutorialRunning(5) || tutorialRunning(2) || tutorialRunning(4) ||
                      tutorialRunning(6);
    tutorialReadFrom_ = store;
    tutorialReadAt_ = store ? store->version() : 0;
  }
  return tutorialPlaces_;
}

void CameraCanGo::MoveCamOver(engine::Vec2 scenePos) {
  if (!CanMove || tutorialRunning(5) || tutorialRunning(2)) return;
  _state = 1;
  const engine::Vec3 d = worldAt(scenePos) - worldAt(lastSingleTouchPosition);
  engine::Vec3 here = transform().position();
  engine::Vec3 target{here.x + d.x * 0.85f, here.y + d.y * 0.85f, here.z};
  const engine::Vec3 rel = target - origin;
  target.x = origin.x + std::clamp(rel.x, std::min(xMin, xMax), std::max(xMin, xMax));
  target.y = origin.y + std::clamp(rel.y, std::min(yMin, yMax), std::max(yMin, yMax));
  tmpCanShow.kill();
  if (!boxToFlow) boxToFlow = &world().createObject("CameraFling", nullptr);
  boxToFlow->transform().setPosition(here);
  engine::Ref<CameraCanGo> self(this);
  auto held = [this] { return pointerOf(world().input()).held; };
  tmpCanShow = engine::tween::move(*boxToFlow.get(), target, 0.3f)
                   .onUpdate([self, held] {
                     CameraCanGo* c = self.get();
                     if (!c || !c->boxToFlow) return;
                     const engine::Vec3 rel = c->boxToFlow->transform().position() - c->origin;
                     c->m_CameraOffset.x = -rel.x;
                     c->m_CameraOffset.y = -rel.y;
                     engine::Vec3 cam = c->transform().position();
                     c->lastSingleTouchPosition = {cam.x, cam.y};
                     if (held()) c->_state = 0;
                   })
                   .onComplete([self, held] {
                     if (CameraCanGo* c = self.get(); c && !held()) c->_state = 0;
                   });
}

// --- Staff preview stage ---

void CameraCanPlayShowPeoPle::CanShowMe(std::string_view tmpNPC) {
  if (tmpNpcs) world().destroy(tmpNpcs.get());
  tmpNpcs = nullptr;
  const int height = world().screen().height;
  engine::log::info("Screen.height" + std::to_string(height));
  engine::Vec3 at = tmpOnePos;
  if (height != 1366) at.z *= static_cast<float>(height) / 1366.0f * 0.8f;
  if (engine::GameObject* model = tmpNPC.empty() ? nullptr : engine::instantiate(tmpNPC, &gameObject())) {
    model->transform().setLocalPosition(at);
    tmpNpcs = model;
  }
  gameObject().setActive(true);
}

void CameraCanPlayShowPeoPle::CloseMe() {
  if (tmpNpcs) world().destroy(tmpNpcs.get());
  tmpNpcs = nullptr;
  gameObject().setActive(false);
}
