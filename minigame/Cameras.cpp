/*
 * Moves the match cameras and tests what they see. Both follow cameras share the templates below:
 * lockOn stores the offset to a target, keepOffset applies it on update, and tmpCanDShow tells
 * whether a lock holds. A reset clears that flag and puts the camera back at tmpStart, after which
 * a new lock is needed. The camera box limits positions separately, by its four markers.
 */
#include "minigame/Cameras.h"

#include <algorithm>
#include <cmath>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"

CameraLoadBox* CameraLoadBox::ins = nullptr;
ShowAiCamera* ShowAiCamera::ins = nullptr;
ENGINE_COMPONENT(CamerGoPlay);
ENGINE_COMPONENT(CameraLoadBox);
ENGINE_COMPONENT(CamerPlaYGo);
ENGINE_COMPONENT(QMR_IsRendering);
ENGINE_COMPONENT(ShowAiCamera);
ENGINE_COMPONENT(DarkEffect);

namespace {
const LeveConfig* currentLevel() {
  return GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
}
// Reads the root position of a prefab without creating it. No assets, an empty path, no "position"
// or a malformed one all give the zero vector, so callers then place the camera relative to the
// origin.
engine::Vec3 templatePosition(engine::World& w, const std::string& path) {
  if (!w.assets() || path.empty()) return {};
  auto tpl = w.assets()->prefab(path);
  if (!tpl || !tpl->root().contains("position")) return {};
  try {
    return engine::vec3FromJson(tpl->root()["position"], path);
  } catch (const std::exception&) {
    return {};
  }
}

// The follow cameras (the player's and the rival's) keep their offset to a target on the ground
// plane, at their own height.
template <class Cam>
void lockOn(Cam& cam, engine::GameObject& who) {
  cam.target = &who;
  // Target minus camera, so keepOffset subtracts it again: a target at z 40 seen from z 5 gives
  // 35, and when the target reaches z 50 the camera goes to z 15.
  cam.offset = who.transform().position() - cam.transform().position();
  cam.tmpCanDShow = true;
  cam.setIdle(false);
}

// Locks on at once when the camera is at its resting height, else after a glide to `back` behind
// the target at that height.
template <class Cam>
void lockOnAfterGlide(Cam& cam, engine::TweenRef& glide, engine::GameObject& who, float back) {
  // The exact comparison works because callers copy the height between the camera and tmpStart
  // unchanged; after an overview pose at another height the glide is taken.
  if (cam.transform().position().y == cam.tmpStart.y) {
    lockOn(cam, who);
    return;
  }
  engine::Vec3 p = who.transform().position();
  // The camera or the target may be destroyed during the half second of the glide, so the callback
  // holds references and checks both. lockOn then measures the offset from where the target is at
  // landing, not where it stood at the start.
  engine::ObjectRef whoRef = &who;
  engine::Ref<Cam> me(&cam);
  glide = engine::tween::move(cam.gameObject(), {p.x, cam.tmpStart.y, p.z - back}, 0.5f).onComplete([me, whoRef] {
    Cam* c = me.get();
    engine::GameObject* t = whoRef.get();
    if (!c || !t) return;
    lockOn(*c, *t);
  });
}

template <class Cam>
void keepOffset(Cam& cam) {
  if (!cam.tmpCanDShow) return cam.setIdle(true);  // nothing to follow until it locks on again
  engine::GameObject* t = cam.target.get();
  if (!t) return;  // no one to follow until a match locks the camera on
  engine::Vec3 p = t->transform().position();
  cam.transform().setPosition({p.x - cam.offset.x, cam.transform().position().y, p.z - cam.offset.z});
}
}  // namespace

// --- follow camera ---

void CamerGoPlay::readFields(const engine::TemplateFields& f) {
  f.read("ToCameraPosX1", ToCameraPosX1);
  f.read("ToCameraPosX2", ToCameraPosX2);
  f.read("ToCameraPosX3", ToCameraPosX3);
  f.read("CanCamera1", CanCamera1);
  f.read("CanCamera2", CanCamera2);
  f.read("CanCamera3", CanCamera3);
}

