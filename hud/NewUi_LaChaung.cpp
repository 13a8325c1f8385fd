/*
 * Opens one of two side drawers on request, and separately holds an interface element over a point
 * of the hall. The router works per call: it picks the drawer's panel from the id and shows it.
 * The follower works per frame, projecting the point through a camera; the two share no state.
 */
#include "hud/NewUi_LaChaung.h"

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hud/NewUI_Start.h"
#include "panels/HallPanel.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUi_LaChaung);
ENGINE_COMPONENT(NewUI_CanFlow);

void NewUi_LaChaung::readFields(const engine::TemplateFields& f) {
  tmpSuiPian = f.component<HallPanel>("tmpSuiPian");
  tmpRenwu = f.component<HallPanel>("tmpRenwu");
}

void NewUi_LaChaung::GetrOut(ALLLaChuang tmpMEid) {
  HallPanel* drawer = tmpMEid == ALLLaChuang::任务 ? tmpRenwu.get() : tmpMEid == ALLLaChuang::碎片 ? tmpSuiPian.get() : nullptr;
  if (tmpMEid == ALLLaChuang::任务)
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (engine::GameObject* prompt = hud->ShowRenWu.get(); prompt && prompt->activeSelf()) prompt->setActive(false);
  if (!drawer) return;  // only the task and fragment drawers open here
  panels::hideHudEffects();
  drawer->ShowME();
}

void NewUI_CanFlow::readFields(const engine::TemplateFields& f) {
  mainCam = f.object("mainCam");
  inPoint = f.object("inPoint");
  f.read("CanShow", CanShow);
}

void NewUI_CanFlow::update() {
  if (!CanShow) return;
  engine::GameObject* camObj = mainCam.get();
  engine::Camera* cam = camObj ? camObj->getComponent<engine::Camera>() : nullptr;
  engine::GameObject* point = inPoint.get();
  if (!cam || !point) return;
  engine::Vec3 s = cam->worldToScreenPoint(point->transform().position());
  const engine::ScreenSize& screen = world().screen();
  // Half the screen is taken off to measure from its centre: on a 1920 by 1080 screen the point
  // (1200, 300) becomes (240, -240).
  transform().setLocalPosition({s.x - screen.width * 0.5f, s.y - screen.height * 0.5f, s.z});
}
