/*
 * Runs six independent behaviours, each keeping its own state. Four work from a per-frame update,
 * while the button's two methods and the tool swap wait for a call or a contact. The walker is
 * armed through `CanGo`: one update turns that flag into a chosen target, and the same update and
 * those after it step towards that target.
 */
#include "minigame/Widgets.h"

#include "core/HuoAllData.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "minigame/LoadAllGameJevt.h"

ENGINE_COMPONENT(ButtonShow);
ENGINE_COMPONENT(ceshiScripts);
ENGINE_COMPONENT(UIToWood);
ENGINE_COMPONENT(UIgard);
ENGINE_COMPONENT(CanChangeFuTou);
ENGINE_COMPONENT(ChanegKePlaying);

void ButtonShow::DownGo() {
  engine::log::info("DownGo");
  // The running tween goes first, so a quick press and release does not leave two tweens pulling
  // the scale to different sizes.
  tween_.kill();
  tween_ = engine::tween::scale(gameObject(), 0.8f, 0.2f);
}

void ButtonShow::UpGo() {
  engine::log::info("UpGo");
  tween_.kill();
  tween_ = engine::tween::scale(gameObject(), 1.0f, 0.2f);
}

void ceshiScripts::update() {
  tmpQ += 90.0f * world().deltaTime();
  transform().setEulerAngles({0, tmpQ, 0});
}

void UIToWood::start() { tmpMyRot = transform().rotation(); }
void UIToWood::update() { transform().setRotation(tmpMyRot); }

void UIgard::readFields(const engine::TemplateFields& f) { tmpOne = f.component<engine::Text>("tmpOne"); }
void UIgard::update() {
  if (engine::Text* t = tmpOne.get()) t->setText(std::to_string(HuoAllData::ShowGard()));
}

void CanChangeFuTou::readFields(const engine::TemplateFields& f) {
  FuTou = f.object("FuTou");
  Dao = f.object("Dao");
}

void CanChangeFuTou::start() {
  if (engine::GameObject* axe = FuTou.get()) axe->setActive(true);
  if (engine::GameObject* knife = Dao.get()) knife->setActive(false);
}

void CanChangeFuTou::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Dao")) return;
  if (engine::GameObject* axe = FuTou.get()) axe->setActive(false);
  if (engine::GameObject* knife = Dao.get()) knife->setActive(true);
  world().destroy(&other.gameObject());
}

void ChanegKePlaying::readFields(const engine::TemplateFields& f) {
  f.read("speed", speed);
  f.read("tmpQ", tmpQ);
}

void ChanegKePlaying::update() {
  if (CanGo) {
    // The target is one of the passenger-floor objects of the level.
    tmpCanFlow = {};
    // The search does not stop at a match: with several such objects, the last one that has an
    // entry `tmpQ` decides. An index out of range everywhere leaves the target empty.
    for (const auto& o : engine::world().findObjectsOfType<AllCanFlowCube>())
      if (tmpQ >= 0 && static_cast<size_t>(tmpQ) < o->tmpALL.size()) tmpCanFlow = o->tmpALL[static_cast<size_t>(tmpQ)];
    CanGo = false;
    CanDis = true;
  }
  if (!CanDis) return;
  engine::GameObject* target = tmpCanFlow.get();
  if (!target)
    return engine::log::missing(gameObject(), "the level's passenger-floor object tmpQ", "it stays where it is");
  engine::Vec3 to = target->transform().position();
  transform().lookAt(to);
  // `speed` is a distance per update, not scaled by frame time: at 0.05, a target 1 unit away is
  // reached in about 20 updates.
  transform().setPosition(engine::moveTowards(transform().position(), to, speed));
}