void CamerGoPlay::awake() {
  tmpCanPlayer = transform().rotation();
  restingKnown_ = true;
  tmpStart = transform().position();
}

void CamerGoPlay::setFieldOfView(float degrees) {
  if (auto* cam = getComponent<engine::Camera>()) cam->fieldOfView = degrees;
}

// Starts a level's follow: resting rotation, then 30 behind the position in the level's
// tmpCanPlayer template, at the current height. Storing that as tmpStart before locking makes the
// heights equal, so the lock is immediate, and DIsMe later returns here.
void CamerGoPlay::CanFlorPlay(engine::GameObject& player) {
  transform().setRotation(tmpCanPlayer);
  engine::Vec3 p{};
  if (const LeveConfig* L = currentLevel()) p = templatePosition(world(), L->tmpCanPlayer);
  engine::Vec3 at{p.x, transform().position().y, p.z - 30};
  transform().setPosition(at);
  tmpStart = at;
  NoFloaerPlayaer(player);
}

void CamerGoPlay::NoFloaerPlayaer(engine::GameObject& tmplayer) { lockOnAfterGlide(*this, glide_, tmplayer, 35); }

void CamerGoPlay::update() { keepOffset(*this); }

void CamerGoPlay::CanFlow(int IDToShow) {
  switch (IDToShow) {
    case 1:
      // Of the three fixed views only this one ends the follow; views 2 and 3 count on it being
      // off already, or the next update would pull x and z back to the target.
      tmpCanDShow = false;
      transform().setPosition(ToCameraPosX1);
      setFieldOfView(static_cast<float>(CanCamera1));
      break;
    case 2:
      transform().setPosition(ToCameraPosX2);
      setFieldOfView(static_cast<float>(CanCamera2));
      break;
    case 3:
      transform().setPosition(ToCameraPosX3);
      setFieldOfView(static_cast<float>(CanCamera3));
      break;
    case 4: CameraGoShow(false); break;
    case 5:
      // The reset comes first because it clears the lock that CanFlorPlay sets. With no player in
      // the scene the camera just rests at tmpStart.
      DIsMe();
      if (engine::GameObject* p = minigame::findTagged(world(), minigame::kTagPlayer)) CanFlorPlay(*p);
      setFieldOfView(60);
      break;
    default: break;
  }
}

void CamerGoPlay::CameraGoShow(bool cANsHW) {
  // Cleared before the level check, so the follow ends even when no level row is held.
  tmpCanDShow = false;
  const LeveConfig* L = currentLevel();
  if (!L) return engine::log::missing(gameObject(), "the current level's row", "the camera stays where it is");
  turn_.kill();
  move_.kill();
  if (!cANsHW) {
    transform().setLocalEulerAngles(L->CameraRol);
    transform().setLocalPosition(L->CameraPos);
    return;
  }
  turn_ = engine::tween::localRotate(gameObject(), L->CameraRol, 0.15f);
  move_ = engine::tween::localMove(gameObject(), L->CameraPos, 0.35f);
}

void CamerGoPlay::DIsMe() {
  // Tweens are stopped before the pose is written, as a running one would carry the camera off
  // again.
  glide_.kill();
  turn_.kill();
  move_.kill();
  transform().setPosition(tmpStart);
  transform().setRotation(tmpCanPlayer);
  tmpCanDShow = false;
}

// --- camera box ---

void CameraLoadBox::readFields(const engine::TemplateFields& f) {
  allCanShow.clear();
  for (engine::GameObject* o : f.objects("allCanShow")) allCanShow.push_back(o);
}

void CameraLoadBox::awake() {
  if (allCanShow.empty())
    for (engine::GameObject* c : gameObject().children()) allCanShow.push_back(c);
  ins = this;
}

void CameraLoadBox::onDestroy() {
  if (ins == this) ins = nullptr;
}

