#pragma once
// The drawer router: opens the two side drawers, fragments (0) and tasks (1). The drawers are
// HallPanel objects of the HUD template, filled in by their own features; the HUD reaches the
// router through its `tmpFLaChaung`.
//
// Template fields: "tmpSuiPian", "tmpRenwu" (refs to HallPanel objects, each optional).
#include "core/ALLenum.h"
#include "engine/component.h"
#include "engine/object.h"

class HallPanel;

class NewUi_LaChaung : public engine::Component {
 public:
  engine::Ref<HallPanel> tmpSuiPian;  // fragments
  engine::Ref<HallPanel> tmpRenwu;    // tasks

  // Opens a drawer; the task drawer first hides the HUD's task prompt. The HUD effects are hidden
  // only when a drawer opens.
  void GetrOut(ALLLaChuang tmpMEid);

 protected:
  void readFields(const engine::TemplateFields& f) override;
};

// Keeps an interface element over a point of the hall while `CanShow` is on: each frame its local
// position becomes the point's screen position seen by `mainCam`, measured from the screen's
// centre.
//
// Template fields: "mainCam" (ref to an object with a Camera), "inPoint" (ref), "CanShow".
class NewUI_CanFlow : public engine::Component {
 public:
  engine::ObjectRef mainCam;
  engine::ObjectRef inPoint;
  bool CanShow = false;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void update() override;
};
