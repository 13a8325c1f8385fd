/*
 * Shows a gain as a "+N" label that rises beside its counter and then disappears. The four labels
 * share one tween handle, `tmp`, so one gain is shown at a time and a new one cuts the running one
 * short.
 */
#include "hud/NewUI_ShowUpGoText.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

ENGINE_COMPONENT(NewUI_ShowUpGoText);

namespace {
constexpr engine::Vec2 kStart{70, -70};
}

void NewUI_ShowUpGoText::readFields(const engine::TemplateFields& f) {
  Money = f.component<engine::Text>("Money");
  Wood = f.component<engine::Text>("Wood");
  ChePiao = f.component<engine::Text>("ChePiao");
  ZuanShi = f.component<engine::Text>("ZuanShi");
}

void NewUI_ShowUpGoText::start() { AllFalse(); }

void NewUI_ShowUpGoText::AllFalse() {
  for (auto* label : {&Money, &Wood, &ChePiao, &ZuanShi})
    if (engine::Text* t = label->get()) t->gameObject().setActive(false);
}

void NewUI_ShowUpGoText::ShowME(int ID, int Number) {
  // The cut label is hidden here, without relying on the killed tween's completion callback.
  if (tmp.isActive()) {
    AllFalse();
    tmp.kill();
    tmp = {};
  }
  engine::Text* label = nullptr;
  // The kinds do not follow the field order: 2 is `ZuanShi` and 3 is `ChePiao`. An unknown kind
  // shows nothing, though a running gain has already been cut.
  switch (ID) {
    case 0: label = Money.get(); break;
    case 1: label = Wood.get(); break;
    case 2: label = ZuanShi.get(); break;
    case 3: label = ChePiao.get(); break;
    default: return;
  }
  if (!label) return engine::log::missing(gameObject(), "the label of this kind", "the gain is not shown");
  engine::GameObject& o = label->gameObject();
  engine::RectTransform::ensure(o).setAnchoredPosition(kStart);
  label->setText("+" + std::to_string(Number));
  o.setActive(true);
  // The callbacks hold references, not raw pointers, as the label may be destroyed during the
  // rise.
  engine::ObjectRef shown(&o);
  // The rise is in the label's anchored units, from its start beside the counter up to y 0.
  engine::Ref<engine::RectTransform> rect(&engine::RectTransform::ensure(o));
  tmp = engine::tween::value(&o, kStart.y, 0.0f, kRiseSeconds, [rect](float y) {
    if (rect) rect->setAnchoredPosition({kStart.x, y});
  }).onComplete([shown] {
    if (engine::GameObject* g = shown.get()) {
      g->setActive(false);
      engine::RectTransform::ensure(*g).setAnchoredPosition(kStart);
    }
  });
}