engine::GameObject* CameraLoadBox::marker(int number) const {
  engine::GameObject* found = nullptr;
  for (auto& ref : allCanShow)
    if (engine::GameObject* o = ref.get())
      if (minigame::numberAfterUnderscore(o->name()) == number) found = o;
  return found;
}

engine::Vec3 CameraLoadBox::clamp(engine::Vec3 p) const {
  engine::GameObject *a = marker(1), *b = marker(2), *c = marker(3), *d = marker(4);
  if (!a || !b || !c || !d) return p;
  float x0 = a->transform().position().x, x1 = b->transform().position().x;
  float z0 = c->transform().position().z, z1 = d->transform().position().z;
  // Sorting each pair lets the markers stand in either order, and std::clamp needs a low bound not
  // above the high one. With x markers at 30 and -30, an x of 45 becomes 30.
  p.x = std::clamp(p.x, std::min(x0, x1), std::max(x0, x1));
  p.z = std::clamp(p.z, std::min(z0, z1), std::max(z0, z1));
  return p;
}

// An object without a CameraLoadBox leaves the old markers in place but still changes the height.
void CamerPlaYGo::CanGetGameObjevtToMe(engine::GameObject& tmpOneClone, float tmpCameroPosYs) {
  if (auto* box = tmpOneClone.getComponent<CameraLoadBox>()) {
    tmpOne = box->marker(1);
    tmpTwo = box->marker(2);
    tmpThree = box->marker(3);
    tmpFour = box->marker(4);
  }
  tmpCameroPosY = tmpCameroPosYs;
}

void CamerPlaYGo::start() {
  tmpCameroPosY = transform().position().y;
  if (LoadAllGameJevt::ins) allFather = LoadAllGameJevt::ins->tmpCanShow;
  // Without a camera box there is nothing to keep inside.
  if (engine::GameObject* box = allFather.get())
    CanGetGameObjevtToMe(*box, currentLevel() ? currentLevel()->CameraPosY : tmpCameroPosY);
}

void CamerPlaYGo::update() {
  engine::GameObject *a = tmpOne.get(), *b = tmpTwo.get(), *c = tmpThree.get(), *d = tmpFour.get();
  if (!d || !a || !b || !c) return;
  engine::Vec3 p = transform().position();
  auto clampTo = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  // Unlike CameraLoadBox::clamp this does not sort its bounds: marker 1 has to have the smaller x
  // of its pair and marker 3 the smaller z. The height is rewritten on each update too, once all
  // four markers are known.
  transform().setPosition({clampTo(p.x, a->transform().position().x, b->transform().position().x), tmpCameroPosY,
                           clampTo(p.z, c->transform().position().z, d->transform().position().z)});
}

// --- off-screen test ---

