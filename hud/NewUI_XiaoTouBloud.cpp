#include "hud/NewUI_XiaoTouBloud.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/image.h"
#include "hall/NPCgo_2D.h"
#include "hud/NewUI_Start.h"

ENGINE_COMPONENT(NewUI_XiaoTouBloud);

namespace {
void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}
}  // namespace

void NewUI_XiaoTouBloud::readFields(const engine::TemplateFields& f) {
  tmpMe = f.object("tmpMe");
  Bloudsss = f.object("Bloudsss");
  Bloud = f.component<engine::Image>("Bloud");
  ShowQiPao = f.object("ShowQiPao");
}

void NewUI_XiaoTouBloud::start() {
  show(tmpMe, false);
  show(Bloudsss, false);
  show(ShowQiPao, false);
  follow(CanFlow);
}

void NewUI_XiaoTouBloud::follow(bool on) {
  CanFlow = on;
  // Without a thief to follow the bar has nothing to do each frame.
  setEnabled(on);
}

void NewUI_XiaoTouBloud::ShowMe(NPCgo_2D& XioaTou) {
  closing_.kill();
  show(Bloudsss, true);
  show(ShowQiPao, false);
  show(tmpMe, true);
  hits_ = 0;
  placed_.reset();
  if (engine::Image* fill = Bloud.get()) fill->setFillAmount(1);
  follow(true);
  tmpXiaoTou = &XioaTou;
}

void NewUI_XiaoTouBloud::CANsHOW(bool canShow) { show(Bloudsss, canShow); }

void NewUI_XiaoTouBloud::update() {
  if (!CanFlow) return;
  NPCgo_2D* thief = tmpXiaoTou.get();
  if (!thief) {
    CloseMe();
    follow(false);
    return;
  }
  engine::GameObject* bar = tmpMe.get();
  // The hall's camera is looked up once and again only when it is gone or switched off.
  engine::Camera* camera = camera_.get();
  if (!camera || !camera->isActiveAndEnabled()) {
    camera = engine::Camera::main(world());
    camera_ = camera;
  }
  if (!bar || !camera) return;
  // The bar's screen point moves only when the thief, the camera or the screen does: a thief
  // searching in place under a still camera costs one comparison a frame.
  const engine::Transform& t = thief->transform();
  const Placement now{camera,
                      t.placementVersion(),
                      camera->transform().placementVersion(),
                      camera->orthographic ? camera->orthographicSize : camera->fieldOfView,
                      world().screen().width,
                      world().screen().height};
  if (placed_ && *placed_ == now) return;
  placed_ = now;
  engine::Vec3 p = t.position();
  NewUI_Start::SetUIPoint({p.x, p.y + kAbove, p.z}, *bar, *camera);
}

void NewUI_XiaoTouBloud::DisMe() {
  if (hits_ < kHitsToCatch) ++hits_;
  if (engine::Image* fill = Bloud.get())
    fill->setFillAmount(static_cast<float>(kHitsToCatch - hits_) / kHitsToCatch);
  if (hits_ < kHitsToCatch) return;
  NPCgo_2D* thief = tmpXiaoTou.get();
  if (!thief || closing_.isActive()) return;
  if (auto* box = thief->getComponent<engine::BoxCollider>()) box->setEnabled(false);
  thief->XiaoTouGetOut();
  CloseMe();
}

void NewUI_XiaoTouBloud::CloseMe() {
  show(ShowQiPao, true);
  show(Bloudsss, false);
  engine::Ref<NewUI_XiaoTouBloud> self(this);
  closing_.kill();
  closing_ = engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    NewUI_XiaoTouBloud* me = self.get();
    if (!me) return;  // the bar left with its thief
    show(me->ShowQiPao, false);
    show(me->Bloudsss, true);
    show(me->tmpMe, false);
    me->tmpXiaoTou = {};
    me->follow(false);
  });
}