bool QMR_IsRendering::IsInView(engine::Vec3 worldPos) const {
  engine::Camera* cam = tmpMe.get();
  if (!cam) return false;
  engine::Vec3 toPoint = (worldPos - cam->transform().position()).normalized();
  // A point behind the camera can still project into the 0 to 1 range, so the direction is tested
  // before the viewport.
  if (engine::dot(cam->transform().forward(), toPoint) <= 0) return false;
  engine::Vec3 v = cam->worldToViewportPoint(worldPos);
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void QMR_IsRendering::start() {
  isRendering = true;
  if (engine::GameObject* o = minigame::gameCamera()) tmpMe = o->getComponent<engine::Camera>();
}

void QMR_IsRendering::update() {
  // Sent on every update, not only on a change. True means out of view, which is also the answer
  // while no camera is known; with isRendering off it is false.
  bool off = isRendering ? !IsInView(transform().position()) : false;
  EventDispatchSync::EventDispatch::Dispatch<bool>(EventConst::tmpCanSeeAi, off);
}

// --- rival camera ---

void ShowAiCamera::readFields(const engine::TemplateFields& f) { f.read("tmpRal", tmpRal); }

void ShowAiCamera::awake() {
  ins = this;
  TmpMe = getComponent<engine::Camera>();
}

void ShowAiCamera::start() {
  if (engine::Camera* c = TmpMe.get()) c->setEnabled(false);
}

void ShowAiCamera::onDestroy() {
  if (ins == this) ins = nullptr;
}

void ShowAiCamera::CanShowCamera(bool CameraEnd) {
  // The play screen that holds the panel may already be gone.
  if (engine::GameObject* panel = tmpPanel.get()) panel->setActive(CameraEnd);
  if (engine::Camera* c = TmpMe.get()) c->setEnabled(CameraEnd);
}

// Places the rival camera at once, 10 behind the level's tmpCanShowAi position, while the turn to
// tmpRal takes 0.05 seconds. As in CamerGoPlay::CanFlorPlay, tmpStart is set before locking so
// that no glide is needed.
void ShowAiCamera::ChangeTmpMe(engine::GameObject& rival) {
  turn_.kill();
  turn_ = engine::tween::rotate(gameObject(), tmpRal, 0.05f);
  engine::Vec3 q{};
  if (const LeveConfig* L = currentLevel()) q = templatePosition(world(), L->tmpCanShowAi);
  engine::Vec3 at{q.x, transform().position().y, q.z - 10};
  transform().setPosition(at);
  tmpStart = at;
  NoFloaerPlayaer(rival);
}

void ShowAiCamera::NoFloaerPlayaer(engine::GameObject& tmplayer) { lockOnAfterGlide(*this, glide_, tmplayer, 10); }

void ShowAiCamera::update() { keepOffset(*this); }

void ShowAiCamera::DIsMe() {
  glide_.kill();
  transform().setPosition(tmpStart);
  turn_.kill();
  turn_ = engine::tween::rotate(gameObject(), tmpRal, 0.05f);
  tmpCanDShow = false;
}

// --- darkness ---

void DarkEffect::start() {
  if (_items.empty()) _items.push_back({minigame::findTagged(world(), minigame::kTagPlayer), 250});
}

std::vector<engine::Vec3> DarkEffect::itemData() {
  std::vector<engine::Vec3> out;
  auto* cam = getComponent<engine::Camera>();
  _tmpScreenHeight = world().screen().height;
  for (Item& item : _items) {
    // A player that did not exist at start is looked up again on each call until found; until then
    // its circle is left out.
    if (!item.target) item.target = minigame::findTagged(world(), minigame::kTagPlayer);
    engine::GameObject* t = item.target.get();
    if (!t || !cam) continue;
    engine::Vec3 p = cam->worldToScreenPoint(t->transform().position());
    // Screen y is flipped and then reduced by 100: at height 1080 a y of 400 becomes 1080 - 400 -
    // 100 = 580.
    out.push_back({p.x, static_cast<float>(_tmpScreenHeight) - p.y - 100, static_cast<float>(item.radius)});
  }
  return out;
}

namespace minigame {

engine::GameObject* gameCamera() {
  if (GameMain::Ins)
    if (engine::GameObject* cam = GameMain::Ins->tWO.get(); cam && cam->compareTag(kTagGameCamera)) return cam;
  engine::World* w = engine::World::current();
  return w ? findTagged(*w, kTagGameCamera) : nullptr;
}

engine::Vec3 keepOnField(engine::Vec3 to) {
  if (!CameraLoadBox::ins) return to;
  engine::Vec3 offset{};
  if (engine::GameObject* cam = gameCamera())
    if (auto* follow = cam->getComponent<CamerGoPlay>()) offset = follow->offset;
  // Subtracting the offset gives the spot where the camera would stand; that is clamped and the
  // offset added back. With a z offset of 35 and a far edge at 60, a target z of 110 puts the
  // camera at 75, held to 60, so the character lands at 95.
  engine::Vec3 held = CameraLoadBox::ins->clamp(to - offset) + offset;
  return {held.x, to.y, held.z};
}

void setDarkness(bool on) {
  if (engine::GameObject* cam = gameCamera())
    if (auto* dark = cam->getComponent<DarkEffect>()) dark->setEnabled(on);
}

}  // namespace minigame
